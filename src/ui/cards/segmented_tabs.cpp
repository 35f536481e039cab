/*
 * Lays out, paints and drives a strip of tab buttons tied to a TabController. The controller holds
 * the chosen index and a fractional position, and emits changed() when a drag, an animation or a
 * new count alters them. AppSegmentedTabs answers in follow(): it copies the position, fades the
 * highlight when the nearest segment changes and scrolls the chosen one towards the middle.
 * Clicks, arrow keys and pressChoice() go the other way, through select() to animateTo(), and the
 * highlight moves when the controller reports back. Painting, hit tests and scrolling share the
 * geometry that layoutSegmentedTabs() works out afresh from m_input.
 */
#include "ui/cards/segmented_tabs.h"

#include "core/feedback/haptics.h"
#include "ui/kit/focus_ring.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

namespace orva::ui {

namespace {

constexpr qreal tabsStripHeight = 48, tabsSegmentGap = 8, tabsSegmentRadius = 12;

// The selected label is heavier, so its width depends on the choice. The layout measures in the
// selected weight to keep segment widths from moving when another tab is chosen.
TextStyle segmentLabelStyle(const AppTheme& theme, bool selected, bool soft, const QColor& c) {
    TextStyle s = theme.text.titleMedium.withSize(soft ? 16 : 15)
                      .withWeight(selected ? 700 : 600)
                      .withColor(c);
    s.lineHeight = 1.2;
    return s;
}

struct SegmentColours {
    QColor fill, border, ink;
};

// Gives the two ends of the fade. In the soft look the selected border is transparent, so the
// outline fades away as the tint comes in.
SegmentColours segmentColours(const AppTheme& theme, bool soft, bool selected) {
    const AppTokens& k = *theme.tokens;
    if (soft)
        return selected ? SegmentColours{k.brandSoft, Qt::transparent, k.brandInk}
                        : SegmentColours{theme.colors.page, theme.controls.divider.color,
                                         theme.scheme.onSurfaceVariant};
    const QColor primary = AppPalette::current().primary;
    return selected ? SegmentColours{primary, primary, k.onBrand}
                    : SegmentColours{theme.scheme.surface, theme.controls.divider.color,
                                     theme.scheme.onSurfaceVariant};
}

} // namespace

// --- Controller ---------------------------------------------------------------------------

TabController::TabController(int count, int index, QObject* parent)
    : QObject(parent)
    , m_count(std::max(count, 1))
    , m_index(std::clamp(index, 0, m_count - 1))
    , m_position(m_index)
    , m_tween(new QVariantAnimation(this)) {
    // The initialisers above rely on their order: the count is raised to at least 1 so that
    // clamp() gets a valid range, then the index is clamped, then the position starts on it. Count
    // 0 with index 3 gives one tab at index 0.
    m_tween->setEasingCurve(AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setPosition(v.toDouble()); });
}

bool TabController::animating() const {
    return m_tween->state() == QAbstractAnimation::Running;
}

// The exact comparison keeps a repeated value from emitting changed(), which would make the strip
// lay itself out again for nothing.
void TabController::setPosition(double position) {
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT changed();
}

void TabController::dragTo(double position) {
    // Stopped first, or the next step of a running tween would overwrite the finger's position.
    m_tween->stop();
    setPosition(std::clamp(position, 0.0, double(m_count - 1)));
}

void TabController::endDrag() {
    // Settles on the nearest page, halves going up: a drag left at 1.4 ends on 1, at 1.5 on 2.
    animateTo(static_cast<int>(std::lround(m_position)));
}

void TabController::setCount(int count) {
    count = std::max(count, 1);
    if (count == m_count)
        return;
    m_count = count;
    // Going from 5 pages to 3 with index 4 snaps index and position to 2. A position past the new
    // last page also stops the tween and snaps to the index, even when the index itself still
    // fits. Otherwise a running tween goes on, since its end is still a valid page.
    if (m_index >= m_count || m_position > m_count - 1) {
        m_tween->stop();
        m_index = std::min(m_index, m_count - 1);
        m_position = m_index;
    }
    Q_EMIT changed();
}

