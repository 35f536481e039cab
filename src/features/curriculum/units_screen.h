#pragma once
// The units of one school year: the band with the year's title and progress, the card to the
// year's exam papers, then one card per unit; the app bar takes the year's title once the band
// has scrolled away.

#include "core/async/lifetime.h"
#include "models/curriculum.h"
#include "providers/curriculum_providers.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace orva::ui {
struct ScreenContext;
class AppBar;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class PullToRefresh;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::curriculum {

class UnitsHero;
class YearExamsCard;
class UnitRowCard;
struct UnitsPage;

// One card per unit, 12 px apart, entering one after another.
class UnitList : public QWidget {
    Q_OBJECT
public:
    UnitList(ui::ScreenContext& context, const QList<models::UnitSummary>& units,
             std::function<void(const models::UnitSummary&)> onOpen, QWidget* parent = nullptr);
    const QList<UnitRowCard*>& cards() const { return m_cards; }

private:
    QList<UnitRowCard*> m_cards;
};

// Four card-sized placeholders while the year loads.
class UnitsSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit UnitsSkeleton(QWidget* parent = nullptr);
};

class UnitsScreen : public QWidget {
    Q_OBJECT
public:
    // `title`: the year's title as the caller knows it; none or empty: the year's own name.
    UnitsScreen(ui::ScreenContext& context, qint64 yearId, std::optional<QString> title,
                QWidget* parent = nullptr);
    ~UnitsScreen() override;

    qint64 yearId() const { return m_yearId; }
    void setTitle(std::optional<QString> title);
    // Reloads the year; errors show in the list's place.
    QCoro::Task<void> refresh();

    UnitsHero* hero() const { return m_hero; }
    YearExamsCard* examsCard() const { return m_exams; }
    ui::ScrollPage* page() const { return m_page; }
    // The app bar over the band; it takes the year's title once the band has scrolled away.
    ui::AppBar* header() const;
    QScrollArea* scrollArea() const;
    ui::PullToRefresh* refresher() const;
    ui::AsyncValueViewBase* content() const;
    UnitList* list() const;
    bool isCollapsed() const;
    // How many times the unit list was built, and the bar turned (for the performance
    // checks).
    int listBuilds() const { return m_listBuilds; }
    int headerFlips() const;

private:
    void pageChanged(const UnitsPage& page);
    void renderHero();
    QWidget* buildData(const models::YearDetail& detail);
    bool severalStreams(const models::YearDetail& detail) const;
    void openUnit(const models::UnitSummary& unit);

    ui::ScreenContext& m_context;
    qint64 m_yearId;
    std::optional<QString> m_title;
    providers::YearKey m_key;
    state::AsyncValue<models::YearDetail> m_year;
    std::optional<QList<models::SchoolYear>> m_years;
    bool m_shown = false;

    ui::ScrollPage* m_page;
    UnitsHero* m_hero;
    YearExamsCard* m_exams;
    ui::AsyncValueView<models::YearDetail>* m_async;
    QString m_barTitle;
    int m_listBuilds = 0;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::curriculum
