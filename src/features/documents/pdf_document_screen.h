#pragma once
// What the document screens share: the header (rebuilt in place, the keyboard focus kept), full
// screen with the exit pill over the body, book mode offered on wide windows only and left after
// the frame that finds the window too narrow, the save button and its snack bars, and back
// leaving full screen first.

#include "core/async/lifetime.h"
#include "core/media/pdf_source.h"
#include "models/download.h"
#include "ui/blocks/document_pieces.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/navigation/page_navigator.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::state {
class ContainerHandle;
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

// Saves the document under the key of its kind, item and version, while the graph is still
// open; the progress shows in the saved-documents state.
QCoro::Task<models::DownloadedFile> keepPdf(state::ContainerHandle graph, models::DownloadKind kind,
                                            qint64 id, std::optional<QDateTime> version,
                                            QString title, core::PdfSource source);

class PdfDocumentScreen : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    ~PdfDocumentScreen() override;

    bool bookMode() const { return m_book; }
    bool downloading() const { return m_downloading; }
    ui::BreadcrumbHeader* header() const { return m_header; }
    ui::PdfFullscreen* fullscreen() const { return m_fullscreen; }
    // None while not offered.
    ui::BookToggle* bookToggle() const { return m_bookToggle; }
    PdfZoomActions* zoomActions() const { return m_zoomActions; }
    PdfDownloadButton* downloadButton() const { return m_downloadButton; }
    SavedInAppMark* savedMark() const { return m_savedMark; }

    void setBook(bool on);
    virtual void download() = 0;

    // Back leaves full screen first.
    bool allowsPop() const override;
    void popRefused() override;

protected:
    enum class SaveOffer { none, button, mark };
    // What the header offers now.
    struct HeaderOffer {
        QString title;
        bool document = true; // the book toggle and the zoom only over a document
        SaveOffer save = SaveOffer::none;
        bool saveEnabled = true; // the button, besides while saving
        PdfZoomController* zoom = nullptr;
        bool operator==(const HeaderOffer&) const = default;
    };

    explicit PdfDocumentScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    virtual HeaderOffer headerOffer() const = 0;
    // Book mode changed: the body follows before the header is built again.
    virtual void bookChanged() = 0;

    void renderHeader();
    // Only when the offer changed since the header was built.
    void refreshHeader();
    void setDownloading(bool on);
    // Hides the snack bar on display first.
    void showSnack(const QString& text);
    // Under the header, hidden with it in full screen.
    QVBoxLayout* headerArea() const { return m_topLayout; }
    // The body goes here; the exit pill lies over it.
    QVBoxLayout* bodyLayout() const { return m_areaLayout; }
    void raiseExit();

    void resizeEvent(QResizeEvent* event) override;

    ui::ScreenContext& m_context;

private:
    bool wantsToggle() const;

    bool m_book = false;
    bool m_downloading = false;
    ui::BookWidthCheck m_bookWidth;
    std::optional<HeaderOffer> m_built;
    QWidget* m_top;
    QVBoxLayout* m_topLayout;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::BookToggle* m_bookToggle = nullptr;
    PdfZoomActions* m_zoomActions = nullptr;
    PdfDownloadButton* m_downloadButton = nullptr;
    SavedInAppMark* m_savedMark = nullptr;
    QWidget* m_area;
    QVBoxLayout* m_areaLayout;
    ui::PdfFullscreen* m_fullscreen;
    core::Lifetime m_frameLifetime;
};

} // namespace orva::features::documents
