#pragma once
// The units of one school year: the band with the year's title and progress, the card to the
// year's exam papers, then one card per unit; a slim header fades in once the band has
// scrolled away.

#include "core/async/lifetime.h"
#include "models/curriculum.h"
#include "providers/curriculum_providers.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace orva::ui {
struct ScreenContext;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class PullToRefresh;
} // namespace orva::ui

namespace orva::features::curriculum {

class CurriculumHeader;
class UnitsHero;
class YearExamsCard;
class UnitRowCard;

// Its child, inset 16 px at both sides.
class Padded : public QWidget {
    Q_OBJECT
public:
    explicit Padded(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
};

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
    CurriculumHeader* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ui::PullToRefresh* refresher() const { return m_refresh; }
    ui::AsyncValueViewBase* content() const;
    UnitList* list() const;
    bool isCollapsed() const { return m_collapsed; }
    // How many times the unit list was built, and the header told of a flip (for the
    // performance checks).
    int listBuilds() const { return m_listBuilds; }
    int headerFlips() const { return m_headerFlips; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void followYear(std::optional<qint64> streamId);
    void yearChanged(const state::AsyncValue<models::YearDetail>& value);
    void renderHero();
    QWidget* buildData(const models::YearDetail& detail);
    bool severalStreams(const models::YearDetail& detail) const;
    void openUnit(const models::UnitSummary& unit);
    void syncCollapsed();
    void setCollapsed(bool collapsed);
    void placeHeader();

    ui::ScreenContext& m_context;
    qint64 m_yearId;
    std::optional<QString> m_title;
    std::optional<std::optional<qint64>> m_stream; // none until the pupil was read
    providers::YearKey m_key;
    state::AsyncValue<models::YearDetail> m_year;
    std::optional<QList<models::SchoolYear>> m_years;

    QScrollArea* m_scroll;
    ui::PullToRefresh* m_refresh;
    QWidget* m_top;
    UnitsHero* m_hero;
    YearExamsCard* m_exams;
    ui::AsyncValueView<models::YearDetail>* m_async;
    CurriculumHeader* m_header;
    QGraphicsOpacityEffect* m_headerFade;
    QVariantAnimation* m_headerTween;
    bool m_collapsed = false;
    int m_listBuilds = 0;
    int m_headerFlips = 0;

    core::Lifetime m_yearsLifetime;
    core::Lifetime m_yearLifetime;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::curriculum
