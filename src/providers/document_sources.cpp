/*
 * Decides which source a PDF comes from and turns a source into bytes. The exam provider and
 * lessonDocumentSource both ask savedPdf first and fall back to the API. The loader behind
 * pdfBytesProvider then reads the chosen source; when a saved file is unreadable, it drops the
 * copy and goes on with the online source found from the file's name. Deletions run as detached
 * tasks that keep the notifier alive themselves.
 */
#include "providers/document_sources.h"

#include "core/async/cancel_scope.h"
#include "core/network/api_exception.h"
#include "core/network/media_fetcher.h"
#include "core/util/overloaded.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/session_providers.h"
#include "state/key_hash.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace orva::providers {

using models::DownloadKind;

namespace {

struct TargetRow {
    const char* pattern;
    DownloadKind kind;
};

// Tried in order against the path; group 1 is the id.
const std::array<TargetRow, 4> kTargetRows{{
    {R"(/summaries/(\d+)/pdf/?$)", DownloadKind::summary},
    {R"(/exams/(\d+)/file/?$)", DownloadKind::exam},
    {R"(/exams/(\d+)/solution-file/?$)", DownloadKind::examSolution},
    {R"(/lesson-documents/(\d+)/file/?$)", DownloadKind::lessonDocument},
}};

// Started and left to finish in the background; a failure changes nothing.
QCoro::Task<void> dropSavedItem(std::shared_ptr<state::NotifierBase> keep,
                                DownloadsNotifier* downloads, DownloadKind kind, qint64 id) {
    // Nothing awaits this task, so an exception has nowhere to go and ends here. downloads is a
    // raw pointer that stays valid through keep, which is let go only after the removal has ended.
    try {
        auto call = downloads->removeItem(kind, id);
        co_await std::move(call);
    } catch (...) {
    }
    keep.reset();
}

QCoro::Task<void> dropSavedKey(std::shared_ptr<state::NotifierBase> keep,
                               DownloadsNotifier* downloads, QString key) {
    try {
        auto call = downloads->remove(std::move(key));
        co_await std::move(call);
    } catch (...) {
    }
    keep.reset();
}

// The parameters are taken by value so that they live in the coroutine's frame across the waits.
// Memory and saved bytes come back without a call to onProgress. Throws SavedPdfReadError when the
// saved file fails and no online source can be named for it.
QCoro::Task<QByteArray> loadPdfBytes(state::ContainerHandle graph,
                                     std::shared_ptr<core::MediaFetcher> fetcher,
                                     core::PdfSource source, PdfProgress onProgress) {
    if (const auto* memory = std::get_if<core::MemoryPdfSource>(&source))
        co_return memory->bytes;
    if (const auto* network = std::get_if<core::NetworkPdfSource>(&source))
        co_return co_await networkPdfBytes(fetcher, *network, std::move(onProgress));

    const auto& saved = std::get<core::SavedPdfSource>(source);
    QFile file(saved.path);
    if (file.open(QIODevice::ReadOnly)) {
        // readAll can return part of a file when a read fails, so the bytes count only if no error
        // is set afterwards.
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            co_return bytes;
    }
    // Built now, while the file still holds the reason, and kept for the two places below that
    // give up.
    const SavedPdfReadError readError(QStringLiteral("The saved document %1 could not be read: %2")
                                          .arg(saved.name, file.errorString())
                                          .toStdString());
    QString key = saved.name;
    if (key.endsWith(QStringLiteral(".pdf")))
        key.chop(4);
    state::ProviderContainer* container = graph.get();
    if (!container)
        throw readError;
    {
        // The removal starts here but is not waited for. The task holds its own reference to the
        // notifier, so the handle can end with this block, before the waits that follow.
        auto downloads = container->notifierHandle(downloadsProvider);
        DownloadsNotifier* notifier = &*downloads;
        dropSavedKey(notifier->retain(), notifier, key);
    }
    const auto api = container->read(physicsApiProvider);
    const std::optional<core::PdfSource> online = co_await onlineSourceOf(api, key);
    if (!online)
        throw readError;
    co_return co_await loadPdfBytes(graph, fetcher, *online, std::move(onProgress));
}

} // namespace

