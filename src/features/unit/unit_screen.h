#pragma once
// The unit hub: the unit's band with its cover, number and counts, then one card per kind of
// content with the pupil's progress and a way straight to the next item.

#include "core/async/lifetime.h"
#include "features/unit/unit_hub_model.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class PullToRefresh;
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
    int hubBuilds() const { return m_hubBuilds; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void unitChanged(const state::AsyncValue<models::UnitDetail>& value);
    void followContent(const models::UnitDetail& unit);
    void rebuild();
    void setContent(QWidget* content, Mode mode);
    QWidget* buildHubBody(const models::UnitDetail& unit);
    QWidget* buildSkeleton();
    QWidget* buildError(std::exception_ptr error);
    QWidget* buildSectionError(std::exception_ptr error);
    QList<QWidget*> buildCards(const models::UnitDetail& unit, const UnitHubModel& m);

    ui::ScreenContext& m_context;
    qint64 m_unitId;
    std::optional<QString> m_title, m_subtitle;
    state::AsyncValue<models::UnitDetail> m_unit;
    bool m_following = false;
    bool m_followingSummaries = false;

    OptList<models::LessonListItem> m_lessons;
    OptList<models::ExerciseListItem> m_exercises;
    OptList<models::QuizListItem> m_quizzes;
    OptList<models::SummaryListItem> m_summaries;
    state::AsyncValue<QList<models::ExperimentSummary>> m_experiments;
    providers::LessonProgressMap m_lessonOverlay;
    providers::ExerciseProgressMap m_exerciseOverlay;
    int m_reviewCount = 0;

    std::optional<UnitHubModel> m_model;
    Mode m_mode = Mode::skeleton;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    ui::PullToRefresh* m_refresh = nullptr;
    UnitHero* m_hero = nullptr;
    QList<HubSectionCard*> m_cards;
    QWidget* m_sectionError = nullptr;
    QWidget* m_summaryButton = nullptr;
    int m_scrollOffset = 0;
    int m_hubBuilds = 0;
    bool m_entered = false;
    bool m_rebuilding = false;

    core::Lifetime m_contentLifetime;
    core::Lifetime m_summariesLifetime;
    core::Lifetime m_tasks;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::unit
