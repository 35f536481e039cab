/*
 * Lets a child be dragged sideways to uncover a coloured strip and run that side's action. An
 * event filter on the child and the widgets in it turns a press and moves into m_offset, which
 * places the child and sizes the strip painted behind it. On release the row either slides back or
 * calls trigger(), which the accessible actions call as well. trigger() holds m_busy while the
 * action runs, and finish() then brings the row back or hides it for good. SwipeRowLayout caches
 * the child's measurements and places it at the same offset.
 */
#include "ui/widgets/swipe_row.h"

#include "ui/widgets/tap_access.h"

#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/press_claim.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace orva::ui {

namespace {

constexpr qreal kSwipeSlop = 10;
constexpr qreal kSwipeIcon = 22;

// The slots of m_sides: paintEvent() reads 0 and 1 directly and relies on this order.
int swipeIndex(SwipeDirection direction) {
    return direction == SwipeDirection::towardEnd ? 0 : 1;
}

// Positive offsets move the child right: toward the end left to right, toward the start right
// to left.
SwipeDirection swipeDirectionOf(qreal offset, Qt::LayoutDirection layout) {
    // An offset of -30 in a right-to-left layout goes toward the end. Zero would count as a move
    // to the left, so callers sort it out first.
    const bool right = offset > 0;
    const bool towardEnd = layout == Qt::RightToLeft ? !right : right;
    return towardEnd ? SwipeDirection::towardEnd : SwipeDirection::towardStart;
}

// Offers the sides as named actions, so that assistive technology can run them without a drag.
class SwipeRowAccessible : public QAccessibleWidget {
public:
    explicit SwipeRowAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Grouping) {}
    SwipeRow* row() const { return static_cast<SwipeRow*>(widget()); }
    // The sides are actions of the row's own focusable node when it has one; of this
    // wrapper only otherwise.
    QStringList actionNames() const override {
        return focusableTappableIn(row()->child()) ? QStringList() : row()->sideActionNames();
    }
    void doAction(const QString& name) override {
        if (!focusableTappableIn(row()->child()))
            row()->runSideAction(name);
    }
};

QAccessibleInterface* swipeRowFactory(const QString& className, QObject* object) {
    // Returning null for other classes lets Qt go on to the next factory. The name check is also
    // what makes the cast in row() valid.
    if (className == QLatin1String("orva::ui::SwipeRow") && object->isWidgetType())
        return new SwipeRowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// The row's layout: it places the child where the swipe has it and answers for the child's
// size. As any layout, it hears of a change of the child's size at once, so what it measured
// stands until then: a long list laid out again asks each row for nothing new.
class SwipeRowLayout : public QLayout {
public:
    SwipeRowLayout(QWidget* row, QWidget* child, std::function<int()> offset)
        : QLayout(row)
        , m_offset(std::move(offset)) {
        setContentsMargins(0, 0, 0, 0);
        // Ends up in addItem() below, with m_item still null.
        addWidget(child);
    }
    // The layout owns the item, but deleting it leaves the child widget alone: that belongs to the
    // row.
    ~SwipeRowLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override {
        // The caller takes over the item; clearing m_item keeps the destructor from deleting it a
        // second time.
        return index == 0 ? std::exchange(m_item, nullptr) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }

    QSize sizeHint() const override {
        // Measured once and kept until invalidate().
        if (!m_hint)
            m_hint = child() ? child()->sizeHint() : QSize();
        return *m_hint;
    }
    QSize minimumSize() const override {
        if (!m_least)
            m_least = child() ? child()->minimumSizeHint() : QSize();
        return *m_least;
    }
    bool hasHeightForWidth() const override { return child() && child()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        // A width of -1 marks an empty slot.
        for (const auto& [w, h] : m_heights)
            if (w == width)
                return h;
        QWidget* c = child();
        const int h = !c                       ? 0
                      : c->hasHeightForWidth() ? c->heightForWidth(width)
                                               : c->sizeHint().height();
        // Two widths: a scroll area tries its column with and without its bar.
        m_heights[m_nextHeight] = {width, h};
        // The slots take turns: after 400 and 385, a third width replaces 400.
        m_nextHeight = 1 - m_nextHeight;
        return h;
    }
    // The same as the preferred height, so the layout does not offer to squeeze the child.
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    void invalidate() override {
        m_hint.reset();
        m_least.reset();
        // Must go together with the hints: a height left over from the old content would be
        // returned for the same width.
        m_heights = {std::pair{-1, 0}, std::pair{-1, 0}};
        QLayout::invalidate();
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        // The offset is read anew each time, so a layout pass in the middle of a swipe leaves the
        // child where the finger has it.
        if (QWidget* c = child())
            c->setGeometry(rect.translated(m_offset(), 0));
    }

private:
    QWidget* child() const { return m_item ? m_item->widget() : nullptr; }

    QLayoutItem* m_item = nullptr;
    std::function<int()> m_offset;
    mutable std::optional<QSize> m_hint, m_least;
    mutable std::array<std::pair<int, int>, 2> m_heights{std::pair{-1, 0}, std::pair{-1, 0}};
    mutable int m_nextHeight = 0;
};

} // namespace

