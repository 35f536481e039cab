#pragma once
// The page on which the pupil reviews flashcards, one card at a time: the question, the answer,
// then a grade of four; its empty states and the end of the run. Only the app configuration's
// flashcards switch lets it start.

#include "core/async/lifetime.h"
#include "features/reviews/controllers/flashcard_session.h"

#include <QWidget>

#include <exception>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppBar;
class FadeThroughSwitcher;
} // namespace orva::ui

namespace orva::features::reviews {

class CardCounter;
class SessionView;

class FlashcardsScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, disabled, error, emptyDue, emptyAll, end, card };

    // No unit: every unit of the pupil's year. `title`: the unit's, shown under the page's.
    FlashcardsScreen(ui::ScreenContext& context, std::optional<qint64> unitId,
                     std::optional<QString> title, QWidget* parent = nullptr);
    // Leaving the page: a run left after some grades makes the hub's counts stale.
    ~FlashcardsScreen() override;

    ui::AppBar* appBar() const { return m_appBar; }
    CardCounter* counter() const { return m_counter; }
    std::optional<Body> body() const { return m_body; }
    QWidget* bodyView() const;
    // Null unless a card shows.
    SessionView* sessionView() const { return m_session; }
    const providers::FlashcardsKey& key() const { return m_key; }

private:
    void flagChanged(std::optional<bool> flag);
    void followSession();
    void render(const FlashcardSessionState& state);
    void setBody(Body body, QWidget* view);
    void grade(FlashcardGrade grade);
    void reviewAll();
    void onPopped();
    int toolbarHeight(int width) const;

    ui::ScreenContext& m_context;
    std::optional<QString> m_title;
    providers::FlashcardsKey m_key;
    std::optional<bool> m_flag;
    ui::AppBar* m_appBar;
    CardCounter* m_counter;
    ui::FadeThroughSwitcher* m_switcher;
    std::optional<Body> m_body;
    SessionView* m_session = nullptr;
    std::exception_ptr m_failure;
    std::exception_ptr m_shownError;
    state::NotifierHandle<FlashcardSessionController> m_controller;
    core::Lifetime m_sessionLifetime;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::reviews
