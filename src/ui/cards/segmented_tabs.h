#pragma once
// The strip of tab buttons above a swipeable tab view: filled brand segments that share the
// width by their labels' needs and scroll when they do not fit, or equal tinted segments.
// It follows a small tab controller (index, position during a swipe, animate-to). It takes Tab
// focus: the arrow keys move to the neighbouring tab and a ring marks the current one.

#include "ui/text/text_layout.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/choice_access.h"
#include "ui/widgets/live_change.h"

#include <QMargins>
#include <QObject>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

class TabController : public QObject {
    Q_OBJECT
public:
    explicit TabController(int count, int index = 0, QObject* parent = nullptr);
    int index() const { return m_index; }
    int count() const { return m_count; }
    // The fractional position while a swipe or an animation runs; the index otherwise.
    double position() const { return m_position; }
    bool animating() const;
    // A swipe of the view: the position follows the finger; the index stays until it ends.
    void dragTo(double position);
    void endDrag();
    // Moves to the index over the page transition (at once under reduced motion).
    void animateTo(int index);
    // A page more or fewer (a reader's end page): the index stays, clamped to the new count.
    void setCount(int count);

Q_SIGNALS:
    void changed();

private:
    void setPosition(double position);
    int m_count, m_index;
    double m_position;
    QVariantAnimation* m_tween;
};

enum class AppSegmentedStyle { solid, soft };

struct SegmentState {
    QRectF box{}; // the painted box (44 or 46 high), inside the focus ring when there is one
    qreal radius = 12;
    QRectF target{};
    QColor fill{}, border{}, ink{};
    TextBox label{};
    QPointF labelAt{};
    bool selected = false;
    std::optional<QRectF> bar{}; // soft look, selected only
    QColor barColor{};
    std::optional<QRectF> ring{}; // the focused segment under keyboard focus
    qreal ringRadius = 12;
    BorderSide ringSide{};
};

struct SegmentedTabsState {
    QSizeF size{};
    bool scrolls = false;
    qreal contentWidth = 0, scroll = 0;
    qreal inset = 18; // inner spacing each side of a label
    int selected = 0;
    QList<SegmentState> segments{};
};

struct SegmentedTabsInput {
    QStringList labels{};
    AppSegmentedStyle style = AppSegmentedStyle::solid;
    QMargins insets{};
    double position = 0;
    qreal scroll = 0;
    // Selection blend of each segment's fill and border (0..1); empty: by position.
    QList<qreal> blend{};
    std::optional<int> focused{}; // ringed: the strip has keyboard focus
};

// The highlighted segment of a fractional position.
int segmentAt(double position, int count);
// The width of a label on one line, rounded up, plus 1.
qreal segmentLabelWidth(const QString& label, const TextStyle& style);
SegmentedTabsState layoutSegmentedTabs(qreal width, const SegmentedTabsInput& input,
                                       Qt::LayoutDirection direction, const AppTheme& theme);
void paintSegmentedTabs(QPainter& painter, const SegmentedTabsState& state);
// The scroll that centres segment i (solid look, scrolling), clamped.
qreal scrollCentring(const SegmentedTabsState& state, int i, qreal width,
                     Qt::LayoutDirection direction);

class AppSegmentedTabs : public QWidget, public ChoiceRowAccess {
    Q_OBJECT
public:
    AppSegmentedTabs(TabController* controller, QStringList labels,
                     AppSegmentedStyle style = AppSegmentedStyle::solid, QMargins insets = {},
                     QWidget* parent = nullptr);
    // Labels kept as texts of their own, re-read on each language change; `name` is the
    // strip's screen-reader name.
    static AppSegmentedTabs* live(TabController* controller, QList<LiveText> labels, LiveText name,
                                  AppSegmentedStyle style = AppSegmentedStyle::solid,
                                  QWidget* parent = nullptr);
    SegmentedTabsState state() const;
    qreal scroll() const { return m_input.scroll; }
    bool scrolling() const;
    QSize sizeHint() const override;

    int choiceCount() const override { return static_cast<int>(m_input.labels.size()); }
    QString choiceLabel(int index) const override { return m_input.labels.value(index); }
    bool choiceChosen(int index) const override { return index == m_shown; }
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void select(int index);

    TabController* m_controller;
    SegmentedTabsInput m_input;
    int m_shown = 0, m_previous = -1;
    qreal m_t = 1;
    QVariantAnimation* m_colours;
    QVariantAnimation* m_scroller;
};

} // namespace orva::ui
