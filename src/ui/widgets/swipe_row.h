#pragma once
// A row the pupil swipes sideways to act on it: dragged by the mouse toward the reading end or
// the reading start, it reveals that side's background (icon and label on its own colour).
// Let go past a share of its width, the side's action runs; the row then springs back, or
// leaves the view when the action says so. Each side is also an action of its own for screen
// readers, so the row can be acted on without dragging.

#include "core/async/lifetime.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

// By reading order: toward the end is left to right in French, right to left in Arabic.
enum class SwipeDirection { towardEnd, towardStart };

struct SwipeSide {
    MaterialIcon icon{};
    LiveText label{};
    std::function<QColor(const AppTheme&)> foreground{}, background{};
    // Runs when the swipe completes: true takes the row out of view, false springs it back.
    std::function<QCoro::Task<bool>()> onSwiped{};
    // After the row has left the view.
    std::function<void()> onDismissed{};
};

struct SwipeBackgroundState {
    QRectF area; // the uncovered part
    QColor fill, ink;
    QRectF icon;
    MaterialIcon glyph;
    QPointF labelAt;
    QString label;
    bool valid = false;
};

// What an offset uncovers (positive: the child moved right), for a row of `size`.
SwipeBackgroundState layoutSwipeBackground(const QSizeF& size, qreal offset,
                                           const std::optional<SwipeSide>& towardEnd,
                                           const std::optional<SwipeSide>& towardStart,
                                           Qt::LayoutDirection direction, const AppTheme& theme);

class SwipeRow : public QWidget {
    Q_OBJECT
public:
    // Of the width: how far the row must be dragged for its action.
    static constexpr qreal threshold = 0.35;

    // Takes `child`; without `parent`, the row takes the child's parent in its place.
    explicit SwipeRow(QWidget* child, QWidget* parent = nullptr);
    void setSide(SwipeDirection direction, SwipeSide side);
    const std::optional<SwipeSide>& side(SwipeDirection direction) const;
    QWidget* child() const { return m_child; }
    // The child's shift, positive to the right.
    qreal offset() const { return m_offset; }
    bool isDismissed() const { return m_dismissed; }
    bool isBusy() const { return m_busy; }
    // As if swiped all the way in `direction`; nothing while a swipe's action runs.
    void trigger(SwipeDirection direction);
    // The sides as actions a screen reader offers on the row (by their labels), and running one.
    QStringList sideActionNames() const;
    void runSideAction(const QString& name);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watch(QObject* object);
    void setOffset(qreal offset);
    void release();
    void animateTo(qreal target, std::function<void()> then);
    std::optional<SwipeDirection> directionOf(qreal offset) const;
    void finish(SwipeDirection direction, bool dismiss);

    QWidget* m_child;
    std::array<std::optional<SwipeSide>, 2> m_sides;
    qreal m_offset = 0;
    std::optional<QPointF> m_pressAt;
    QPointer<QWidget> m_pressTarget;
    bool m_dragging = false, m_busy = false, m_dismissed = false, m_cancelling = false;
    QVariantAnimation* m_animation;
    std::function<void()> m_afterAnimation;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