// Works out the strip behind the child without painting it. A state that is not valid means there
// is nothing to draw: the child is at rest, or that direction has no side.
SwipeBackgroundState layoutSwipeBackground(const QSizeF& size, qreal offset,
                                           const std::optional<SwipeSide>& towardEnd,
                                           const std::optional<SwipeSide>& towardStart,
                                           Qt::LayoutDirection direction, const AppTheme& theme) {
    SwipeBackgroundState s;
    // Below half a pixel the child's rounded position is still 0, so nothing is uncovered.
    if (std::abs(offset) < 0.5)
        return s;
    const SwipeDirection d = swipeDirectionOf(offset, direction);
    const std::optional<SwipeSide>& side = d == SwipeDirection::towardEnd ? towardEnd : towardStart;
    if (!side)
        return s;
    s.valid = true;
    // The uncovered strip is on the side the child moved away from.
    const bool leftStrip = offset > 0;
    // In a row 300 wide, an offset of -80 uncovers the area from 220 to 300.
    s.area = leftStrip ? QRectF(0, 0, offset, size.height())
                       : QRectF(size.width() + offset, 0, -offset, size.height());
    s.fill = side->background ? side->background(theme) : theme.colors.soft;
    s.ink = side->foreground ? side->foreground(theme) : theme.colors.text;
    s.label = side->label.resolve();
    s.glyph = side->icon;
    const qreal pad = AppSpacing::xl;
    // Measured from the row's edge and not the strip's, so the icon stands still and is uncovered
    // as the child moves away.
    const qreal iconX = leftStrip ? pad : size.width() - pad - kSwipeIcon;
    s.icon = QRectF(iconX, (size.height() - kSwipeIcon) / 2, kSwipeIcon, kSwipeIcon);
    // The label's left edge on a left strip but its right edge on a right one, with y at its
    // centre; paintEvent() allows for both.
    s.labelAt = QPointF(leftStrip ? iconX + kSwipeIcon + AppSpacing::sm : iconX - AppSpacing::sm,
                        size.height() / 2);
    return s;
}

SwipeRow::SwipeRow(QWidget* child, QWidget* parent)
    // With no parent given, the child's: a child moved out of its window walks that window's
    // whole focus chain, which in a long list makes each row cost as much as those before it.
    : QWidget(parent ? parent : child->parentWidget())
    , m_child(child)
    , m_animation(new QVariantAnimation(this)) {
    // A static, so the factory is installed once for the process and not once for each row.
    static const bool installed = [] {
        QAccessible::installFactory(swipeRowFactory);
        return true;
    }();
    Q_UNUSED(installed);
    m_child->setParent(this);
    // The layout asks through the function for the current offset, rounded as in setOffset(), so
    // both put the child on the same pixel.
    new SwipeRowLayout(this, m_child, [this] { return qRound(m_offset); });
    watch(m_child);
    m_animation->setEasingCurve(AppMotion::changeCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setOffset(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (auto then = std::exchange(m_afterAnimation, nullptr))
            then();
    });
    setSizePolicy(QSizePolicy::Preferred, m_child->sizePolicy().verticalPolicy());
}

