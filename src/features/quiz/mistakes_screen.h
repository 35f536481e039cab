#pragma once
// The way into mistakes practice: previews the questions the pupil got wrong and has not yet
// put right, narrows them to one unit of the pupil's year, and starts a practice play-through
// of them; when the player closes the mistakes are fetched again.

#include "core/async/lifetime.h"
#include "features/quiz/widgets/quiz_start_frame.h"
#include "models/curriculum.h"
#include "models/practice_set.h"
#include "state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace orva::ui {
class CategoryChips;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

// The preview line of a question: its plain reading (math as source, gaps as "…") up to the
// first line break.
QString mistakePreviewLine(const QString& stem);
// The instruction hint, then " • " and the quiz title when the question has an origin.
QString mistakeSubline(const models::QuizQuestion& question);
// The units of `yearUnits` (in their order) that hold at least one question of `set`.
QList<models::UnitSummary> unitsWithMistakes(const models::MistakesSet& set,
                                             const QList<models::UnitSummary>& yearUnits);

class MistakesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MistakesScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~MistakesScreen() override;

    std::optional<qint64> unitId() const { return m_unitId; }
    bool isBusy() const { return m_frame.isBusy(); }
    ui::ScrollPage* page() const { return m_frame.page(); }
    // Null while there is no chip row.
    ui::CategoryChips* chips() const { return m_chips; }
    ui::StickyCta* startBar() const { return m_frame.startBar(); }
    // The heading of the loaded list; null otherwise.
    ui::KitText* heading() const;
    int previewCount() const { return m_previews; }

    void selectChip(int index);
    void start();

private:
    void followSet();
    void renderChips();
    std::optional<ui::LiveText> startLabel() const;
    QWidget* buildSet(const models::MistakesSet& set);

    ui::ScreenContext& m_context;
    std::optional<qint64> m_unitId;
    state::AsyncValue<models::MistakesSet> m_set;
    QList<models::UnitSummary> m_units;

    QuizStartFrame m_frame;
    ui::AsyncValueView<models::MistakesSet>* m_async;
    ui::CategoryChips* m_chips = nullptr; // removed only through the page
    QPointer<QWidget> m_heading;
    int m_previews = 0;

    core::Lifetime m_setLifetime;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
