/*
 * Finds or makes the PDF of a summary and drives the button that asks for it. resolveSummaryPdf()
 * tries a saved copy, then the service's PDF, then an export made in the app, and reports its
 * stage as it goes. SummaryActionBar starts it from press(), shows stage and progress through
 * render(), and opens the resulting source in the PDF page. Summaries that are not downloadable
 * are served from memory, and saved copies of them are removed. One run is active at a time,
 * guarded by m_busy.
 */
#include "features/summary/summary_actions.h"

#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "features/summary/summary_pdf_exporter.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/document_sources.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"

#include <QDebug>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::summary {

using models::DownloadKind;
using models::DownloadRequest;

namespace {

// Tries both kinds even if the first removal fails; errors are logged and go no further, since
// nobody awaits this task. The keep argument holds the notifier alive across the awaits, as
// downloads is a plain pointer.
QCoro::Task<void> dropSummaryCopies(providers::DownloadsNotifier* downloads,
                                    std::shared_ptr<state::NotifierBase> keep, qint64 id) {
    for (const DownloadKind kind : {DownloadKind::summary, DownloadKind::summaryGenerated}) {
        try {
            auto call = downloads->removeItem(kind, id);
            co_await std::move(call);
        } catch (const std::exception& e) {
            qDebug() << "[summary] saved copy of summary" << id << "not removed:" << e.what();
        } catch (...) {
            qDebug() << "[summary] saved copy of summary" << id << "not removed";
        }
    }
    keep.reset();
}

} // namespace

// The keys share the id and updatedAt and differ in kind, which tells a PDF fetched from the
// service from one made in the app.
SummaryDownloadKeys summaryDownloadKeys(const models::SummaryDetail& summary) {
    return {DownloadRequest::keyFor(DownloadKind::summaryGenerated, summary.id, summary.updatedAt),
            DownloadRequest::keyFor(DownloadKind::summary, summary.id, summary.updatedAt)};
}

// A null state, as before the downloads have loaded, counts as no copy. So does a summary that is
// not downloadable, even when a file for it still exists. The service's file is preferred to the
// generated one.
std::optional<models::DownloadedFile> savedSummaryPdf(const models::DownloadsState* state,
                                                      const models::SummaryDetail& summary) {
    if (!state || !summary.isDownloadable)
        return std::nullopt;
    const SummaryDownloadKeys keys = summaryDownloadKeys(summary);
    if (auto file = state->fileFor(keys.server))
        return file;
    return state->fileFor(keys.generated);
}

QString pdfFileName(const QString& title) {
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\n\r\t]+)"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString name = title;
    name.replace(unsafe, QStringLiteral(" "));
    name.replace(blanks, QStringLiteral(" "));
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("document");
    return name + QStringLiteral(".pdf");
}

