#pragma once
// One PDF full size: full screen, book mode on wide windows, zoom, and saving the document for
// offline reading when it comes from the service and may be kept.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "features/documents/pdf_document_screen.h"
#include "models/download.h"
#include "providers/document_sources.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::documents {

class PdfSourceView;
class PdfBookView;

// Saves the shown document under the version and permission of its record (the screen's own
// for a lesson document). Fails with notDownloadable when the document may not be kept.
QCoro::Task<models::DownloadedFile>
savePdfForOffline(state::ProviderContainer& container, core::PdfSource source,
                  providers::DownloadTarget target, QString title, std::optional<QDateTime> version,
                  bool downloadable);

class PdfViewerScreen : public PdfDocumentScreen {
    Q_OBJECT
public:
    PdfViewerScreen(ui::ScreenContext& context, const core::PdfSource& source, const QString& title,
                    const bool& downloadable, const std::optional<QDateTime>& version,
                    QWidget* parent = nullptr);
    ~PdfViewerScreen() override;

    // Saved in this screen, or a saved copy shown.
    bool savedShown() const;
    const std::optional<providers::DownloadTarget>& target() const { return m_target; }

    PdfSourceView* pageView() const { return m_pageView; }
    PdfBookView* bookView() const { return m_bookView; }
    PdfZoomController& zoom() const { return *m_zoom; }

    void download() override;

protected:
    HeaderOffer headerOffer() const override;
    void bookChanged() override;

private:
    void renderBody();
    void finishDownload(std::optional<QString> failure, const QString& confirmation);

    core::PdfSource m_source;
    QString m_title;
    bool m_downloadable;
    std::optional<QDateTime> m_version;
    std::optional<providers::DownloadTarget> m_target;
    bool m_saved = false;
    PdfZoomController* m_zoom;
    PdfSourceView* m_pageView = nullptr;
    PdfBookView* m_bookView = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::documents