void SwipeRow::setSide(SwipeDirection direction, SwipeSide side) {
    m_sides[swipeIndex(direction)] = std::move(side);
    // Looked up now, so the child should already hold its focusable node when a side is set. The
    // names are computed on each request and so follow the row's state.
    if (QWidget* node = focusableTappableIn(m_child)) {
        // The node keeps these functions, so they hold a guarded pointer and do nothing once the
        // row is gone.
        const QPointer<SwipeRow> row(this);
        setTapMoreActions(
            node, [row] { return row ? row->sideActionNames() : QStringList(); },
            [row](const QString& name) {
                if (row)
                    row->runSideAction(name);
            });
    }
}

QStringList SwipeRow::sideActionNames() const {
    QStringList names;
    // Nothing is offered while an action runs or after dismissal, when trigger() would refuse it
    // anyway.
    if (m_busy || m_dismissed)
        return names;
    for (const SwipeDirection d : {SwipeDirection::towardEnd, SwipeDirection::towardStart})
        if (const auto& s = side(d))
            names << s->label.resolve();
    return names;
}

// Compares with the labels as they resolve now. If both sides have the same label, the one toward
// the end is run.
void SwipeRow::runSideAction(const QString& name) {
    for (const SwipeDirection d : {SwipeDirection::towardEnd, SwipeDirection::towardStart})
        if (const auto& s = side(d); s && s->label.resolve() == name) {
            trigger(d);
            return;
        }
}

const std::optional<SwipeSide>& SwipeRow::side(SwipeDirection direction) const {
    return m_sides[swipeIndex(direction)];
}

// Mouse events go to the innermost widget first, so the filter has to sit on each widget of the
// subtree. Those added later come in through ChildAdded; installing the filter twice on one object
// does not make it run twice.
void SwipeRow::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

// The size questions go to the layout, whose cache spares the child repeated measuring.
bool SwipeRow::hasHeightForWidth() const {
    return layout()->hasHeightForWidth();
}

int SwipeRow::heightForWidth(int width) const {
    return layout()->heightForWidth(width);
}

QSize SwipeRow::sizeHint() const {
    return layout()->sizeHint();
}

QSize SwipeRow::minimumSizeHint() const {
    return layout()->minimumSize();
}

void SwipeRow::resizeEvent(QResizeEvent*) {
    m_child->setGeometry(QRect(QPoint(qRound(m_offset), 0), size()));
}

// The single way m_offset changes: the child moves and the strip behind it is repainted together.
void SwipeRow::setOffset(qreal offset) {
    m_offset = offset;
    m_child->setGeometry(QRect(QPoint(qRound(m_offset), 0), size()));
    update();
}

// Gives no direction at rest or where no side is set, so a row with one side can be dragged one
// way only.
std::optional<SwipeDirection> SwipeRow::directionOf(qreal offset) const {
    if (offset == 0)
        return std::nullopt;
    const SwipeDirection d = swipeDirectionOf(offset, layoutDirection());
    return side(d) ? std::optional(d) : std::nullopt;
}

bool SwipeRow::event(QEvent* event) {
    // The child is placed by hand: a change of its size hint is this row's own.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        m_child->setGeometry(QRect(QPoint(qRound(m_offset), 0), size()));
    }
    return QWidget::event(event);
}