std::optional<DownloadTarget> downloadTargetOf(const QUrl& uri) {
    const QString path = uri.path();
    for (const TargetRow& row : kTargetRows) {
        // The pattern is anchored at the end only, so a prefix may come before it:
        // /v1/exams/12/file/ gives id 12 and the exam kind. /exams/12/solution-file misses the
        // exam row, because file must follow the id directly, and matches the next one.
        const QRegularExpression pattern(QString::fromLatin1(row.pattern));
        const auto match = pattern.match(path);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 id = match.captured(1).toLongLong(&ok);
        // Digits too large for a qint64 leave ok false; the row is then passed over and the result
        // ends up as none.
        if (ok)
            return DownloadTarget{id, row.kind};
    }
    return std::nullopt;
}

std::optional<core::SavedPdfSource> savedPdf(DownloadsNotifier& downloads,
                                             const models::DownloadsState& state, bool downloadable,
                                             qint64 id, DownloadKind kind, bool online,
                                             const std::optional<QDateTime>& updatedAt,
                                             bool known) {
    // Tested before version and network are looked at, so a document that may not be kept is
    // dropped offline too.
    if (!downloadable) {
        dropSavedItem(downloads.retain(), &downloads, kind, id);
        return std::nullopt;
    }
    // Online with a known record this is false and updatedAt decides; offline, or with an unknown
    // record, an older copy is better than none.
    const bool anyVersion = !known || !online;
    const auto file = state.savedCopy(kind, id, updatedAt, anyVersion);
    if (!file)
        return std::nullopt;
    return downloads.sourceOf(*file);
}

size_t qHash(const ExamSourceKey& key, size_t seed) {
    return state::hashFields(seed, key.examId, key.solution);
}

const state::FutureProviderFamily<core::PdfSource, ExamSourceKey> examPdfSourceProvider(
    state::autoDispose,
    [](state::Ref& ref, const ExamSourceKey& key) -> QCoro::Task<core::PdfSource> {
        requireSession(ref);
        const auto api = ref.watch(physicsApiProvider);
        const DownloadKind kind = key.solution ? DownloadKind::examSolution : DownloadKind::exam;
        models::DownloadsState saved = co_await ref.read(downloadsProvider.future());
        // The future holds the state as first loaded; saves and deletions came after it.
        const auto current = ref.read(downloadsProvider); // the pointer below lives in it
        if (const auto* now = current.valueOrNull())
            saved = *now;
        // With no saved file of this kind the exam record is not requested at all, and the API is
        // asked for the file directly.
        const bool anyOfKind = std::any_of(saved.files.begin(), saved.files.end(),
                                           [kind](const auto& f) { return f.kind == kind; });
        if (anyOfKind) {
            // These values stand if the record cannot be had: downloadable stays true so that a
            // failed request does not delete a saved copy, and known stays false so that any
            // version is accepted.
            bool known = false;
            bool downloadable = true;
            std::optional<QDateTime> updatedAt;
            try {
                const models::Exam exam = co_await ref.watch(examProvider(key.examId).future());
                known = true;
                downloadable = exam.isDownloadable;
                updatedAt = exam.updatedAt;
            } catch (const state::ProviderDisposedError&) {
                throw;
            } catch (...) {
            }
            const bool online = ref.read(networkStatusProvider).online;
            auto downloads = ref.notifierHandle(downloadsProvider);
            if (auto source = savedPdf(*downloads, saved, downloadable, key.examId, kind, online,
                                       updatedAt, known))
                co_return *source;
        }
        if (key.solution)
            co_return co_await api->examSolutionFile(key.examId);
        co_return co_await api->examFile(key.examId);
    });

