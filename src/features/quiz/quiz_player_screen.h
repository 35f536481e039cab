#pragma once
// The full-screen page on which the pupil plays one quiz, daily challenge or mistakes set: it
// follows the session of its launch, shows the current question in its card between the top
// and bottom bars, guards leaving while a play-through is under way, and hands over to the
// result when the graded attempt arrives.

#include "core/async/lifetime.h"
#include "features/quiz/controllers/quiz_session_state.h"
#include "features/quiz/quiz_player_bar_state.h"
#include "features/quiz/widgets/quiz_top_bar.h"
#include "grading/unit_table.h"
#include "models/quiz_launch.h"
#include "models/quiz_settings.h"
#include "state/async_value.h"
#include "ui/navigation/page_navigator.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::quiz {

class QuestionView;
class QuizBottomBar;
class QuizSessionController;
class QuestionCard;

class QuizPlayerScreen : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    QuizPlayerScreen(ui::ScreenContext& context, models::QuizLaunch launch,
                     QWidget* parent = nullptr);
    ~QuizPlayerScreen() override;

    bool allowsPop() const override;
    void popRefused() override;

    const models::QuizLaunch& launch() const { return m_launch; }
    bool isLeaving() const { return m_leaving; }
    QuizTopBar* topBar() const { return m_topBar; }
    QuizBottomBar* bottomBar() const { return m_bottomBar; }
    QuestionCard* card() const { return m_card; }
    QuestionView* questionView() const { return m_view; }
    // What the body shows now: the loading view, the error, the unavailable view or the paper.
    QWidget* body() const { return m_body; }
    // The question views built so far (one per question shown).
    int viewsBuilt() const { return m_viewsBuilt; }

private:
    QuizSessionController* controller() const;
    void onSession(const state::AsyncValue<QuizSessionState>& value);
    void render();
    void setBody(QWidget* body, int kind);
    void showPaper(const QuizSessionState& state);
    void showQuestion(const QuizSessionState& state);
    void fillBottomBar(const QuizSessionState& state);
    void react(const std::optional<QuizSessionState>& previous,
               const std::optional<QuizSessionState>& next);

    void check(qint64 questionId);
    void finish(const QuizSessionState& state);
    void submitAndReport();
    void confirmExit(std::optional<QuizSessionState> state);
    void pop();
    void askResend();
    void onRefused(const core::ApiException& error);
    void leaveAfterFrame(std::function<void()> then);
    static void closeOverlays(QWidget* page);
    void showResult(const QuizSessionState& state);
    void announce(const QString& text);
    void chooseYear();

    ui::ScreenContext& m_context;
    models::QuizLaunch m_launch;
    state::AsyncValue<QuizSessionState> m_value;
    std::optional<QuizSessionState> m_last; // the state of the last change heard
    models::QuizSettings m_settings;
    grading::UnitTable m_units = grading::UnitTable::empty();
    bool m_leaving = false;

    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    int m_bodyKind = -1;
    QuizTopBar* m_topBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QuestionCard* m_card = nullptr;
    QuestionView* m_view = nullptr;
    std::optional<qint64> m_shownId;
    QuizBottomBar* m_bottomBar = nullptr;
    int m_viewsBuilt = 0;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
