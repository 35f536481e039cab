/*
 * Builds the frame of a PDF screen: a header on top, an area for the document below, and the
 * switch to fullscreen. headerOffer() tells what the header should hold; renderHeader() builds a
 * new header from it and keeps the offer in m_built, so that refreshHeader() can tell whether it
 * changed. Switching book mode, or a resize that adds or removes the book toggle, also leads to a
 * new header, and a running save is carried over to its button through m_downloading.
 */
#include "features/documents/pdf_document_screen.h"

#include "core/async/post_frame.h"
#include "core/device/app_orientation.h"
#include "core/network/api_exception.h"
#include "features/documents/pdf_zoom.h"
#include "features/documents/saved_in_app_mark.h"
#include "providers/downloads_notifier.h"
#include "state/provider_container.h"
#include "ui/blocks/document_controls.h"
#include "ui/blocks/document_pieces.h"
#include "ui/blocks/pdf_fullscreen.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::documents {

namespace {

constexpr qreal kSpinnerStroke = 2;

} // namespace

// ---- the save button

PdfDownloadButton::PdfDownloadButton(QWidget* parent)
    : ui::IconButton({QStringLiteral("download")}, 24, parent)
    , m_spinner(new ui::SpinnerClock(this)) {
    setObjectName(QStringLiteral("pdf-download"));
    setLabel(ui::LiveText("documents.viewer.download"));
}

// A busy button is disabled, so a click cannot start a second save. Ending the busy state enables
// it again, so a caller whose save is not allowed must disable it afterwards, as renderHeader and
// setDownloading do.
void PdfDownloadButton::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    m_spinner->setRunning(busy);
    update();
}

void PdfDownloadButton::paintEvent(QPaintEvent* event) {
    if (!m_busy) {
        ui::IconButton::paintEvent(event);
        return;
    }
    const ui::IconButtonState s = state();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A box 24 wide gives an inset of 4 on each side and a spinner 16 wide.
    const qreal inset = s.iconBox.width() / 6;
    ui::paintSpinner(p, s.iconBox.adjusted(inset, inset, -inset, -inset),
                     ui::themeOf(this).scheme.primary, kSpinnerStroke, m_spinner->phase());
}

// Takes a handle to the container, which may be gone by the time this runs; then it fails with an
// ApiException. The parameters are by value, so they stay valid in the coroutine's frame.
QCoro::Task<models::DownloadedFile> keepPdf(state::ContainerHandle graph, models::DownloadKind kind,
                                            qint64 id, std::optional<QDateTime> version,
                                            QString title, core::PdfSource source) {
    state::ProviderContainer* live = graph.get();
    if (!live)
        throw core::ApiException(core::ApiErrorCode::unknown);
    models::DownloadRequest request{models::DownloadRequest::keyFor(kind, id, version), kind,
                                    std::move(title), std::move(source)};
    // Held in a local, so that the handle lasts until ensure() has finished.
    auto downloads = live->notifierHandle(providers::downloadsProvider);
    co_return co_await downloads->ensure(std::move(request));
}

// ---- the screen

PdfDocumentScreen::PdfDocumentScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_top = new QWidget(this);
    m_topLayout = new QVBoxLayout(m_top);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(0);
    column->addWidget(m_top);
    m_area = new QWidget(this);
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(0);
    // The stretch gives the area all the height left over, so it fills the screen once fullscreen
    // hides the top.
    column->addWidget(m_area, 1);

    m_fullscreen = new ui::PdfFullscreen(
        m_area,
        [this](bool on) {
            // The keyboard follows the control that stays: the exit pill, then the button.
            QWidget* focus = QApplication::focusWidget();
            // Asked before the top is hidden, because hiding it takes the focus from a header
            // button. Focus outside this screen is left alone.
            const bool keyboardHere = focus && (focus == this || isAncestorOf(focus));
            m_top->setVisible(!on);
            if (!keyboardHere || !m_header)
                return;
            if (on)
                m_fullscreen->exitButton()->setFocus(Qt::OtherFocusReason);
            else if (auto* button = m_header->findChild<QWidget*>("pdf-fullscreen"))
                button->setFocus(Qt::OtherFocusReason);
        },
        core::AppOrientation::shared());
    m_fullscreen->setParent(this);
}

PdfDocumentScreen::~PdfDocumentScreen() {
    // resizeEvent hands this lifetime out with a callback that uses the screen, so it ends first.
    m_frameLifetime.end();
}

bool PdfDocumentScreen::allowsPop() const {
    // Works with popRefused(): in fullscreen the first step back only leaves fullscreen, and the
    // next one can close the page.
    return !m_fullscreen->isOn();
}

void PdfDocumentScreen::popRefused() {
    m_fullscreen->setFullscreen(false);
}

