/*
 * Switches a document screen in and out of full screen. The header button, the exit pill and the
 * owner all go through setFullscreen, which records the system bar request, shows or hides the
 * pill and then tells the owner through onChange. The pill lies on the content outside any layout,
 * so an event filter places it again when the content's size, direction, language or style
 * changes. The rotation hold lasts for the object's whole life, not just the time in full screen.
 */
#include "ui/blocks/pdf_fullscreen.h"

#include "core/device/app_orientation.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace orva::ui {

namespace {
constexpr qreal kExitIcon = 20, kExitGap = 4, kExitPad = 16;
constexpr double kExitPillOpacity = 0.92;

QFont exitFont(const ui::AppTheme& theme) {
    return theme.text.labelLarge.withWeight(QFont::Bold).toFont();
}
} // namespace

ExitFullscreenButton::ExitFullscreenButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(l10n::Tr::tr(u"documents.viewer.exit_fullscreen"));
    setAccessibleName(text());
}

QSize ExitFullscreenButton::sizeHint() const {
    const QFontMetrics metrics(exitFont(ui::themeOf(this)));
    // 16 on both sides, the 20 icon and the 4 gap make 56, plus the text.
    const int width = int(kExitPad * 2 + kExitIcon + kExitGap) + metrics.horizontalAdvance(text());
    return {width, minHeight};
}

void ExitFullscreenButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setText(l10n::Tr::tr(u"documents.viewer.exit_fullscreen"));
        setAccessibleName(text());
        updateGeometry();
    } else if (event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void ExitFullscreenButton::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on the path; the half pixel keeps the whole outline inside the
    // widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.colors.surface;
    // Multiplied rather than set, so a surface colour that is already translucent keeps its share.
    fill.setAlphaF(fill.alphaF() * kExitPillOpacity);
    if (isDown())
        fill = theme.colors.soft;
    p.setPen(QPen(theme.colors.line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - kExitPad - kExitIcon : kExitPad;
    ui::paintMaterialIcon(p, QRectF(iconX, (height() - kExitIcon) / 2, kExitIcon, kExitIcon),
                          {QStringLiteral("fullscreen_exit")}, theme.scheme.onSurface, kExitIcon);
    p.setFont(exitFont(theme));
    p.setPen(theme.scheme.onSurface);
    const qreal textStart = kExitPad + kExitIcon + kExitGap;
    const QRectF textBox = rtl ? QRectF(kExitPad, 0, width() - textStart - kExitPad, height())
                               : QRectF(textStart, 0, width() - textStart - kExitPad, height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading, text());
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, QRectF(rect()), height() / 2.0, theme.controls.focusRing);
}

// A child of `content`, like the pill, so it goes when the content does. `orientation` is held by
// reference and must outlive this object, whose destructor still calls it.
PdfFullscreen::PdfFullscreen(QWidget* content, std::function<void(bool)> onChange,
                             core::AppOrientation& orientation)
    : QObject(content)
    , m_content(content)
    , m_onChange(std::move(onChange))
    , m_orientation(orientation)
    , m_exit(new ExitFullscreenButton(content)) {
    m_exit->hide();
    connect(m_exit, &QAbstractButton::clicked, this, [this] { setFullscreen(false); });
    content->installEventFilter(this);
    m_orientation.allowRotation();
}

PdfFullscreen::~PdfFullscreen() {
    // When off, the last request is already edgeToEdge or none was made, so nothing is added.
    // onChange is not called here.
    if (m_on)
        m_requests.append(SystemUiMode::edgeToEdge);
    m_orientation.release();
}

// Makes a new button on each call and keeps no pointer to it. The connection ends with whichever
// of the two objects goes first.
QWidget* PdfFullscreen::fullscreenAction(QWidget* parent) {
    auto* button = new ui::IconButton({QStringLiteral("fullscreen")}, 24, parent);
    button->setLabel(ui::LiveText("documents.viewer.fullscreen"));
    connect(button, &QAbstractButton::clicked, this, [this] { setFullscreen(true); });
    return button;
}

void PdfFullscreen::setFullscreen(bool on) {
    if (on == m_on)
        return;
    // Set before the calls below: if onChange hides the header and the content grows, eventFilter
    // must already see the mode as on to place the pill again.
    m_on = on;
    m_requests.append(on ? SystemUiMode::immersiveSticky : SystemUiMode::edgeToEdge);
    m_exit->setVisible(on);
    if (on) {
        placeExit();
        m_exit->raise();
    }
    if (m_onChange)
        m_onChange(on);
}

void PdfFullscreen::placeExit() {
    const QSize size = m_exit->sizeHint();
    const int inset = ExitFullscreenButton::inset;
    const bool rtl = m_content->layoutDirection() == Qt::RightToLeft;
    // Mirrored, in a content 400 wide, a pill 150 wide starts at 400 - 12 - 150 = 238.
    const int x = rtl ? m_content->width() - inset - size.width() : inset;
    m_exit->setGeometry(x, inset, size.width(), size.height());
}

bool PdfFullscreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange ||
         event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) &&
        m_on)
        placeExit();
    // The base class returns false, so the event is only watched and the content still receives
    // it.
    return QObject::eventFilter(watched, event);
}

} // namespace orva::ui
