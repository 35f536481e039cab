/*
 * Picks out the items not marked downloadable and starts removing what is stored for them.
 * forgetViewOnly filters the lists first, then takes the API, the downloads notifier and a
 * snapshot of the downloads state, and only then starts one detached coroutine per removal. QCoro
 * tasks start eagerly and run on after the returned task is dropped, so the loops wait for
 * nothing. The coroutines swallow their own exceptions, as no caller is left to receive them.
 */
#include "providers/view_only.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"

#include <algorithm>
#include <memory>

namespace orva::providers {

using models::DownloadKind;
using models::DownloadRequest;
using models::OfflineItemKind;

namespace {

template <class T> QList<T> viewOnly(const QList<T>& items) {
    QList<T> out;
    for (const T& item : items) {
        if (!item.isDownloadable)
            out.append(item);
    }
    return out;
}

// Each runs on its own from its call; failures are ignored.
QCoro::Task<void> forget(std::shared_ptr<data::PhysicsApi> api, OfflineItemKind kind, qint64 id,
                         std::optional<qint64> lessonId = std::nullopt) {
    try {
        auto call = api->forgetOffline(kind, id, lessonId);
        co_await std::move(call);
    } catch (...) {
    }
}

QCoro::Task<void> removeSaved(DownloadsNotifier* downloads, DownloadKind kind, qint64 id) {
    // Holds the notifier across the co_await below, since the caller's handle is gone once
    // forgetViewOnly returns.
    const auto self = downloads->retain();
    try {
        auto call = downloads->removeItem(kind, id);
        co_await std::move(call);
    } catch (...) {
    }
}

} // namespace

QList<models::Exam> examsOf(const QList<models::ExamListEntry>& entries) {
    QList<models::Exam> exams;
    for (const models::ExamListEntry& entry : entries) {
        if (const auto* paper = std::get_if<models::ExamEntry>(&entry))
            exams.append(paper->exam);
    }
    return exams;
}

void forgetViewOnly(state::Ref& ref, ViewOnlyItems items) {
    const auto documents = viewOnly(items.documents);
    const auto exams = viewOnly(items.exams);
    const auto lessons = viewOnly(items.lessons);
    const auto summaries = viewOnly(items.summaries);
    // Leaves before any provider is read, so a load with only downloadable items costs just the
    // filtering.
    if (documents.isEmpty() && exams.isEmpty() && lessons.isEmpty() && summaries.isEmpty())
        return;

    std::shared_ptr<data::PhysicsApi> api;
    state::NotifierHandle<DownloadsNotifier> downloads;
    std::optional<models::DownloadsState> saved;
    try {
        api = ref.read(physicsApiProvider);
        downloads = ref.notifierHandle(downloadsProvider);
        const auto value = ref.read(downloadsProvider);
        // A refresh or an error can still carry older data; only a settled value counts. Otherwise
        // `saved` stays empty and drop does nothing, while the forget calls still run.
        if (!value.isLoading() && !value.hasError() && value.hasValue())
            saved = *value.valueOrNull();
    } catch (...) {
        return; // never a failure for the caller
    }
    const auto drop = [&](DownloadKind kind, qint64 id) {
        if (!saved)
            return;
        const QString prefix = DownloadRequest::prefixFor(kind, id);
        // One file key with the item's prefix is enough to start a removal; without a match no
        // coroutine is started.
        const bool held = std::any_of(saved->files.begin(), saved->files.end(),
                                      [&](const auto& f) { return f.key.startsWith(prefix); });
        if (held)
            removeSaved(downloads.get(), kind, id);
    };

    for (const models::Exam& exam : exams) {
        drop(DownloadKind::exam, exam.id);
        drop(DownloadKind::examSolution, exam.id);
        forget(api, OfflineItemKind::exam, exam.id);
    }
    for (const models::SummaryListItem& summary : summaries) {
        drop(DownloadKind::summary, summary.id);
        drop(DownloadKind::summaryGenerated, summary.id);
        forget(api, OfflineItemKind::summary, summary.id, summary.lessonId);
    }
    // Documents only lose saved files and lessons only cached responses; exams and summaries lose
    // both.
    for (const models::LessonDocument& document : documents)
        drop(DownloadKind::lessonDocument, document.id);
    for (const models::LessonListItem& lesson : lessons)
        forget(api, OfflineItemKind::lesson, lesson.id);
}

} // namespace orva::providers