bool SwipeRow::eventFilter(QObject* watched, QEvent* event) {
    // The drag's own cancel, on its way up from the pressed widget.
    if (m_cancelling)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType())
            watch(added);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && !m_busy && !m_dismissed) {
            // A press catches a row that is still sliding.
            m_animation->stop();
            // Takes the present offset into account: pressed at x = 200 with the child at 60, the
            // origin is 140, so a move to 210 gives 70 and the child does not jump.
            m_pressAt = e->globalPosition() - QPointF(m_offset, 0);
            m_pressTarget = pressedWidget(*this, *e, watched);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_pressAt || !(e->buttons() & Qt::LeftButton))
            break;
        const QPointF moved = e->globalPosition() - *m_pressAt;
        if (!m_dragging) {
            // A drag starts at 10 px and when it is at least as much sideways as up or down: (12,
            // 15) is left to a scroll area, while a later (20, 15) still begins a swipe.
            if (std::abs(moved.x()) < kSwipeSlop || std::abs(moved.x()) < std::abs(moved.y()))
                break;
            if (!directionOf(moved.x()))
                break;
            m_dragging = true;
            // From here the gesture is a swipe, so the pressed widget must give up its press and
            // not take the release as a tap.
            cancelPress(m_pressTarget, m_cancelling);
        }
        // Dragged back across the middle toward a direction without a side, the child stops at 0.
        const qreal limited = directionOf(moved.x()) ? moved.x() : 0;
        setOffset(std::clamp(limited, -qreal(width()), qreal(width())));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_pressAt.reset();
        if (m_dragging) {
            m_dragging = false;
            release();
            // Consumed, so the widget under the pointer does not see the end of a swipe.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SwipeRow::release() {
    const auto direction = directionOf(m_offset);
    // Measured against the row's width: with a threshold of 0.4, a row of 300 needs 120, and
    // exactly 120 is enough.
    if (!direction || std::abs(m_offset) < threshold * width()) {
        animateTo(0, nullptr);
        return;
    }
    trigger(*direction);
}

// The common path of the drag and the accessible actions. m_busy is set before the action starts,
// so a second request is ignored until finish() clears it.
void SwipeRow::trigger(SwipeDirection direction) {
    const auto& chosen = side(direction);
    if (!chosen || m_busy || m_dismissed)
        return;
    m_busy = true;
    // Out to the edge first, so the side's background shows while its action runs.
    const bool right =
        (direction == SwipeDirection::towardEnd) == (layoutDirection() != Qt::RightToLeft);
    animateTo(right ? width() : -width(), nullptr);
    if (!chosen->onSwiped) {
        finish(direction, false);
        return;
    }
    // Runs while the slide is still under way, without waiting for it. The result decides whether
    // the row goes, and an exception counts as not dismissed, so the row comes back.
    m_lifetime.track([&] { return chosen->onSwiped(); },
                     [this, direction](bool dismiss) { finish(direction, dismiss); },
                     [this, direction](std::exception_ptr) { finish(direction, false); });
}

void SwipeRow::finish(SwipeDirection direction, bool dismiss) {
    if (!dismiss) {
        m_busy = false;
        animateTo(0, nullptr);
        return;
    }
    // Not cleared again in this class: the row takes no more presses or actions from here on.
    m_dismissed = true;
    m_busy = false;
    // Copied before the call, because the callback may delete this row and its sides. It also runs
    // last, so no member is touched afterwards.
    const std::function<void()> after = side(direction)->onDismissed;
    hide();
    if (after)
        after();
}

void SwipeRow::animateTo(qreal target, std::function<void()> then) {
    m_animation->stop();
    m_afterAnimation = std::move(then);
    // Starts from where the child is now, so an interrupted slide turns round without a jump.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    AppMotion::start(*m_animation, AppMotion::stateChange);
}

void SwipeRow::paintEvent(QPaintEvent*) {
    const AppTheme& theme = themeOf(this);
    const SwipeBackgroundState s = layoutSwipeBackground(QSizeF(size()), m_offset, m_sides[0],
                                                         m_sides[1], layoutDirection(), theme);
    if (!s.valid)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape covers the whole row and is clipped to the strip: it has round corners at the
    // row's edge and a straight cut along the child.
    p.setClipRect(s.area);
    p.setPen(Qt::NoPen);
    p.setBrush(s.fill);
    p.drawRoundedRect(QRectF(rect()), AppRadius::xl, AppRadius::xl);
    paintMaterialIcon(p, s.icon, s.glyph, s.ink, kSwipeIcon);
    TextRequest request;
    request.text = s.label;
    request.style = theme.text.labelLarge.withColor(s.ink).withWeight(700);
    request.direction = layoutDirection();
    request.maxLines = 1;
    const TextBox label = layoutText(request);
    // The icon's half of the row tells which strip this is, and so which edge of the label labelAt
    // stands for.
    const bool fromLeft = s.icon.left() < width() / 2.0;
    const qreal x = fromLeft ? s.labelAt.x() : s.labelAt.x() - label.size.width();
    paintText(p, label, QPointF(x, s.labelAt.y() - label.size.height() / 2));
}

} // namespace orva::ui
