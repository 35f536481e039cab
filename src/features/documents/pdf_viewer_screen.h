#pragma once
// One PDF full size: full screen, book mode on wide windows, zoom, and saving the document for
// offline reading when it comes from the service and may be kept.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "models/download.h"
#include "providers/document_sources.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/navigation/page_navigator.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {
struct ScreenContext;
class BreadcrumbHeader;
class PdfFullscreen;
class BookToggle;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::documents {

class PdfZoomController;
class PdfZoomActions;
class PdfSourceView;
class PdfBookView;
class SavedInAppMark;

// The header's save button; a turning ring in place of its icon while the save runs.
class PdfDownloadButton : public ui::IconButton {
    Q_OBJECT
public:
    explicit PdfDownloadButton(QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::SpinnerClock* m_spinner;
    bool m_busy = false;
};

// Saves the shown document under the version and permission of its record (the screen's own
// for a lesson document). Fails with notDownloadable when the document may not be kept.
QCoro::Task<models::DownloadedFile>
savePdfForOffline(state::ProviderContainer& container, core::PdfSource source,
                  providers::DownloadTarget target, QString title, std::optional<QDateTime> version,
                  bool downloadable);

class PdfViewerScreen : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    PdfViewerScreen(ui::ScreenContext& context, const core::PdfSource& source, const QString& title,
                    const bool& downloadable, const std::optional<QDateTime>& version,
                    QWidget* parent = nullptr);
    ~PdfViewerScreen() override;

    bool bookMode() const { return m_book; }
    bool downloading() const { return m_downloading; }
    // Saved in this screen, or a saved copy shown.
    bool savedShown() const;
    const std::optional<providers::DownloadTarget>& target() const { return m_target; }

    ui::BreadcrumbHeader* header() const { return m_header; }
    ui::PdfFullscreen* fullscreen() const { return m_fullscreen; }
    // None while not offered.
    ui::BookToggle* bookToggle() const { return m_bookToggle; }
    PdfZoomActions* zoomActions() const { return m_zoomActions; }
    PdfDownloadButton* downloadButton() const { return m_downloadButton; }
    SavedInAppMark* savedMark() const { return m_savedMark; }
    PdfSourceView* pageView() const { return m_pageView; }
    PdfBookView* bookView() const { return m_bookView; }
    PdfZoomController& zoom() const { return *m_zoom; }

    void setBook(bool on);
    void download();

    // Back leaves full screen first.
    bool allowsPop() const override;
    void popRefused() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void renderHeader();
    void renderBody();
    void checkWidth();
    void finishDownload(std::optional<QString> failure, const QString& confirmation);
    void showSnack(const QString& text);

    ui::ScreenContext& m_context;
    core::PdfSource m_source;
    QString m_title;
    bool m_downloadable;
    std::optional<QDateTime> m_version;
    std::optional<providers::DownloadTarget> m_target;
    bool m_book = false;
    bool m_downloading = false;
    bool m_saved = false;
    bool m_headerBack = false;
    bool m_widthCheckPending = false;
    PdfZoomController* m_zoom;
    QVBoxLayout* m_column;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::BookToggle* m_bookToggle = nullptr;
    PdfZoomActions* m_zoomActions = nullptr;
    PdfDownloadButton* m_downloadButton = nullptr;
    SavedInAppMark* m_savedMark = nullptr;
    QWidget* m_area;
    QVBoxLayout* m_areaLayout;
    PdfSourceView* m_pageView = nullptr;
    PdfBookView* m_bookView = nullptr;
    ui::PdfFullscreen* m_fullscreen;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::documents