// A saved copy returns without a stage report, so the button shows no stage for it. The caller is
// a guarded pointer because its widget may be destroyed during one of the awaits; summary and
// token are taken by value so that they live in the coroutine.
QCoro::Task<core::PdfSource> resolveSummaryPdf(ui::ScreenContext& context, QPointer<QWidget> caller,
                                               models::SummaryDetail summary,
                                               core::CancelToken cancel,
                                               std::function<void(SummaryPdfStage)> onStage) {
    state::ProviderContainer& container = context.container; // outlives every screen
    auto downloads = container.notifierHandle(providers::downloadsProvider);
    // Started without awaiting it: the task runs on its own while the PDF is resolved, and
    // savedSummaryPdf() ignores such copies in the meantime.
    if (!summary.isDownloadable)
        dropSummaryCopies(&*downloads, downloads->retain(), summary.id);

    // Waits for the downloads to load, then reads them again, because the state may have moved on
    // by the time this coroutine resumes.
    models::DownloadsState saved = co_await container.read(providers::downloadsProvider.future());
    const auto current = container.read(providers::downloadsProvider); // holds what `now` reads
    if (const auto* now = current.valueOrNull())
        saved = *now;
    if (const auto file = savedSummaryPdf(&saved, summary))
        co_return downloads->sourceOf(*file);

    const SummaryDownloadKeys keys = summaryDownloadKeys(summary);
    if (summary.hasPdf) {
        // Declared before the try: GCC 12 mishandles locals initialised from a co_await inside
        // a try block when that await throws.
        bool missing = false;
        std::optional<core::PdfSource> source, found;
        std::optional<models::DownloadedFile> file;
        std::optional<QByteArray> bytes;
        try {
            const auto api = container.read(providers::physicsApiProvider);
            source = co_await api->summaryPdf(summary.id);
            if (summary.isDownloadable) {
                onStage(SummaryPdfStage::downloading);
                // Named first: GCC 12 destroys a braced temporary of an awaited call twice.
                DownloadRequest request{keys.server, DownloadKind::summary, summary.title, *source};
                // This is the one step that receives the cancel token, which matches the button: a
                // press cancels in the downloading stage and does nothing while preparing.
                file = co_await downloads->ensure(std::move(request), cancel);
            } else {
                onStage(SummaryPdfStage::preparing);
                const auto load = container.read(providers::pdfBytesProvider);
                auto loading = load(*source, providers::PdfProgress());
                bytes = co_await std::move(loading);
            }
        } catch (const core::ApiException& error) {
            // Not found alone leads on to the export below; other failures go to the caller, so a
            // network error does not set off an export.
            if (error.code() != core::ApiErrorCode::notFound)
                throw;
            missing = true; // the service has no PDF after all: make one
        }
        if (!missing) {
            // Exactly one of the two is set here: the file for a downloadable summary, the bytes
            // for any other.
            if (file)
                co_return downloads->sourceOf(*file);
            co_return core::MemoryPdfSource{*bytes, pdfFileName(summary.title)};
        }
    }

    onStage(SummaryPdfStage::preparing);
    // The export works from the calling widget, which may have gone during the awaits above.
    if (!caller)
        throw core::ApiException(core::ApiErrorCode::unknown);
    const auto exporter = container.read(summaryPdfExportProvider);
    QByteArray bytes = co_await exporter(context, std::move(caller), summary);
    core::MemoryPdfSource made{std::move(bytes), pdfFileName(summary.title)};
    // Without the right to download, the PDF stays in memory and is not handed to the downloads.
    if (!summary.isDownloadable)
        co_return made;
    // Stored under the generated key, where savedSummaryPdf() finds it on the next press.
    DownloadRequest request{keys.generated, DownloadKind::summaryGenerated, summary.title, made};
    const models::DownloadedFile file = co_await downloads->ensure(std::move(request));
    co_return downloads->sourceOf(file);
}

SummaryActionBar::SummaryActionBar(ui::ScreenContext& context, models::SummaryDetail summary,
                                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_summary(std::move(summary))
    , m_button(new ui::KitButton(ui::ButtonKind::primary)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ui::BottomActionBar(m_button, this));
    m_button->setObjectName(QStringLiteral("summary-pdf"));
    connect(m_button, &QAbstractButton::clicked, this, [this] { press(); });
    state::follow(m_lifetime, context.container, providers::downloadsProvider,
                  [this](const state::AsyncValue<models::DownloadsState>& value) {
                      const auto* state = value.valueOrNull();
                      m_saved = savedSummaryPdf(state, m_summary).has_value();
                      // Tracks the service's download alone; the export stage shows a busy button
                      // without a percentage. A key that is not in flight reads as 0.
                      m_progress =
                          state ? state->inFlight.value(summaryDownloadKeys(m_summary).server, 0.0)
                                : 0.0;
                      render();
                  });
    // The label and hint are plain translated strings set by render(), so a new language needs
    // another pass.
    ui::onLanguageChange(this, [this] { render(); });
}

SummaryActionBar::~SummaryActionBar() {
    // The run's callbacks use this object, so the run is ended before the members are destroyed.
    m_run.end();
}

