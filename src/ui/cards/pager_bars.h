#pragma once
// The two bars of reading pages: the top header (plain, or prominent on the brand band) and
// the bottom step pager with previous, position and next.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/live_change.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QBoxLayout;

namespace orva::ui {

struct AppTheme;
class ThinProgress;

// --- Header -------------------------------------------------------------------------------

struct HeaderGeometryInput {
    bool prominent = false;
    bool canGoBack = false;
    qreal titleHeight = 0; // the title block at the width it gets
    std::optional<QSizeF> center{};
    QSizeF actions{};  // empty: none
    QMargins insets{}; // system insets; the bottom one is ignored
};

struct HeaderGeometry {
    QSizeF size{};
    std::optional<QRectF> back{}; // a 48 button
    QRectF title{};
    std::optional<QRectF> center{};
    std::optional<QRectF> actions{};
    qreal titleWidth = 0;
};

// The title's width first (it sets the title's height), then the whole bar.
qreal headerTitleWidth(qreal width, const HeaderGeometryInput& input);
HeaderGeometry layoutHeader(qreal width, const HeaderGeometryInput& input,
                            Qt::LayoutDirection direction);
BoxDecoration headerBackground(bool prominent, const AppTheme& theme,
                               Qt::LayoutDirection direction);

struct BreadcrumbHeaderInput {
    bool prominent = false;
    QString title{};   // plain form
    QString heading{}; // prominent form
    std::optional<QString> subtitle{};
    QList<QWidget*> actions{};
    QWidget* center = nullptr;
    bool mathTitle = false;
    bool canGoBack = false;
    std::function<void()> onBack{};
};

// A page's header shows its back while the page's navigator has a page under it; the press
// asks the navigator to pop, which the page may refuse. The navigator is known only once the
// page is placed, so a page asks again when shown and builds its header anew on a change.
bool pageCanGoBack(const QWidget* page);
void setPageBack(BreadcrumbHeaderInput& input, QWidget* page);

class BreadcrumbHeader : public QWidget {
public:
    explicit BreadcrumbHeader(BreadcrumbHeaderInput input, QWidget* parent = nullptr);
    void setSystemInsets(QMargins insets);
    HeaderGeometry geometryFor(qreal width) const;
    QWidget* backButton() const { return m_back; }
    QWidget* titleView() const { return m_title; }
    // The page frame's upper limit for the bar.
    static constexpr int preferredHeight = 240;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    HeaderGeometryInput geometryInput() const;
    BreadcrumbHeaderInput m_input;
    QMargins m_insets{};
    QWidget* m_back = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_actions = nullptr;
};

// Puts `next` where `current` stands in `column` (at its top when there is none yet): keyboard
// focus inside the old header moves to the new one, which shows with its page; the old one
// hides at once and goes after the event. `current` becomes `next`.
void replaceHeaderIn(QBoxLayout& column, QWidget* current, QWidget* next);
template <class Header> void swapHeader(QBoxLayout& column, Header*& current, Header* next) {
    replaceHeaderIn(column, current, next);
    current = next;
}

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
