#pragma once
// The kit's app bar, in the theme's app-bar look: a centred title (a live text, or a view of
// the caller's), the back button while the nearest page can go back (or a leading widget of
// the caller's, or nothing), and actions at the end edge. 56 high, or as high as a long title
// needs, below the window's top inset.

#include "ui/widgets/live_change.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace orva::ui {

class IconButton;
class KitText;

enum class AppBarLeading { back, none };

struct AppBarOptions {
    LiveText title;
    QWidget* titleView = nullptr; // instead of `title`; the bar takes it over
    AppBarLeading leading = AppBarLeading::back;
    QWidget* leadingView = nullptr; // instead of the back button
    // Instead of the nearest page's: whether the back button shows, and what it does.
    std::function<bool()> canGoBack;
    std::function<void()> onBack;
    QList<QWidget*> actions; // at the end edge, in reading order
    bool wholeTitle = false; // a long title wraps, and the bar grows to show all of it
    // The bar lies clear over a ground of the page's own (a band, a brand header): its ground,
    // its hairline and its title show only as far as setGroundShown says.
    bool overGround = false;
    // The back button sits on a round plate of the surface colour (over a picture).
    bool backOnPlate = false;
    // A hairline along the lower edge (with the ground).
    bool hairline = false;
    // The toolbar's height at a width, measured by a page for a title view of its own; none:
    // as the title needs.
    std::function<int(int width)> toolbarHeight;
};

struct AppBarLayoutInput {
    int width = 0;
    int toolbarHeight = 56;
    int topInset = 0;
    QSize leading; // empty: none
    QList<QSize> actions;
    // The end-most action is a text button: it keeps the page's inset from the edge, where an
    // icon button's own room already makes that inset.
    bool textActionAtEnd = false;
    int titleWidth = 0; // the title's natural width
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

struct AppBarGeometry {
    int height = 0; // the top inset included
    QRect toolbar, leading, title;
    QList<QRect> actions;
};

// Lays out from the start edge, then mirrors for right to left. The title is centred on the
// bar when it fits between the sides, else it takes the room between leading and actions.
AppBarGeometry layoutAppBar(const AppBarLayoutInput& input);

class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int toolbarHeight = 56;

    explicit AppBar(AppBarOptions options = {}, QWidget* parent = nullptr);

    void setTitle(LiveText title);
    // Replaces the caller's title view (the former one is deleted).
    void setTitleView(QWidget* view);
    // The live title; null when the caller gave a view of its own.
    KitText* titleText() const { return m_titleText; }
    QWidget* titleView() const { return m_title; }
    // Null with a leading view of the caller's or none.
    IconButton* backButton() const { return m_back; }
    QWidget* leadingView() const { return m_leading; }
    const QList<QWidget*>& actions() const { return m_options.actions; }
    // Asks again whether the back button shows (after the page's own state changed).
    void refreshBack();
    // Over a ground of the page's own: 0 shows the bar clear (no title), 1 its whole ground.
    void setGroundShown(qreal shown);
    qreal groundShown() const { return m_groundShown; }

    AppBarGeometry geometryAt(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void fadeTitle();
    void goBack();
    int toolbarHeightAt(int width) const;

    AppBarOptions m_options;
    QWidget* m_title = nullptr;
    KitText* m_titleText = nullptr;
    QWidget* m_leading = nullptr;
    IconButton* m_back = nullptr;
    qreal m_groundShown = 1;
};

} // namespace orva::ui
