/*
 * Two controls for the document screens. Colours, text, enabled states and zoom targets are worked
 * out once, in the constructors, from the arguments. A press changes nothing in the widget: it
 * calls the owner's callback with the wanted value, and showing the result is left to the owner.
 * The pill paints itself and handles mouse and keys itself, while the zoom row leaves that to
 * QToolButton and takes its limits and steps from zoomActionsState.
 */
#include "ui/blocks/document_controls.h"

#include "l10n/tr.h"
#include "ui/blocks/document_pieces.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/tap_access.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace orva::ui {

namespace {

constexpr qreal bookIconSize = 20;

// Paints the glyph once into a 24 by 24 pixmap, so the icon keeps the colour given here and does
// not follow a later theme change.
QIcon documentIconOf(const QString& ligature, const QColor& color) {
    QPixmap pixmap(24, 24);
    // A new QPixmap starts with undefined contents; without this fill, garbage could show around
    // the glyph.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintMaterialIcon(painter, QRectF(0, 0, 24, 24), MaterialIcon{ligature, IconStyle::rounded},
                      color, 24);
    return QIcon(pixmap);
}

} // namespace

BookToggle::BookToggle(const AppTheme& theme, bool on, std::function<void(bool)> onChanged,
                       QWidget* parent)
    : QWidget(parent)
    , m_on(on)
    , m_onChanged(std::move(onChanged))
    , m_fill(on ? theme.scheme.primary : theme.tokens->brandSoft)
    , m_ink(on ? theme.scheme.onPrimary : theme.scheme.primary)
    , m_font(theme.text.labelLarge.withWeight(800).toFont())
    , m_text(l10n::Tr::tr(u"documents.viewer.book")) {
    setObjectName(QStringLiteral("documents.viewer.book"));
    // Before the name: naming makes the plain accessible node, which would then be kept.
    makeTappable(this, TapAccess{[this] {
                                     if (m_onChanged)
                                         m_onChanged(!m_on);
                                 },
                                 TapRole::checkBox, [this] { return m_on; }});
    setAccessibleName(m_text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_ring = theme.controls.focusRing;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint() measures m_text in m_font, so both must already be set by the initialiser list
    // above.
    setMinimumSize(sizeHint());
}

QSize BookToggle::sizeHint() const {
    const qreal text = QFontMetricsF(m_font).horizontalAdvance(m_text);
    // Padding 12, icon 20, gap 4, the text and padding 12: a text 60.2 wide gives 108.2, rounded
    // up to 109 so the text is not cut short.
    return {static_cast<int>(std::ceil(12 + bookIconSize + 4 + text + 12)), 48};
}

void BookToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // A 40 pill in the 48 target.
    const QRectF pill = QRectF(rect()).adjusted(0, 4, 0, -4);
    const qreal r = pill.height() / 2.0;
    painter.drawRoundedRect(pill, r, r);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - 12 - bookIconSize : 12;
    paintMaterialIcon(
        painter, QRectF(iconX, (height() - bookIconSize) / 2, bookIconSize, bookIconSize),
        MaterialIcon{QStringLiteral("auto_stories"), IconStyle::rounded}, m_ink, bookIconSize);
    painter.setPen(m_ink);
    painter.setFont(m_font);
    // The 28 is both paddings and the gap (12 + 4 + 12). At a width of 109 the text gets 61: from
    // 36 to 97 left to right, or from 12 to 73 mirrored, with the icon then from 77 to 97.
    const QRectF textBox =
        rtl ? QRectF(12, 0, width() - 28 - bookIconSize, height())
            : QRectF(16 + bookIconSize, 0, width() - 28 - bookIconSize, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter, m_text);
    if (hasKeyboardFocus(this))
        paintFocusRing(painter, pill, r, m_ring);
}

void BookToggle::mouseReleaseEvent(QMouseEvent*) {
    if (m_onChanged)
        m_onChanged(!m_on);
}

void BookToggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        if (m_onChanged)
            m_onChanged(!m_on);
        return;
    }
    // Keys not handled here go to QWidget, which ignores them so they can travel on to the parent.
    QWidget::keyPressEvent(event);
}

DocumentZoomActions::DocumentZoomActions(const AppTheme& theme, double scale,
                                         std::function<void(double)> onZoom, bool enabled,
                                         QWidget* parent)
    : QWidget(parent) {
    const ZoomActionsState s = zoomActionsState(scale, enabled);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Capturing by reference holds because this is called only below, while the constructor runs.
    auto make = [&](const char* ligature, const char16_t* key, bool on, double to) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setIcon(documentIconOf(QString::fromLatin1(ligature), theme.scheme.onSurface));
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(48, 48);
        b->setToolTip(l10n::Tr::tr(key));
        b->setAccessibleName(b->toolTip());
        makeButtonNode(b);
        b->setEnabled(on);
        // The handler outlives the constructor, so it keeps its own copies of onZoom and to. The
        // target is an absolute scale, not a step: built at 1.5, the three buttons report 1.25,
        // 1.75 and 1.
        QObject::connect(b, &QToolButton::clicked, b, [onZoom, to] {
            if (onZoom)
                onZoom(to);
        });
        row->addWidget(b);
        return b;
    };
    m_out = make("zoom_out", u"documents.viewer.zoom_out", s.outEnabled, s.outTo);
    m_in = make("zoom_in", u"documents.viewer.zoom_in", s.inEnabled, s.inTo);
    m_reset = make("fit_screen", u"documents.viewer.zoom_reset", s.resetEnabled, s.resetTo);
}

} // namespace orva::ui
