/*
 * Builds the catalogue entries for the quiz player by replacing its session controller with one
 * that yields a prepared state, an error or an endless load. Each entry starts from a common
 * three-question paper, adjusts its own copy of the state, and hands it to a setup whose override
 * creates the fixed controller. The show functions then open the player with a shared launch, and
 * one of them also lays the question grid over it. The state alone decides what the player shows,
 * so index, answers and corrections must fit the paper's question ids.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/widgets/question_navigator.h"
#include "ui/widgets/modal_sheet.h"

namespace orva::app {

namespace {

using features::quiz::QuizSessionState;

// A session that shows one fixed state (none: it keeps loading).
class FixedPlayerSession : public features::quiz::QuizSessionController {
public:
    // The launch goes to the base controller as usual; only build is replaced. When fails is true,
    // state is not looked at.
    FixedPlayerSession(models::QuizLaunch launch, std::optional<QuizSessionState> state,
                       bool fails = false)
        : QuizSessionController(std::move(launch))
        , m_state(std::move(state))
        , m_fails(fails) {}

protected:
    // Failure is checked first, then the missing state. The throw happens inside the coroutine, so
    // it reaches the awaiting side as a failed load.
    QCoro::Task<QuizSessionState> build(state::Ref&) override {
        if (m_fails)
            throw core::ApiException(core::ApiErrorCode::network);
        if (!m_state)
            co_await m_gate.future();
        // With a state present this returns at once. The default value only completes the path
        // after the gate, which this class does not resolve.
        co_return m_state.value_or(QuizSessionState{});
    }

private:
    std::optional<QuizSessionState> m_state;
    // A member, so the pending wait belongs to this session and is not shared with other entries.
    core::SharedPromise<void> m_gate;
    bool m_fails;
};

const models::QuizLaunch playerLaunch{models::QuizSource::quiz, 7, models::QuizModeArg::practice,
                                      std::nullopt};

// The payload argument brings extra fields for a question; the four options are then added under
// "items" and would replace an entry of that name. The default is an empty object rather than a
// null value because a key is set on it.
models::QuizQuestion playerQuestion(qint64 id, const char* type, const QString& stem,
                                    Json payload = Json::object()) {
    Json items = Json::array();
    const char* texts[] = {"تزداد", "تنقص", "تبقى ثابتة", "تنعدم"};
    const char* keys[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        items.push_back({{"key", keys[i]}, {"role", "option"}, {"text", texts[i]}});
    payload["items"] = items;
    models::QuizQuestion q;
    q.id = id;
    q.type = models::questionTypeFromWire(QString::fromLatin1(type));
    q.stem = stem;
    q.points = 2;
    q.payload = payload;
    return q;
}

// Gives the common starting point: 135 of 600 seconds used, so 465 remain, and question 1 answered
// with "c". Callers get their own copy and may change it freely.
QuizSessionState playerState(bool instant) {
    features::quiz::QuizPaper paper;
    paper.questions = {
        playerQuestion(1, "single_choice",
                       QStringLiteral("ماذا يحدث لسرعة جسم لا تؤثر عليه أي قوة؟")),
        playerQuestion(2, "multiple_choice", QStringLiteral("ما الذي يغيّر كمية حركة الجسم؟"),
                       {{"select_count_hint", 2}}),
        playerQuestion(3, "single_choice", QStringLiteral("ما وحدة القوة؟")),
    };
    paper.timeLimitSeconds = 600;
    QuizSessionState s = QuizSessionState::initial(paper, instant);
    s.elapsedSeconds = 135;
    s.answers.insert(1, models::ChoiceAnswer{{QStringLiteral("c")}});
    return s;
}

CatalogueSetup playerSetup(std::optional<QuizSessionState> state, bool fails = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [state, fails]() -> QList<state::Override> {
        // The factory builds a new controller whenever the provider asks for one, each with its
        // own copy of the state.
        return {features::quiz::quizSessionProvider.overrideWith(
            [state, fails](const models::QuizLaunch& launch) {
                return std::make_unique<FixedPlayerSession>(launch, state, fails);
            })};
    };
    return s;
}

void showPlayer(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::QuizPlayerScreen(g.context(), playerLaunch));
}

// The player with its question grid open over it.
void showNavigator(CatalogueGraph& g, QWidget& w) {
    auto* screen = new features::quiz::QuizPlayerScreen(g.context(), playerLaunch);
    fillWindow(w, screen);
    // Lets the player handle its queued events before the sheet is opened on top of it.
    settleEvents();
    // The 14 cells are made up for the grid and do not follow the three-question paper. The first
    // five show one other state each, and cells 5 to 13 stay unanswered.
    QList<features::quiz::QuestionCellState> cells(14,
                                                   features::quiz::QuestionCellState::unanswered);
    cells[0] = features::quiz::QuestionCellState::correct;
    cells[1] = features::quiz::QuestionCellState::wrong;
    cells[2] = features::quiz::QuestionCellState::partial;
    cells[3] = features::quiz::QuestionCellState::answered;
    cells[4] = features::quiz::QuestionCellState::started;
    ui::openSheet(&w, new features::quiz::QuestionNavigatorSheet(cells, 5, [](int) {}), true);
}

} // namespace

void addQuizPlayerScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("quiz-player");
    const QSize phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · loading"), phone,
                           playerSetup(std::nullopt), showPlayer};

    QuizSessionState answering = playerState(false);
    // Index counts from zero while ids start at one, so index 1 shows question 2. Its hint asks
    // for two choices and just one is given.
    answering.index = 1;
    answering.answers.insert(2, models::ChoiceAnswer{{QStringLiteral("a")}});
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · answering"), phone,
                           playerSetup(answering), showPlayer};

    // The answer, the verdict and the correction are all stored under id 3, the question at index
    // 2. The pupil chose "a" and the reveal names "b", so the verdict carries a score fraction of
    // 0.
    QuizSessionState verdict = playerState(true);
    verdict.index = 2;
    verdict.answers.insert(3, models::ChoiceAnswer{{QStringLiteral("a")}});
    models::QuestionVerdict v;
    v.questionId = 3;
    v.type = models::QuestionType::singleChoice;
    v.scoreFraction = 0;
    v.points = 2;
    v.answer = Json{{"selected", {"a"}}};
    models::QuestionReveal reveal;
    reveal.key = {{"correct", {"b"}}};
    reveal.explanation = QStringLiteral("وحدة القوة في النظام الدولي هي النيوتن.");
    v.reveal = reveal;
    verdict.corrections.insert(3, v);
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · verdict on the last question"),
                           phone, playerSetup(verdict), showPlayer};

    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · load error"), phone,
                           playerSetup(std::nullopt, true), showPlayer};
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · question navigator"), phone,
                           playerSetup(playerState(false)), showNavigator};

    // The automatic send gave up: the resend dialog opens over the expired paper.
    QuizSessionState resend = playerState(false);
    resend.index = 1;
    // Dereferencing is fine because playerState sets a limit; elapsed becomes 600, the whole
    // allowed time, in step with the expired flag.
    resend.elapsedSeconds = *resend.paper.timeLimitSeconds;
    resend.expired = true;
    resend.resendNeeded = true;
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · time up, sending failed"),
                           phone, playerSetup(resend), showPlayer};

    // Source and unavailable are changed on the paper inside the state. The launch passed to the
    // screen remains the shared quiz launch, so the daily case is told by the state alone.
    QuizSessionState done = playerState(false);
    done.paper.source = models::QuizSource::daily;
    done.paper.unavailable = features::quiz::QuizUnavailable::dailyDone;
    out << CatalogueScreen{sheet, QStringLiteral("QuizPlayerScreen · daily done"), phone,
                           playerSetup(done), showPlayer};
}

} // namespace orva::app
