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
constexpr std::array<ModeSegment, 3> kModeSegments{{
    {ThemeMode::system, "brightness_auto", u"settings.theme.system"},
    {ThemeMode::light, "light_mode", u"settings.theme.light"},
    {ThemeMode::dark, "dark_mode", u"settings.theme.dark"},
}};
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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kModeRadius, kModeRadius);
    painter.save();
    painter.setClipPath(shape);
    for (const ModeSegment& seg : kModeSegments) {
        const bool on = seg.mode == m_mode;
        const QRectF box = segmentRect(seg.mode);
        if (on)
            painter.fillRect(box, theme.scheme.secondaryContainer);
        const QColor ink = on ? theme.scheme.onSecondaryContainer : theme.scheme.onSurface;
        ui::TextRequest r;
        r.text = l10n::Tr::tr(seg.label);
        r.style = theme.text.labelLarge.withColor(ink);
        r.direction = layoutDirection();
        r.maxLines = 1;
        // Measured unbounded first, then cut to what the segment leaves for it.
        const qreal room = std::max<qreal>(0, box.width() - kModeIcon - 6 - 16);
        r.maxWidth = std::min(room, std::ceil(ui::layoutText(r).size.width()));
        const ui::TextBox label = ui::layoutText(r);
        const qreal total = kModeIcon + 6 + r.maxWidth;
        const qreal start = box.center().x() - total / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? start + total - kModeIcon : start, box.center().y() - kModeIcon / 2,
                          kModeIcon, kModeIcon);
        ui::paintMaterialIcon(painter, icon, ui::MaterialIcon{QString::fromLatin1(seg.icon)}, ink,
                              kModeIcon);
        ui::paintText(painter, label,
                      QPointF(rtl ? start : start + kModeIcon + 6,
                              box.center().y() - label.size.height() / 2));
    }
    painter.restore();
    painter.setPen(QPen(theme.tokens->hairline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, kModeRadius, kModeRadius);
    for (int i = 1; i < 3; ++i) {
        const qreal x = std::round(width() * i / 3.0) + 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(painter, QRectF(choiceRect(m_focused)), kModeRadius,
                           theme.controls.focusRing);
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
        m_focused = std::clamp(m_focused + (forward ? 1 : -1), 0, choiceCount() - 1);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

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

void ThemeModeSelector::pressChoice(int index) {
    if (index < 0 || index >= choiceCount())
        return;
    auto notifier = m_container.notifierHandle(providers::themeModeProvider);
    m_lifetime.track(notifier->set(kModeSegments[static_cast<size_t>(index)].mode), [] {});
}

QRect ThemeModeSelector::choiceRect(int index) const {
    if (index < 0 || index >= choiceCount())
        return {};
    return segmentRect(kModeSegments[static_cast<size_t>(index)].mode).toAlignedRect();
}

} // namespace orva::features::settings
