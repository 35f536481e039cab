/*
 * Draws a three-way segmented button by hand and turns clicks, keys and accessibility presses into
 * writes of the theme mode. These inputs all end in pressChoice, which only asks the provider's
 * notifier for the new mode; m_mode changes in the follow callback set up by the constructor,
 * which also asks for the repaint. Painting has two steps: one works out rectangles, colours and
 * shaped labels, the other draws that result. The focused segment is held apart from the mode, so
 * the arrows can move the ring without choosing anything.
 */
#include "features/settings/theme_mode_selector.h"

#include "l10n/tr.h"
#include "state/follow.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <optional>

namespace orva::features::settings {

using providers::ThemeMode;

namespace {
constexpr qreal kModeRadius = ui::AppRadius::md, kModeIcon = 18;
constexpr int kModeHeight = ui::AppSpacing::tapTarget;

struct ModeSegment {
    ThemeMode mode;
    const char* icon;
    const char16_t* label;
};
// The order here is the index that the choices, the boxes and m_focused share. The count of 3 is
// also written out in the boxes, the dividers and segmentRect, so a further mode has to be added
// there too.
constexpr std::array<ModeSegment, 3> kModeSegments{{
    {ThemeMode::system, "brightness_auto", u"settings.theme.system"},
    {ThemeMode::light, "light_mode", u"settings.theme.light"},
    {ThemeMode::dark, "dark_mode", u"settings.theme.dark"},
}};

// One segment: the chosen one filled, its icon and label centred together.
struct ModeSegmentLook {
    QRectF box, iconBox;
    bool on = false;
    QColor ink;
    ui::MaterialIcon icon;
    ui::TextBox label;
    QPointF labelAt;
};

struct ThemeModesState {
    QRectF outline;
    QColor chosenFill, hairline;
    std::array<ModeSegmentLook, 3> segments;
    std::array<qreal, 2> dividers{}; // the x of the lines between segments
    qreal height = 0;
    std::optional<QRectF> ring;
    ui::BorderSide ringSide;
};

// The boxes must come in kModeSegments order and already mirrored, as paintEvent fills them from
// segmentRect. The direction given here only orders icon and label inside a segment.
ThemeModesState layoutThemeModes(const QSizeF& size, const std::array<QRectF, 3>& boxes,
                                 ThemeMode mode, std::optional<QRectF> ring,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    ThemeModesState s;
    // Half a pixel in on each side, so the 1 px hairline centred on this path lies wholly inside
    // the widget.
    s.outline = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    s.chosenFill = theme.scheme.secondaryContainer;
    s.hairline = theme.tokens->hairline;
    s.height = size.height();
    const bool rtl = direction == Qt::RightToLeft;
    for (size_t i = 0; i < kModeSegments.size(); ++i) {
        const ModeSegment& seg = kModeSegments[i];
        ModeSegmentLook& look = s.segments[i];
        look.box = boxes[i];
        look.on = seg.mode == mode;
        look.ink = look.on ? theme.scheme.onSecondaryContainer : theme.scheme.onSurface;
        look.icon = ui::MaterialIcon{QString::fromLatin1(seg.icon)};
        ui::TextRequest r;
        r.text = l10n::Tr::tr(seg.label);
        r.style = theme.text.labelLarge.withColor(look.ink);
        r.direction = direction;
        r.maxLines = 1;
        // Measured unbounded first, then cut to what the segment leaves for it.
        const qreal room = std::max<qreal>(0, look.box.width() - kModeIcon - 6 - 16);
        // The inner call runs before maxWidth is set and so gives the natural width. In a 120 wide
        // segment the room is 120 - 18 - 6 - 16 = 80: a label of 50.3 gets 51, one of 95 is held
        // to 80. Rounding up keeps a label that fits from being cut for a fraction of a pixel.
        r.maxWidth = std::min(room, std::ceil(ui::layoutText(r).size.width()));
        look.label = ui::layoutText(r);
        const qreal total = kModeIcon + 6 + r.maxWidth;
        const qreal start = look.box.center().x() - total / 2;
        // Right to left the icon takes the right end of the centred block and the label the left,
        // so the icon still comes first in reading order.
        look.iconBox = QRectF(rtl ? start + total - kModeIcon : start,
                              look.box.center().y() - kModeIcon / 2, kModeIcon, kModeIcon);
        look.labelAt = QPointF(rtl ? start : start + kModeIcon + 6,
                               look.box.center().y() - look.label.size.height() / 2);
    }
    // A whole pixel plus a half puts the 1 px line on one pixel column instead of blurring it over
    // two. At 400 wide the lines fall at 133.5 and 267.5. Equal thirds look the same mirrored, so
    // the direction plays no part.
    for (int i = 1; i < 3; ++i)
        s.dividers[size_t(i - 1)] = std::round(int(size.width()) * i / 3.0) + 0.5;
    s.ring = ring;
    s.ringSide = theme.controls.focusRing;
    return s;
}

void paintThemeModes(QPainter& painter, const ThemeModesState& s) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(s.outline, kModeRadius, kModeRadius);
    painter.save();
    // The chosen fill is a plain rectangle; the clip gives it the button's round corners.
    painter.setClipPath(shape);
    for (const ModeSegmentLook& look : s.segments) {
        if (look.on)
            painter.fillRect(look.box, s.chosenFill);
        ui::paintMaterialIcon(painter, look.iconBox, look.icon, look.ink, kModeIcon);
        ui::paintText(painter, look.label, look.labelAt);
    }
    // The clip has to go before the outline is drawn: the pen is centred on the same path, so its
    // outer half would be cut away.
    painter.restore();
    painter.setPen(QPen(s.hairline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(s.outline, kModeRadius, kModeRadius);
    for (const qreal x : s.dividers)
        painter.drawLine(QPointF(x, 0), QPointF(x, s.height));
    if (s.ring)
        ui::paintFocusRing(painter, *s.ring, kModeRadius, s.ringSide);
}

} // namespace

ThemeModeSelector::ThemeModeSelector(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    installChoiceAccessibility();
    setMinimumHeight(kModeHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A Tab stop of its own: it says what its choices set.
    ui::onLanguageChange(
        this, [this] { setAccessibleName(l10n::Tr::tr(u"settings.section.appearance")); });
    // m_mode is stored before the notice goes out, so a reader that asks choiceChosen in answer
    // gets the new mode. A value equal to the one held repaints but announces nothing.
    state::follow(m_lifetime, container, providers::themeModeProvider, [this](ThemeMode mode) {
        const bool changed = mode != m_mode;
        m_mode = mode;
        update();
        if (changed)
            notifyChoiceChanged(this);
    });
}

ThemeModeSelector::~ThemeModeSelector() = default;

QSize ThemeModeSelector::sizeHint() const {
    return {360, kModeHeight};
}

// The thirds stay fractional so that together they fill the width. Right to left they count from
// the other end: at 360 wide the first mode moves from x 0 to x 240 and the middle one stays at
// 120.
QRectF ThemeModeSelector::segmentRect(ThemeMode mode) const {
    const qreal w = width() / 3.0;
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (kModeSegments[static_cast<size_t>(i)].mode == mode)
            index = i;
    const int fromLeft = layoutDirection() == Qt::RightToLeft ? 2 - index : index;
    return QRectF(fromLeft * w, 0, w, height());
}

void ThemeModeSelector::paintEvent(QPaintEvent*) {
    std::array<QRectF, 3> boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = segmentRect(kModeSegments[i].mode);
    const std::optional<QRectF> ring =
        ui::hasKeyboardFocus(this) ? std::optional(QRectF(choiceRect(m_focused))) : std::nullopt;
    QPainter painter(this);
    paintThemeModes(painter, layoutThemeModes(QSizeF(size()), boxes, m_mode, ring,
                                              layoutDirection(), ui::themeOf(this)));
}

void ThemeModeSelector::focusInEvent(QFocusEvent* event) {
    // Each visit starts on the chosen mode.
    for (int i = 0; i < choiceCount(); ++i)
        if (choiceChosen(i))
            m_focused = i;
    QWidget::focusInEvent(event);
}

void ThemeModeSelector::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (ui::isPressKey(event)) {
        pressChoice(m_focused);
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The arrow points the way on screen: the next mode lies to the left right to left.
        const bool forward = (key == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
        // The ring stops at the ends instead of wrapping, which also keeps m_focused a valid index
        // for pressChoice.
        m_focused = std::clamp(m_focused + (forward ? 1 : -1), 0, choiceCount() - 1);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The segment under the pointer at release counts, not the one pressed. Qt sends the release to
// the widget that took the press, so sliding off the button before letting go chooses nothing.
void ThemeModeSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < choiceCount(); ++i) {
        if (segmentRect(kModeSegments[static_cast<size_t>(i)].mode).contains(event->position())) {
            pressChoice(i);
            return;
        }
    }
}

int ThemeModeSelector::choiceCount() const {
    return static_cast<int>(kModeSegments.size());
}

QString ThemeModeSelector::choiceLabel(int index) const {
    return index >= 0 && index < choiceCount()
               ? l10n::Tr::tr(kModeSegments[static_cast<size_t>(index)].label)
               : QString();
}

bool ThemeModeSelector::choiceChosen(int index) const {
    return index >= 0 && index < choiceCount() &&
           kModeSegments[static_cast<size_t>(index)].mode == m_mode;
}

// m_mode is left alone here; the picture changes once the provider reports the new value to the
// follow callback. Nothing waits for the write, hence the empty completion.
void ThemeModeSelector::pressChoice(int index) {
    if (index < 0 || index >= choiceCount())
        return;
    auto notifier = m_container.notifierHandle(providers::themeModeProvider);
    m_lifetime.track(notifier->set(kModeSegments[static_cast<size_t>(index)].mode), [] {});
}

// Rounded outward to whole pixels: at 400 wide the middle segment, 133.33 to 266.67, becomes 133
// to 267. paintEvent draws the focus ring round this same rectangle.
QRect ThemeModeSelector::choiceRect(int index) const {
    if (index < 0 || index >= choiceCount())
        return {};
    return segmentRect(kModeSegments[static_cast<size_t>(index)].mode).toAlignedRect();
}

} // namespace orva::features::settings