bool PdfDocumentScreen::wantsToggle() const {
    // Depends on the current size, so resizeEvent asks again.
    return ui::DocumentBook::fits(QSizeF(size())) && headerOffer().document;
}

void PdfDocumentScreen::renderHeader() {
    const ui::AppTheme& theme = ui::themeOf(this);
    const HeaderOffer offer = headerOffer();
    m_built = offer;
    // The control that had the keyboard comes back in the new header.
    QString focused;
    if (QWidget* f = QApplication::focusWidget(); f && m_header && m_header->isAncestorOf(f))
        focused = f->objectName();

    ui::BreadcrumbHeaderInput in;
    in.title = offer.title;
    in.mathTitle = true;
    // These point into the header about to be replaced. A control the new offer leaves out stays
    // null, which setDownloading relies on.
    m_bookToggle = nullptr;
    m_zoomActions = nullptr;
    m_downloadButton = nullptr;
    m_savedMark = nullptr;
    if (wantsToggle()) {
        m_bookToggle = new ui::BookToggle(theme, m_book, [this](bool on) { setBook(on); });
        in.center = m_bookToggle;
    }
    QWidget* full = m_fullscreen->fullscreenAction(nullptr);
    // The fullscreen callback finds the button by this name. The focus step below also goes by
    // name, so names must stay the same from header to header.
    full->setObjectName(QStringLiteral("pdf-fullscreen"));
    in.actions.append(full);
    if (offer.save == SaveOffer::mark) {
        m_savedMark = new SavedInAppMark;
        in.actions.append(m_savedMark);
    } else if (offer.save == SaveOffer::button) {
        m_downloadButton = new PdfDownloadButton;
        // A save can outlast the header it began in, so the new button takes over its state.
        m_downloadButton->setBusy(m_downloading);
        // Comes after setBusy, which would enable the button again.
        if (!offer.saveEnabled)
            m_downloadButton->setEnabled(false);
        connect(m_downloadButton, &QAbstractButton::clicked, this, [this] { download(); });
        in.actions.append(m_downloadButton);
    }
    if (offer.document && offer.zoom && !m_book) {
        m_zoomActions = new PdfZoomActions(*offer.zoom);
        in.actions.append(m_zoomActions);
    }
    const bool hasToggle = in.center != nullptr;
    auto* header = new ui::BreadcrumbHeader(in);
    // Records what this header shows, for resizeEvent to compare with wantsToggle().
    header->setProperty("zqBookToggle", hasToggle);
    ui::swapHeader(*m_topLayout, m_header, header);
    // Only once it has a parent: shown before, it would be a window of its own.
    header->show();
    if (!focused.isEmpty()) {
        // The control may be absent from the new header or disabled, as the save button is while
        // busy; then the focus is not restored.
        if (auto* again = header->findChild<QWidget*>(focused); again && again->isEnabled())
            again->setFocus(Qt::OtherFocusReason);
    }
}

void PdfDocumentScreen::refreshHeader() {
    // Compares the offer alone; changes of size and book mode reach the header through resizeEvent
    // and setBook.
    if (!m_built || headerOffer() != *m_built)
        renderHeader();
}

void PdfDocumentScreen::setBook(bool on) {
    if (on == m_book)
        return;
    // Set before renderHeader(), which reads it for the toggle and leaves the zoom actions out in
    // book mode.
    m_book = on;
    bookChanged();
    renderHeader();
}

void PdfDocumentScreen::setDownloading(bool on) {
    // Kept even without a button, so that a header built later shows the running save.
    m_downloading = on;
    if (!m_downloadButton)
        return;
    m_downloadButton->setBusy(on);
    if (!on && m_built && !m_built->saveEnabled)
        m_downloadButton->setEnabled(false);
}

void PdfDocumentScreen::showSnack(const QString& text) {
    // A save that ends after the page has left tells no one.
    if (ui::PageNavigator::isClosed(this))
        return;
    if (auto* host = ui::SnackBarHost::of(this)) {
        // The message on show goes first, so that the new one takes its place.
        host->hideCurrent();
        host->show(text);
    }
}

void PdfDocumentScreen::raiseExit() {
    if (m_fullscreen->isOn() && m_fullscreen->exitButton())
        m_fullscreen->exitButton()->raise();
}

void PdfDocumentScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool hasToggle = m_header && m_header->property("zqBookToggle").toBool();
    // Rebuilds only when the toggle has to appear or go, not at every step of a resize.
    if (m_header && wantsToggle() != hasToggle)
        renderHeader();
    m_bookWidth.check(*this, m_book, m_context.frames, m_frameLifetime, [this] { setBook(false); });
}

} // namespace orva::features::documents
