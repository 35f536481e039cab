#pragma once
// The bottom bar of reading pages: the step pager with previous, position and next.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/live_change.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;
class ThinProgress;

// --- Step pager ---------------------------------------------------------------------------

struct StepPagerInput {
    int index = 0;
    int count = 1;
    bool hasPrevious = false, hasNext = false, hasCenter = false;
    std::optional<QString> nextLabel{};
    std::optional<MaterialIcon> nextIcon{};
    std::optional<MaterialIcon> centerIcon{};
    LiveText centerLabel{};       // what the centre button is called
    QMargins insets{};            // system insets
    std::optional<int> focused{}; // under keyboard focus: 0 previous, 1 centre, 2 next
};

struct PagerButtonState {
    QRectF box{};
    QColor fill{}, border{}, ink{};
    bool enabled = false;
    TextBox label{};
    QPointF labelAt{};
    MaterialIcon icon{};
    QRectF iconBox{};
};

struct StepPagerState {
    QSizeF size{};
    QColor surface{}, hairline{};
    int shownIndex = 0, shownCount = 1; // clamped, the index from 0
    PagerButtonState previous, next;
    std::optional<PagerButtonState> centerButton{};
    TextBox counter{};
    QPointF counterAt{};
    QRectF counterBar{};
    double fraction = 1;
    QString positionText{};       // what screen readers hear
    std::optional<QRectF> ring{}; // round the button under keyboard focus
    BorderSide ringSide{};
};

StepPagerState layoutStepPager(qreal width, const StepPagerInput& input,
                               Qt::LayoutDirection direction, const AppTheme& theme);
void paintStepPager(QPainter& painter, const StepPagerState& state);

struct StepPagerCallbacks {
    std::function<void()> onPrevious{}, onNext{}, onCenter{};
};

class StepPagerBar : public QWidget {
public:
    StepPagerBar(StepPagerInput input, StepPagerCallbacks callbacks, QWidget* parent = nullptr);
    // A new position: the counter changes and is announced.
    void setPosition(int index, int count);
    void setSystemInsets(QMargins insets);
    StepPagerState state() const;
    ThinProgress* counterBar() const { return m_bar; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeKeys();
    StepPagerInput m_input;
    StepPagerCallbacks m_callbacks;
    ThinProgress* m_bar = nullptr;
    // Tab stops over the painted buttons: previous, centre, next (null without the action).
    std::array<QWidget*, 3> m_keys{};
};

} // namespace orva::ui
