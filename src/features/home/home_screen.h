#pragma once
// The first tab of the signed-in pupil: a fixed header over one list that can always be
// pulled to refresh: the hero with the date, greeting, goal line, news and a load error, the
// school-year section lying over the hero's lower edge, the lesson to continue, the feature
// tiles, the planner card and the credits card. Everything comes from the provider graph.
// The page is the kit's ScrollPage: the header in its header slot, the hero as its band and
// the school-year section as the card pulled up over the band's last 40 pixels (a sibling
// stacked over it, since a widget takes input only inside its own rectangle).

#include "core/async/lifetime.h"
#include "features/home/home_view.h"
#include "ui/cards/news_ticker.h"
#include "ui/navigation/app_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class PullToRefresh;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::home {

class ContinueLearningCard;
class DailyChallengeCard;
class HomeActionCard;
class HomeFeatureGrid;
class HomeHeader;
class HomeHero;
class HomeInlineError;
class HomeTodayLine;
class HomeYearsSection;
class PlannerCard;

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~HomeScreen() override;

    // The pull: reloads home, unread count, years (and the library with a year) and the
    // subjects; ends when all have settled, never failing.
    QCoro::Task<void> refresh();
    // Opens the notifications sheet; the unread count is read again once it closes.
    void openNotifications();

    // The school-year section lies this far over the hero's lower edge.
    static constexpr int overlap = 40;

    const HomeView& view() const { return m_view; }
    HomeHeader* header() const { return m_header; }
    ui::ScrollPage* page() const { return m_page; }
    QScrollArea* scrollArea() const;
    ui::PullToRefresh* refresher() const;
    HomeHero* hero() const { return m_hero; }
    // Holds the hero and, over its lower edge, the school-year section.
    QWidget* top() const;
    HomeYearsSection* yearsSection() const { return m_years; }
    // Null when absent.
    HomeTodayLine* todayLine() const { return m_today; }
    QWidget* todayPlaceholder() const { return m_todaySkeleton; }
    ui::NewsTicker* ticker() const { return m_ticker; }
    HomeInlineError* inlineError() const { return m_error; }
    ContinueLearningCard* continueCard() const { return m_continue; }
    HomeFeatureGrid* grid() const { return m_grid; }
    DailyChallengeCard* dailyTile() const { return m_daily; }
    PlannerCard* plannerCard() const { return m_planner; }
    HomeActionCard* creditsCard() const { return m_credits; }

private:
    void render();
    void renderHero();
    QWidget* heroTodayLine();
    void addHeroTicker(QVBoxLayout* column);
    void addHeroError(QVBoxLayout* column);
    void renderItems();
    void open(ui::AppPage page);
    void openDaily();

    ui::ScreenContext& m_context;
    HomeView m_view;
    HomeHeader* m_header;
    ui::ScrollPage* m_page;
    HomeHero* m_hero;
    QWidget* m_heroColumn;
    HomeYearsSection* m_years;
    HomeTodayLine* m_today = nullptr;
    QWidget* m_dailyBar = nullptr; // kept across rebuilds while the home data loads
    QWidget* m_todaySkeleton = nullptr;
    ui::NewsTicker* m_ticker = nullptr;
    QList<ui::NewsTickerItem> m_tickerItems;
    HomeInlineError* m_error = nullptr;
    ContinueLearningCard* m_continue = nullptr;
    HomeFeatureGrid* m_grid = nullptr;
    DailyChallengeCard* m_daily = nullptr;
    PlannerCard* m_planner = nullptr;
    HomeActionCard* m_credits = nullptr;
    QList<QWidget*> m_built; // the items after the first, in order
    core::Lifetime m_lifetime;
};

} // namespace orva::features::home