// The stage is tested first, so a running job outranks a saved copy. Before the first stage report
// the button keeps its idle label and is merely disabled.
void SummaryActionBar::render() {
    ui::ButtonContent content;
    QString hint;
    if (m_stage == SummaryPdfStage::preparing) {
        content.label = l10n::Tr::tr(u"summary.action.preparing");
        content.busy = true;
    } else if (m_stage == SummaryPdfStage::downloading) {
        // Progress is a fraction: 0.426 is shown as 43.
        content.label = l10n::Tr::tr(u"summary.action.downloading",
                                     {{"p", QString::number(std::lround(m_progress * 100))}});
        content.icon = ui::MaterialIcon{QStringLiteral("downloading")};
        hint = l10n::Tr::tr(u"summary.action.cancel_hint");
    } else if (m_saved) {
        content.label = l10n::Tr::tr(u"summary.action.open");
        content.icon = ui::MaterialIcon{QStringLiteral("download_done")};
    } else if (!m_summary.isDownloadable) {
        content.label = l10n::Tr::tr(u"summary.action.view");
        content.icon = ui::MaterialIcon{QStringLiteral("picture_as_pdf")};
    } else {
        content.label = l10n::Tr::tr(u"summary.action.download");
        content.icon = ui::MaterialIcon{QStringLiteral("download")};
    }
    m_button->setContent(content);
    m_button->setAccessibleDescription(hint);
    // Stays enabled while downloading, because a press then means cancel.
    m_button->setEnabled(!m_busy || m_stage == SummaryPdfStage::downloading);
}

// Both outcomes of a run pass through here, which makes the next press possible.
void SummaryActionBar::finish() {
    m_busy = false;
    m_stage.reset();
    m_cancel.reset();
    render();
}

// A press cancels a running download, is ignored during other work, and otherwise starts a run.
void SummaryActionBar::press() {
    if (m_stage == SummaryPdfStage::downloading) {
        // The busy state is kept on cancel; it ends when the run reports its failure or result.
        m_cancelledByPupil = true;
        if (m_cancel)
            m_cancel->cancel();
        return;
    }
    if (m_busy)
        return;
    m_cancel = core::CancelToken();
    m_cancelledByPupil = false;
    m_busy = true;
    m_stage.reset();
    render();
    // The callbacks get their own copy, since finish() clears m_cancel.
    const core::CancelToken token = *m_cancel;
    auto onStage = m_run.bind([this](SummaryPdfStage stage) {
        m_stage = stage;
        render();
    });
    m_run.track(
        resolveSummaryPdf(m_context, QPointer<QWidget>(this), m_summary, token, onStage),
        [this](const core::PdfSource& source) {
            // The button returns to idle before the page opens, so it is ready when the pupil
            // comes back.
            finish();
            const ui::AppPage page =
                ui::Routes::pdf(source, m_summary.title, m_summary.isDownloadable);
            m_lifetime.track([&] { return ui::AppNav::open(*this, page); }, [](const QVariant&) {});
        },
        [this, token](std::exception_ptr error) {
            // Either sign of a cancel is enough to end without a message, whatever error the run
            // came back with.
            const bool cancelled = m_cancelledByPupil || token.isCancelled();
            finish();
            if (cancelled)
                return;
            // This general text stands unless the error is an API exception, which brings its own
            // wording; others go to the log.
            QString text = l10n::Tr::tr(u"summary.export.failed");
            try {
                std::rethrow_exception(error);
            } catch (const core::ApiException& api) {
                text = l10n::errorText(api);
            } catch (const std::exception& e) {
                qDebug() << "[summary] PDF not made:" << e.what();
            } catch (...) {
                qDebug() << "[summary] PDF not made";
            }
            if (auto* host = ui::SnackBarHost::of(this)) {
                // Clears the message on display first, so the new one takes its place.
                host->hideCurrent();
                host->show(text);
            }
        });
}

} // namespace orva::features::summary