void TabController::animateTo(int index) {
    index = std::clamp(index, 0, m_count - 1);
    const bool moved = index != m_index;
    m_index = index;
    // After a drag that ended exactly on a page, the position already matches and just the new
    // index has to be reported.
    if (m_position == index) {
        if (moved)
            Q_EMIT changed();
        return;
    }
    m_tween->stop();
    {
        // Setting the start or end value can make QVariantAnimation emit valueChanged for its old
        // time, which would make the position jump before the tween starts.
        const QSignalBlocker quiet(m_tween);
        m_tween->setStartValue(m_position);
        m_tween->setEndValue(double(index));
    }
    // Sent before the tween starts, so listeners see the new index with the old position; the
    // strip can begin scrolling to the target at once.
    if (moved)
        Q_EMIT changed();
    AppMotion::start(*m_tween, AppMotion::transition);
}

// --- Layout -------------------------------------------------------------------------------

int segmentAt(double position, int count) {
    // lround() has no defined result for not-a-number, so that counts as 0. The highlight changes
    // halfway: with 3 tabs, 1.4 gives 1, 1.5 gives 2 and 7 gives 2. A count of 0 also gives 0, so
    // the result is no proof that such a segment exists.
    if (std::isnan(position))
        position = 0;
    return std::clamp(static_cast<int>(std::lround(position)), 0, std::max(count - 1, 0));
}

qreal segmentLabelWidth(const QString& label, const TextStyle& style) {
    const TextBox box = layoutText({label, style});
    // The spare pixel keeps rounding from cutting a label that is laid out again in just the width
    // it was measured to need.
    return std::ceil(box.size.width()) + 1;
}

