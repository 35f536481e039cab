/*
 * Shows one PDF as a book or as scrolled pages and lets the reader keep a copy. The constructor
 * works out from the source whether there is anything to save, then builds the header and the
 * body; a change of book mode comes back through renderBody(), which swaps the view but leaves the
 * zoom controller alone. A press on save runs download(), savePdfForOffline() and keepPdf(), and
 * either outcome ends in finishDownload(), which redraws the header from headerOffer(). The save
 * belongs to the app's lifetime, its callbacks to the screen's.
 */
#include "features/documents/pdf_viewer_screen.h"

#include "core/network/api_exception.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_zoom.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/exam_providers.h"
#include "providers/lesson_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/live_change.h"

#include <QVBoxLayout>

namespace orva::features::documents {

using models::DownloadKind;

// ---- saving

QCoro::Task<models::DownloadedFile>
savePdfForOffline(state::ProviderContainer& container, core::PdfSource source,
                  providers::DownloadTarget target, QString title, std::optional<QDateTime> version,
                  bool downloadable) {
    // Taken before the first co_await, so that keepPdf() works from the handle and the container
    // reference is not used after a wait.
    const state::ContainerHandle graph = container.handle();
    std::optional<QDateTime> updatedAt = version;
    bool allowed = downloadable;
    switch (target.kind) {
    case DownloadKind::summary:
    case DownloadKind::summaryGenerated: {
        // A fetch that throws leaves the coroutine here, before anything has been saved.
        auto pending = container.future(providers::summaryProvider(target.id));
        const models::SummaryDetail summary = co_await pending;
        updatedAt = summary.updatedAt;
        allowed = summary.isDownloadable;
        break;
    }
    case DownloadKind::exam:
    case DownloadKind::examSolution: {
        auto pending = container.future(providers::examProvider(target.id));
        const models::Exam exam = co_await pending;
        updatedAt = exam.updatedAt;
        allowed = exam.isDownloadable;
        break;
    }
    // No record is fetched for a lesson document, so the version and permission passed in stand.
    case DownloadKind::lessonDocument:
        break;
    }
    // Tested after the fetch, so the record overrules the caller: downloadable = true with
    // isDownloadable = false on the summary still ends in notDownloadable.
    if (!allowed)
        throw core::ApiException(core::ApiErrorCode::notDownloadable);
    co_return co_await keepPdf(graph, target.kind, target.id, updatedAt, std::move(title),
                               std::move(source));
}

// ---- the screen

PdfViewerScreen::PdfViewerScreen(ui::ScreenContext& context, const core::PdfSource& source,
                                 const QString& title, const bool& downloadable,
                                 const std::optional<QDateTime>& version, QWidget* parent)
    : PdfDocumentScreen(context, parent)
    , m_source(source)
    , m_title(title)
    , m_downloadable(downloadable)
    , m_version(version)
    , m_zoom(new PdfZoomController) {
    setObjectName(QStringLiteral("pdf-viewer"));
    // Made without a parent in the initialiser list; from here the screen owns it and deletes it
    // with its other children.
    m_zoom->setParent(this);
    // Any other kind of source leaves m_target empty, which hides the save button and makes
    // download() return at once.
    if (const auto* network = std::get_if<core::NetworkPdfSource>(&m_source))
        m_target = providers::downloadTargetOf(network->uri);

    // The header now and after each settings change; first, so the pages are laid out below it.
    ui::onSettingsChange(this, [this] { renderHeader(); });
    renderBody();
}

PdfViewerScreen::~PdfViewerScreen() {
    // Ended first, because the callbacks bound in download() capture this and a save may finish
    // after the screen is gone.
    m_lifetime.end();
    // The controller lives on until the base class deletes its children; once disposed, a late
    // detach there emits nothing.
    m_zoom->dispose();
}

bool PdfViewerScreen::savedShown() const {
    return m_saved || std::holds_alternative<core::SavedPdfSource>(m_source);
}

PdfDocumentScreen::HeaderOffer PdfViewerScreen::headerOffer() const {
    HeaderOffer offer;
    offer.title = m_title;
    offer.zoom = m_zoom;
    // Tested before the button: after a save in this screen the target and the permission are both
    // still set, and the mark must win.
    if (savedShown())
        offer.save = SaveOffer::mark;
    else if (m_target && m_downloadable)
        offer.save = SaveOffer::button;
    return offer;
}

void PdfViewerScreen::bookChanged() {
    renderBody();
}

void PdfViewerScreen::renderBody() {
    // The book or the pages are built anew; the zoom stays with the screen.
    QWidget* old = m_bookView ? static_cast<QWidget*>(m_bookView) : m_pageView;
    // At most one of the two pointers is set. Both are cleared before the new view is made, so the
    // accessors never return the view about to be deleted.
    m_bookView = nullptr;
    m_pageView = nullptr;
    QWidget* body;
    // Made without a parent, the layout places them: a page view made as a child opens at a
    // child's first size (100 by 30) and keeps that view's centre, part way down the document.
    if (bookMode()) {
        m_bookView = new PdfBookView(m_context, m_source);
        body = m_bookView;
    } else {
        m_pageView = new PdfSourceView(m_context.container, m_source, *m_zoom);
        body = m_pageView;
    }
    if (old) {
        // replaceWidget() hands back the old layout item, which the caller owns. Deleting that
        // item does not delete its widget, so the view is deleted separately.
        delete bodyLayout()->replaceWidget(old, body);
        delete old;
    } else {
        bodyLayout()->addWidget(body);
    }
    // A widget that gains a parent is stacked above its siblings, so this has to follow each swap
    // of the body.
    raiseExit();
}

void PdfViewerScreen::download() {
    // The first test stops a second press from starting a parallel save; the others repeat the
    // conditions under which the header offers the button.
    if (downloading() || savedShown() || !m_target || !m_downloadable)
        return;
    const QString confirmation = l10n::Tr::tr(u"documents.viewer.downloaded");
    // Set before the task starts, so the reset in finishDownload() comes after it.
    setDownloading(true);
    // Under the app's lifetime: a save outlives the screen; only the screen's answer is dropped.
    m_context.appLifetime.track(
        [&] {
            return savePdfForOffline(m_context.container, m_source, *m_target, m_title, m_version,
                                     m_downloadable);
        },
        m_lifetime.bind([this, confirmation](const models::DownloadedFile&) {
            finishDownload(std::nullopt, confirmation);
        }),
        m_lifetime.bind([this, confirmation](std::exception_ptr error) {
            finishDownload(l10n::errorText(error), confirmation);
        }));
}

void PdfViewerScreen::finishDownload(std::optional<QString> failure, const QString& confirmation) {
    // Reset on failure too, so that the reader can try again.
    setDownloading(false);
    if (failure) {
        showSnack(*failure);
        return;
    }
    m_saved = true; // the saved mark takes the button's place
    renderHeader();
    showSnack(confirmation);
}

} // namespace orva::features::documents
