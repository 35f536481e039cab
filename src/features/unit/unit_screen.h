#pragma once
// The unit hub: the unit's band with its cover, number and counts, then one card per kind of
// content with the pupil's progress and a way straight to the next item. It follows one value,
// the unit's hub; a change builds again only the cards it touches, and texts follow the
// language without a rebuild.

#include "core/async/lifetime.h"
#include "features/unit/unit_hub_provider.h"
#include "features/unit/unit_hub_views.h"
#include "features/unit/unit_sections.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class PullToRefresh;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::unit {

class HubSectionCard;
class UnitHero;

class UnitScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { skeleton, hub, error };

    // `title`: the unit as the opener names it; `subtitle`: the unit's title.
    UnitScreen(ui::ScreenContext& context, qint64 unitId, std::optional<QString> title,
               std::optional<QString> subtitle, QWidget* parent = nullptr);
    ~UnitScreen() override;

    // Invalidates the unit's lists and reloads the unit; done once the unit is back.
    QCoro::Task<void> refresh();

    qint64 unitId() const { return m_unitId; }
    Mode mode() const { return m_mode; }
    QString screenTitle() const;
    const std::optional<UnitHubModel>& model() const { return m_model; }
    UnitHero* hero() const { return m_hero; }
    const QList<HubSectionCard*>& cards() const { return m_cards; }
    // The simulations error card, when shown.
    QWidget* sectionError() const { return m_sectionError; }
    QWidget* summaryButton() const { return m_summaryButton; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ui::PullToRefresh* refresher() const { return m_refresh; }
    QWidget* content() const { return m_content; }
    // How often the whole column of cards was built, and how many cards were built in all
    // (a change rebuilds only the cards it touches).
    int hubBuilds() const { return m_hubBuilds; }
    int cardBuilds() const { return m_cardBuilds; }

    // One entry of the column under the band: what it shows, compared to build only what
    // changed.
    struct Item {
        QString id; // "progress", "lessons", "simulations-error", "empty"…
        std::optional<HubSectionCardInput> card;
        QList<qint64> figures;
        std::exception_ptr error;
        QWidget* widget = nullptr;
        bool sameAs(const Item& other) const;
    };

protected:
    bool event(QEvent* event) override;

private:
    void hubChanged(const UnitHub& hub);
    void showHub(const models::UnitDetail& unit);
    void clearHub();
    void setContent(QWidget* content, Mode mode);
    void buildPage(const models::UnitDetail& unit, QList<Item> items);
    void updateColumn(QList<Item> items);
    // Builds the first `now` items; the rest wait for finishColumn.
    QWidget* buildColumn(QList<Item>& items, bool stagger, qsizetype now);
    // Builds the items left for after the first frame, below the first ones.
    void finishColumn();
    QWidget* buildItem(const Item& item);
    UnitHero* buildHero(const models::UnitDetail& unit);
    QList<QWidget*> buildBarActions(const models::UnitDetail& unit);
    QWidget* buildSkeleton();
    QWidget* buildError(std::exception_ptr error);
    QWidget* buildSectionError(std::exception_ptr error);
    void noteCards();

    QList<Item> planItems(const UnitHubModel& m);
    HubSectionCardInput sectionCard(UnitSection section, const char* icon, const char* detail,
                                    ui::LiveText count);
    std::optional<Item> lessonsItem(const UnitHubModel& m);
    std::optional<Item> exercisesItem(const UnitHubModel& m);
    std::optional<Item> quizzesItem(const UnitHubModel& m);
    std::optional<Item> simulationsItem(const UnitHubModel& m);
    std::optional<QString> unitTitle() const;

    ui::ScreenContext& m_context;
    qint64 m_unitId;
    std::optional<QString> m_title, m_subtitle;
    UnitHub m_hub;

    std::optional<UnitHubModel> m_model;
    // What the band shows; a change builds the band again, the cards stay.
    QStringList m_heroLook;
    QList<Item> m_items;
    Mode m_mode = Mode::skeleton;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    ui::ScrollPage* m_page = nullptr;
    QScrollArea* m_scroll = nullptr;
    ui::PullToRefresh* m_refresh = nullptr;
    UnitHero* m_hero = nullptr;
    QWidget* m_column = nullptr;
    QList<HubSectionCard*> m_cards;
    QWidget* m_sectionError = nullptr;
    QWidget* m_summaryButton = nullptr;
    int m_hubBuilds = 0;
    int m_cardBuilds = 0;
    bool m_entered = false;
    // The items finishColumn builds enter as the first ones did.
    bool m_staggerRest = false;

    core::Lifetime m_tasks;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::unit