SegmentedTabsState layoutSegmentedTabs(qreal width, const SegmentedTabsInput& in,
                                       Qt::LayoutDirection direction, const AppTheme& theme) {
    // Works along an axis that runs from the start edge, left or right by direction, and mirrors
    // to screen coordinates only when the segments are built. The input is not changed: the scroll
    // in the result is the clamped one, and callers should read that.
    SegmentedTabsState s;
    const bool rtl = direction == Qt::RightToLeft;
    const bool soft = in.style == AppSegmentedStyle::soft;
    const int n = static_cast<int>(in.labels.size());
    s.selected = segmentAt(in.position, n);
    s.size = QSizeF(width, tabsStripHeight);
    const qreal startInset = rtl ? in.insets.right() : in.insets.left();
    const qreal room = width - in.insets.left() - in.insets.right() - tabsSegmentGap * (n - 1);
    QList<qreal> spans; // segment widths
    // The soft look shares the room equally and does not scroll; a label too long for its share is
    // held to one line in what is left.
    if (soft) {
        s.inset = 18;
        for (int i = 0; i < n; ++i)
            spans << std::max<qreal>(0, room / n);
    } else {
        const TextStyle measure = segmentLabelStyle(theme, true, false, Qt::black);
        QList<qreal> widths;
        qreal sum = 0;
        for (const QString& l : in.labels) {
            widths << segmentLabelWidth(l, measure);
            sum += widths.last();
        }
        // Stands in for the count in the divisions below, so that an empty strip does not divide
        // by zero.
        const int m = n > 1 ? n : 1;
        const bool finite = std::isfinite(room);
        // Spare room goes into the label padding, from 10 to 18 a side; the 2 per segment is for
        // its borders. Labels of 60, 80 and 100 in a room of 384 would get (384 - 240 - 6) / 6 =
        // 23, so the padding is 18.
        s.inset = finite ? std::clamp((room - sum - 2 * m) / (2 * m), 10.0, 18.0) : 18;
        QList<qreal> needed;
        qreal neededSum = 0;
        bool equal = true;
        for (qreal w : widths) {
            needed << w + 2 * s.inset + 2;
            neededSum += needed.last();
            equal = equal && needed.last() <= room / m;
        }
        // An infinite width also counts as scrolling, which makes the segments take their natural
        // widths; sizeHint() relies on this.
        s.scrolls = !finite || neededSum > room;
        if (s.scrolls) {
            spans = needed;
        } else if (equal) {
            for (int i = 0; i < n; ++i)
                spans << room / n;
        } else {
            // Shares the room in proportion to need, in tenths of a pixel. Needs of 98, 118 and
            // 138 in a room of 384 give weights 980, 1180 and 1380, hence widths of about 106.3,
            // 128 and 149.7. Equal thirds of 128 would have been too narrow for the last.
            qreal weights = 0;
            for (qreal v : needed)
                weights += std::round(10 * v);
            for (qreal v : needed)
                spans << room * std::round(10 * v) / weights;
        }
    }
    qreal x = startInset;
    QList<qreal> starts;
    for (qreal w : spans) {
        starts << x;
        x += w + tabsSegmentGap;
    }
    // The loop adds a gap after the last segment too, which is taken off again here unless there
    // are no segments.
    s.contentWidth =
        (n > 0 ? x - tabsSegmentGap : x) + (rtl ? in.insets.left() : in.insets.right());
    s.scroll = s.scrolls ? std::clamp(in.scroll, 0.0, std::max(0.0, s.contentWidth - width)) : 0;
    // Makes the painted box 46 high in the soft look and 44 in the solid one, while the click
    // target keeps the full 48.
    const qreal margin = soft ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        SegmentState seg;
        seg.selected = i == s.selected;
        // Without a blend entry, fill and border follow the selection outright. The ink is not
        // blended: it switches as soon as the selection does.
        const qreal t =
            i < in.blend.size() ? std::clamp(in.blend[i], 0.0, 1.0) : (seg.selected ? 1.0 : 0.0);
        const SegmentColours off = segmentColours(theme, soft, false);
        const SegmentColours on = segmentColours(theme, soft, true);
        seg.fill = lerpColor(off.fill, on.fill, t);
        seg.border = lerpColor(off.border, on.border, t);
        seg.ink = seg.selected ? on.ink : off.ink;
        const qreal w = spans[i];
        const qreal start = starts[i] - s.scroll;
        const qreal left = rtl ? width - start - w : start;
        seg.target = QRectF(left, 0, w, tabsStripHeight);
        seg.box = seg.target.adjusted(0, margin, 0, -margin);
        seg.radius = tabsSegmentRadius;
        // The ring takes its space from the painted box; target and label keep their places, so
        // gaining focus does not shift the text or the click area.
        if (in.focused == i) {
            const RingedBox r = ringAround(seg.box, tabsSegmentRadius, theme.controls.focusRing);
            seg.ring = r.ring;
            seg.ringRadius = r.ringRadius;
            seg.ringSide = theme.controls.focusRing;
            seg.box = r.box;
            seg.radius = r.radius;
        }
        // Takes off the same padding and border that were added to the label's need above, so a
        // segment of the needed width shows its label whole.
        seg.label =
            layoutText({in.labels[i], segmentLabelStyle(theme, seg.selected, soft, seg.ink),
                        std::max<qreal>(0, w - 2 * s.inset - 2), direction, Qt::AlignCenter, 1});
        seg.labelAt = QPointF(left + (w - seg.label.size.width()) / 2,
                              (tabsStripHeight - seg.label.size.height()) / 2);
        if (soft && seg.selected) {
            seg.bar = QRectF(seg.box.left() + 8, seg.box.bottom() - 3, w - 16, 3);
            seg.barColor = theme.scheme.primary;
        }
        s.segments << seg;
    }
    return s;
}

