#pragma once
// The one scrolling page frame: an optional app bar over a scrolling column with the page
// margins, on the page colour, with the kit's scroll bars. Around the column: a header slot
// above it and a bottom slot under it (both full width, not scrolling), pull to refresh, and
// a hero: a band at the top of the column with a card pulled up over its lower edge, under an
// app bar that lies clear over the band and takes its ground and title once the band has
// scrolled away.

#include "ui/kit/app_bar.h"
#include "ui/widgets/pull_to_refresh.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {

// A frameless scroll area with the kit's scroll bars over `content`, which takes its width;
// for a scrolling part that is not a page (a sheet's list, a capped card). Pages use
// ScrollPage.
QScrollArea* kitScrollArea(QWidget* content, QWidget* parent = nullptr);
// Scrolls the area until `target` (inside its content) is in view, with `margin` round it
// where there is room, in either direction of the layout.
void revealInArea(QScrollArea* area, QWidget* target, int margin = 50);

struct ScrollPageHero {
    // Full width at the top of the column; its top leaves room for the app bar, and its last
    // `overlap` pixels lie under the card.
    QWidget* band = nullptr;
    // Inset by the page's side margins; null: none.
    QWidget* card = nullptr;
    int overlap = 0;
};

struct ScrollPageOptions {
    std::optional<AppBarOptions> appBar;
    // Around the column; with a hero, the top margin lies under the hero's card.
    QMargins margins{16, 8, 16, 24};
    // 0: the column takes the width; else it is centred and at most this wide.
    int maxWidth = 0;
    // false: the page leaves its ground to what lies under it (and a scroll step repaints all
    // that shows; with its own ground only the uncovered strip is painted).
    bool paintsPage = true;
    // A pull past the top runs it (once per pull); with `session`, the app configuration and
    // the session are checked again too, as every refresh of the app does.
    PullToRefresh::Refresh refresh;
    state::ProviderContainer* session = nullptr;
    // With a hero the app bar lies over the band; a page with a hero has no header slot.
    std::optional<ScrollPageHero> hero;

    // A page under an app bar with this title and the back button.
    static ScrollPageOptions titled(LiveText title);
};

class ScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit ScrollPage(ScrollPageOptions options = {}, QWidget* parent = nullptr);
    ~ScrollPage() override;

    // Null without one.
    AppBar* appBar() const { return m_appBar; }
    // Replaces the app bar (its actions changed); none: no bar.
    void setAppBar(std::optional<AppBarOptions> options);
    QScrollArea* scrollArea() const { return m_scroll; }
    // Null without a refresh.
    PullToRefresh* refresher() const { return m_refresh; }
    // The widget the column lies in; the caller's items go in column().
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }
    // Removes every item of the column; the widgets go once control is back (one of them may
    // hold the button being pressed), `keep` stays and is only taken out.
    void clearColumn(QWidget* keep = nullptr);

    // Above the scrolling part; null: none. A former header is deleted.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }
    // Under the scrolling part; null: none. A former bottom is deleted.
    void setBottom(QWidget* bottom);
    QWidget* bottom() const { return m_bottom; }

    // Replaces the hero's band and card (the former ones are deleted); the scroll position
    // stays.
    void setHero(ScrollPageHero hero);
    QWidget* heroBand() const;
    QWidget* heroCard() const;
    // The band has scrolled away under the bar, which shows its ground and title.
    bool isCollapsed() const { return m_collapsed; }
    // How many times the bar turned (for the performance checks).
    int collapseFlips() const { return m_flips; }

Q_SIGNALS:
    void collapsedChanged(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void syncCollapsed();
    void setCollapsed(bool collapsed);
    void placeOverlayBar();

    ScrollPageOptions m_options;
    AppBar* m_appBar = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QScrollArea* m_scroll = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_heroTop = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_bottom = nullptr;
    QVariantAnimation* m_groundTween = nullptr;
    bool m_collapsed = false;
    int m_flips = 0;
};

} // namespace orva::ui