QCoro::Task<core::PdfSource> lessonDocumentSource(state::ContainerHandle graph, qint64 id,
                                                  std::optional<QDateTime> updatedAt,
                                                  bool downloadable) {
    state::ProviderContainer* container = graph.get();
    if (!container)
        throw core::CancelledError();
    auto pending = container->future(downloadsProvider);
    models::DownloadsState saved = co_await pending;
    // The container may have gone during the wait, so the earlier pointer must not be used again.
    container = graph.get();
    if (!container)
        throw core::CancelledError();
    // The future holds the state as first loaded; saves and deletions came after it.
    const auto current = container->read(downloadsProvider); // the pointer below lives in it
    if (const auto* now = current.valueOrNull())
        saved = *now;
    const bool online = container->read(networkStatusProvider).online;
    {
        auto downloads = container->notifierHandle(downloadsProvider);
        // A missing updatedAt counts as an unknown record, so any saved version fits, even online.
        if (auto source =
                savedPdf(*downloads, saved, downloadable, id, DownloadKind::lessonDocument, online,
                         updatedAt, updatedAt.has_value()))
            co_return *source;
    }
    const auto api = container->read(physicsApiProvider);
    co_return co_await api->lessonDocument(id);
}

const state::Provider<PdfBytesLoader> pdfBytesProvider([](state::Ref& ref) -> PdfBytesLoader {
    const auto fetcher = ref.watch(mediaFetcherProvider);
    // The lambda is not a coroutine itself: it hands copies of graph and fetcher to loadPdfBytes,
    // so a running load does not depend on the loader still existing.
    return [graph = ref.container().handle(), fetcher](core::PdfSource source,
                                                       PdfProgress onProgress) {
        return loadPdfBytes(graph, fetcher, std::move(source), std::move(onProgress));
    };
});

QCoro::Task<std::optional<core::PdfSource>> onlineSourceOf(std::shared_ptr<data::PhysicsApi> api,
                                                           QString key) {
    const QStringList parts = key.split(QLatin1Char('-'));
    const auto kind = models::downloadKindFromWire(parts.value(0));
    bool ok = false;
    // The id is the second of at least three parts: kind-12-x gives 12, while kind-12 leaves ok
    // false and ends as none, as does a second part that is not a number.
    const qint64 id = parts.size() >= 3 ? parts[1].toLongLong(&ok) : 0;
    if (!kind || !ok)
        co_return std::nullopt;
    switch (*kind) {
    case DownloadKind::summary:
        co_return co_await api->summaryPdf(id);
    case DownloadKind::exam:
        co_return co_await api->examFile(id);
    case DownloadKind::examSolution:
        co_return co_await api->examSolutionFile(id);
    case DownloadKind::lessonDocument:
        co_return co_await api->lessonDocument(id);
    case DownloadKind::summaryGenerated:
        break;
    }
    co_return std::nullopt;
}

std::optional<QString> pdfTokenOf(const core::NetworkPdfSource& source) {
    static const QString prefix = QStringLiteral("Bearer ");
    // The header is looked up under two exact spellings, and its value must start with Bearer and
    // one space: Bearer abc gives abc, a Basic value gives none, and nothing after the space gives
    // an empty token rather than none.
    auto it = source.headers.constFind(QStringLiteral("Authorization"));
    if (it == source.headers.constEnd())
        it = source.headers.constFind(QStringLiteral("authorization"));
    if (it == source.headers.constEnd() || !it->startsWith(prefix))
        return std::nullopt;
    return it->mid(prefix.size());
}

QCoro::Task<QByteArray> networkPdfBytes(std::shared_ptr<core::MediaFetcher> fetcher,
                                        core::NetworkPdfSource source, PdfProgress onProgress) {
    co_return co_await fetcher->fetch(source.uri, pdfTokenOf(source), std::move(onProgress));
}

QString pdfNameOf(const core::PdfSource& source) {
    return core::pdfDisplayName(source);
}

} // namespace orva::providers