void paintSegmentedTabs(QPainter& painter, const SegmentedTabsState& s) {
    for (const auto& seg : s.segments) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(seg.border, 1));
        painter.setBrush(seg.fill);
        // Half a pixel inwards, so the 1-wide outline lies inside the box instead of straddling
        // its edge.
        painter.drawRoundedRect(seg.box.adjusted(0.5, 0.5, -0.5, -0.5), seg.radius, seg.radius);
        if (seg.bar) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(seg.barColor);
            painter.drawRoundedRect(*seg.bar, 3, 3);
        }
        painter.restore();
        paintText(painter, seg.label, seg.labelAt);
        if (seg.ring)
            paintFocusRing(painter, *seg.ring, seg.ringRadius, seg.ringSide);
    }
}

qreal scrollCentring(const SegmentedTabsState& s, int i, qreal width,
                     Qt::LayoutDirection direction) {
    if (!s.scrolls || i < 0 || i >= s.segments.size())
        return s.scroll;
    const QRectF& t = s.segments[i].target;
    // Adding the scroll back turns the on-screen place into a place in the content. A target at
    // 150, 100 wide, with scroll 50 starts at 200; in a width of 300 it is centred by 200 + 50 -
    // 150 = 100.
    const qreal start = (direction == Qt::RightToLeft ? width - t.right() : t.left()) + s.scroll;
    const qreal centred = start + t.width() / 2 - width / 2;
    return std::clamp(centred, 0.0, std::max(0.0, s.contentWidth - width));
}

// --- Widget -------------------------------------------------------------------------------

AppSegmentedTabs::AppSegmentedTabs(TabController* controller, QStringList labels,
                                   AppSegmentedStyle style, QMargins insets, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_colours(new QVariantAnimation(this))
    , m_scroller(new QVariantAnimation(this)) {
    installChoiceAccessibility();
    m_input.labels = std::move(labels);
    m_input.style = style;
    m_input.insets = insets;
    // The controller is not owned and must outlive the strip. Starting from its present position
    // means the first changed() causes no fade unless the highlight really moves.
    m_input.position = controller->position();
    m_shown = segmentAt(m_input.position, static_cast<int>(m_input.labels.size()));
    m_colours->setStartValue(0.0);
    m_colours->setEndValue(1.0);
    m_colours->setEasingCurve(AppMotion::changeCurve());
    connect(m_colours, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        update();
    });
    m_scroller->setEasingCurve(AppMotion::changeCurve());
    connect(m_scroller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_input.scroll = v.toReal();
        update();
    });
    connect(controller, &TabController::changed, this, [this] { follow(); });
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(static_cast<int>(tabsStripHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

AppSegmentedTabs* AppSegmentedTabs::live(TabController* controller, QList<LiveText> labels,
                                         LiveText name, AppSegmentedStyle style, QWidget* parent) {
    auto* tabs = new AppSegmentedTabs(controller, {}, style, {}, parent);
    onLanguageChange(tabs, [tabs, labels = std::move(labels), name = std::move(name)] {
        tabs->m_input.labels.clear();
        for (const LiveText& l : labels)
            tabs->m_input.labels << l.resolve();
        // While there are no labels the highlight is held at 0; it is worked out again from the
        // position once the labels exist, without a fade.
        tabs->m_shown = segmentAt(tabs->m_input.position, int(tabs->m_input.labels.size()));
        tabs->setAccessibleName(name.resolve());
        tabs->updateGeometry();
        tabs->update();
    });
    return tabs;
}

bool AppSegmentedTabs::scrolling() const {
    return m_scroller->state() == QAbstractAnimation::Running;
}

SegmentedTabsState AppSegmentedTabs::state() const {
    SegmentedTabsInput in = m_input;
    // While a fade runs, two segments share the highlight: at m_t = 0.25 the previous one has 0.75
    // and the new one 0.25, the rest 0. The bounds checks cover a label list that became shorter
    // since the change.
    if (m_t < 1 && m_previous >= 0) {
        in.blend = QList<qreal>(in.labels.size(), 0.0);
        if (m_previous < in.blend.size())
            in.blend[m_previous] = 1 - m_t;
        if (m_shown < in.blend.size())
            in.blend[m_shown] = m_t;
    }
    if (hasKeyboardFocus(this))
        in.focused = m_controller->index();
    return layoutSegmentedTabs(width(), in, layoutDirection(), themeOf(this));
}

void AppSegmentedTabs::follow() {
    m_input.position = m_controller->position();
    const int shown = segmentAt(m_input.position, static_cast<int>(m_input.labels.size()));
    if (shown != m_shown) {
        // The old highlight must be saved before it is replaced, and m_t reset before the fade
        // starts, since state() mixes the two from these fields.
        m_previous = m_shown;
        m_shown = shown;
        m_t = 0;
        AppMotion::start(*m_colours, AppMotion::stateChange);
        notifyChoiceChanged(this);
    }
    const SegmentedTabsState s = state();
    const qreal target = scrollCentring(s, m_controller->index(), width(), layoutDirection());
    // changed() arrives at every step of the page tween. A scroll already heading for the same
    // target is left alone, or each step would restart it from its beginning.
    if (s.scrolls && std::abs(target - s.scroll) > 0.5 &&
        !(scrolling() && m_scroller->endValue().toReal() == target)) {
        m_scroller->stop();
        {
            const QSignalBlocker quiet(m_scroller);
            m_scroller->setStartValue(s.scroll);
            m_scroller->setEndValue(target);
        }
        AppMotion::start(*m_scroller, AppMotion::stateChange);
    }
    update();
}

void AppSegmentedTabs::select(int index) {
    // Choosing the current tab again gives neither a haptic tick nor an animation.
    if (index == m_controller->index())
        return;
    core::Haptics::selection();
    m_controller->animateTo(index);
}

void AppSegmentedTabs::pressChoice(int index) {
    if (index >= 0 && index < choiceCount())
        select(index);
}

QRect AppSegmentedTabs::choiceRect(int index) const {
    const SegmentedTabsState s = state();
    return index >= 0 && index < s.segments.size() ? s.segments[index].target.toAlignedRect()
                                                   : QRect();
}

QSize AppSegmentedTabs::sizeHint() const {
    // An infinite width makes the solid look report its natural content width. The soft look would
    // divide infinity into equal shares, so 320 is used there.
    const auto s = layoutSegmentedTabs(std::numeric_limits<qreal>::infinity(), m_input,
                                       layoutDirection(), themeOf(this));
    const qreal w = std::isfinite(s.contentWidth) ? s.contentWidth : 320;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(tabsStripHeight)};
}

void AppSegmentedTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSegmentedTabs(painter, state());
}

