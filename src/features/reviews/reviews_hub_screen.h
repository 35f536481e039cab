#pragma once
// The revision page of one school year: what to practise today, the year's summaries and mind
// maps as tiles, and the flashcard decks of its units. It only shows and opens; every count
// comes from the service's review hub.

#include "core/async/lifetime.h"
#include "features/reviews/reviews_hub_model.h"
#include "ui/navigation/app_page.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppBar;
class FadeThroughSwitcher;
class ScrollPage;
class SessionRefreshIndicator;
} // namespace orva::ui

namespace orva::features::reviews {

class ReviewsHubScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, error, content };

    // No year: the pupil's own.
    ReviewsHubScreen(ui::ScreenContext& context, std::optional<qint64> schoolYearId,
                     QWidget* parent = nullptr);
    ~ReviewsHubScreen() override;

    ui::AppBar* appBar() const { return m_appBar; }
    std::optional<Body> body() const { return m_body; }
    // Null unless the hub shows.
    ui::ScrollPage* page() const { return m_page; }
    ui::SessionRefreshIndicator* refresher() const { return m_refresh; }
    int contentBuilds() const { return m_builds; }

private:
    void render(const ReviewsHubView& view);
    void fillContent();
    QList<QWidget*> sections();
    QWidget* todayCard();
    QWidget* nothingYetCard();
    QWidget* tileRow(const QList<models::SummaryListItem>& items);
    QWidget* decksCard();
    QCoro::Task<void> refresh();
    void open(ui::AppPage page);
    void openItem(const models::SummaryListItem& item);

    ui::ScreenContext& m_context;
    std::optional<qint64> m_opened;
    ReviewsHubView m_view;
    ui::AppBar* m_appBar;
    ui::FadeThroughSwitcher* m_switcher;
    std::optional<Body> m_body;
    ui::ScrollPage* m_page = nullptr;
    ui::SessionRefreshIndicator* m_refresh = nullptr;
    QWidget* m_content = nullptr;
    bool m_opening = false;
    int m_builds = 0;
    core::Lifetime m_lifetime;
};

// The hub's loading placeholder, which does not scroll.
QWidget* makeHubSkeleton(const QWidget* context);

} // namespace orva::features::reviews