void AppSegmentedTabs::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const SegmentedTabsState s = state();
    for (int i = 0; i < s.segments.size(); ++i)
        if (s.segments[i].target.contains(event->position())) {
            select(i);
            return;
        }
}

void AppSegmentedTabs::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrow points the way on screen: the next tab lies to the left right to left.
    const bool forward = (key == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
    // The ends do not wrap: an arrow past the first or last tab is taken but changes nothing.
    const int next = m_controller->index() + (forward ? 1 : -1);
    if (next >= 0 && next < choiceCount())
        select(next);
}

void AppSegmentedTabs::resizeEvent(QResizeEvent*) {
    // A new width: the selected segment jumps back into the middle.
    m_scroller->stop();
    // Centres on the geometry for the new width. When the tabs fit, this yields 0, so an old
    // scroll does not linger.
    m_input.scroll = scrollCentring(state(), m_controller->index(), width(), layoutDirection());
}

void AppSegmentedTabs::wheelEvent(QWheelEvent* event) {
    const SegmentedTabsState s = state();
    if (!s.scrolls)
        return;
    const QPoint d = event->angleDelta();
    m_scroller->stop();
    // The axis with the larger movement counts, at half its value: an angle delta of 120 scrolls
    // by 60. The scroller is stopped first so that it cannot overwrite the result.
    m_input.scroll =
        std::clamp(s.scroll - (std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y()) / 2.0, 0.0,
                   std::max(0.0, s.contentWidth - width()));
    update();
    event->accept();
}

} // namespace orva::ui
