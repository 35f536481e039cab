// An exercise's page as a pupil meets it: the solution's steps paired with the questions (by
// the numbers in their titles, else by position), the confirmation before the first look, steps
// opened under their questions or the whole solution behind the bottom bar, a missing or failed
// solution, and the pupil's verdict with its failures and the page closing under it.
#include "../shell/study_graph.h"

#include "features/exercises/exercise_screen.h"
#include "features/exercises/solution_steps.h"
#include "features/exercises/widgets/exercise_page_parts.h"
#include "features/exercises/widgets/solution_parts.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/exercise_providers.h"
#include "providers/exercise_status_overlay.h"
#include "ui/blocks/block_views.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/snack_bar_host.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exercises {
namespace {

using l10n::Tr;
using models::ContentBlock;
using models::ExampleBlock;
using models::ExerciseStatus;

// An empty text leaves the example without inner blocks, which is enough where titles alone are
// compared. The text is dereferenced, so it must not be null.
ContentBlock example(const char* title, const char* text = "") {
    ExampleBlock e{QString::fromUtf8(title), {}};
    if (*text)
        e.blocks << ContentBlock(models::ParagraphBlock{QString::fromUtf8(text)});
    return e;
}

ContentBlock paragraph(const char* text) {
    return models::ParagraphBlock{QString::fromUtf8(text)};
}

// --- Pairing steps with questions -----------------------------------------------------------

TEST(QuestionNumberIn, ReadsTheFirstRunOfDigitsInAnyOfTheThreeScripts) {
    // 9999 and 10000 sit on either side of the limit. The twenty nines do not fit in 64 bits, so
    // the reader has to give up on them rather than wrap round to some smaller number.
    const struct {
        const char16_t* text;
        std::optional<int> number;
    } cases[] = {
        {u"Question 12 b", 12},
        {u"السؤال \u0663", 3},   // Arabic-Indic
        {u"\u06F4\u06F5)", 45},  // Extended Arabic-Indic
        {u"1\u0662\u06F3", 123}, // mixed within one run
        {u"step 2 of 3", 2},     // the first run only
        {u"0007", 7},
        {u"9999", 9999},
        {u"10000", std::nullopt}, // above 9999
        {u"99999999999999999999", std::nullopt},
        {u"no number", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(questionNumberIn(QString::fromUtf16(c.text)), c.number)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(MatchSolutionSteps, PairsByTitleNumbersElseByPositionElseNotAtAll) {
    // A nullopt in titles means that no pairing is possible. Numbers are used when they name each
    // question once: Q2, Q1, Q3 become Q1, Q2, Q3. With 1, 1, 2 for three questions nothing names
    // question 3, so the blocks keep their own order. Position in turn needs as many examples as
    // questions.
    const struct {
        const char* name;
        qsizetype questions;
        QList<ContentBlock> blocks;
        std::optional<QStringList> titles; // of the steps, in question order
    } cases[] = {
        {"numbers in another order",
         3,
         {example("Q2"), example("Q1"), example("Q3")},
         QStringList{"Q1", "Q2", "Q3"}},
        {"Arabic-Indic and Extended digits",
         2,
         {example("السؤال \u0662"), example("السؤال \u06F1")},
         QStringList{"السؤال \u06F1", "السؤال \u0662"}},
        {"unknown blocks aside",
         2,
         {ContentBlock(models::UnknownBlock{}), example("2"), ContentBlock(models::UnknownBlock{}),
          example("1")},
         QStringList{"1", "2"}},
        {"a duplicate number: by position",
         3,
         {example("1"), example("1"), example("2")},
         QStringList{"1", "1", "2"}},
        {"a missing number: by position",
         2,
         {example("first"), example("2")},
         QStringList{"first", "2"}},
        {"a number past the questions: by position",
         2,
         {example("4"), example("1")},
         QStringList{"4", "1"}},
        {"a number above 9999 is none: by position",
         2,
         {example("10002"), example("1")},
         QStringList{"10002", "1"}},
        {"fewer examples than questions", 3, {example("1"), example("2")}, std::nullopt},
        {"more examples than questions", 1, {example("1"), example("2")}, std::nullopt},
        {"another kind of block", 2, {example("1"), paragraph("2")}, std::nullopt},
        {"no questions", 0, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto steps = matchSolutionSteps(c.questions, c.blocks);
        std::optional<QStringList> titles;
        if (steps) {
            // Makes an empty list first, so that a result without steps would still differ from no
            // result at all.
            titles.emplace();
            for (const ExampleBlock& s : *steps)
                titles->append(s.title);
        }
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

// Works up from the last choice to the first: the unit's title is used while both lesson titles
// are blank, lessonTitle then wins over the unit, and the title inside the lesson reference wins
// over both. Blankness is judged without the spaces, but the title is returned with them.
TEST(ExerciseParentTitle, TakesTheFirstTitleThatIsNotBlankAsStored) {
    models::ExerciseDetail e;
    EXPECT_EQ(exerciseParentTitle(e), std::nullopt);
    e.unit = models::UnitRef{3, QStringLiteral("Electricity")};
    e.lessonTitle = QStringLiteral("  ");
    e.lesson = models::LessonRef{5, 3, QString()};
    EXPECT_EQ(exerciseParentTitle(e), QStringLiteral("Electricity"));
    e.lessonTitle = QStringLiteral(" Ohm's law ");
    EXPECT_EQ(exerciseParentTitle(e), QStringLiteral(" Ohm's law "));
    e.lesson->title = QStringLiteral("RC circuits");
    EXPECT_EQ(exerciseParentTitle(e), QStringLiteral("RC circuits"));
}

// --- The screen -----------------------------------------------------------------------------

// Answers as the fake does, each held back while its gate is set.
struct ExerciseApi : test::auth::HeldBackPhysicsApi {
    // An empty gate lets the answer through at once. A gate acts on calls made after it is set, so
    // set it before the press that sends the request.
    std::optional<core::SharedPromise<void>> solutionGate, statusGate;
    QCoro::Task<models::ExerciseSolution> exerciseSolution(qint64 id) override {
        // The gate is copied and the fake's call started before any waiting. A QCoro task runs at
        // once up to its first suspension, so the request is already counted while its answer is
        // held, and changing solutionGate later does not affect it.
        const auto gate = solutionGate;
        auto answer = FakePhysicsApi::exerciseSolution(id);
        if (gate)
            co_await gate->future();
        // A failure set in the fake is thrown here, after the gate, so errors can be held back
        // just as answers can.
        co_return co_await std::move(answer);
    }
    QCoro::Task<models::ExerciseProgress> setExerciseStatus(qint64 id,
                                                            ExerciseStatus status) override {
        // Same order as above: the verdict counts as sent when it is pressed, and its outcome
        // waits for the gate.
        const auto gate = statusGate;
        auto answer = FakePhysicsApi::setExerciseStatus(id, status);
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
};

// Qt takes a plain function as its accessibility update handler, which cannot capture the fixture.
// This pointer leads to the current test's list and is null between tests.
QStringList* g_alerts = nullptr;
void recordAlerts(QAccessibleEvent* e) {
    // Other accessibility events and alerts from other objects are left out, so the list holds
    // just what the live region said. The text is read during the event, before a later message
    // can replace it.
    if (g_alerts && e->type() == QAccessible::Alert)
        if (auto* region = qobject_cast<ui::LiveRegion*>(e->object()))
            g_alerts->append(region->text());
}

constexpr qint64 kId = 9;

// viewed is true by default, so a reveal opens without the confirmation unless a test asks for it.
// With 0 questions the page has no question cards and uses the bottom bar.
models::ExerciseDetail exerciseWith(int questions, bool viewed = true, bool hasSolution = true) {
    models::ExerciseDetail e;
    e.id = kId;
    e.number = 4;
    e.title = QStringLiteral("Charging a capacitor");
    e.hasSolution = hasSolution;
    e.lesson = models::LessonRef{5, 3, QStringLiteral("RC circuits")};
    e.progress.exerciseId = kId;
    e.progress.solutionViewed = viewed;
    e.statement = {paragraph("A capacitor of 10 µF is charged through 1 kΩ.")};
    // Questions are numbered from 1 while cards are indexed from 0, so card(0) belongs to Question
    // 1.
    for (int i = 1; i <= questions; ++i)
        e.questions << QStringLiteral("Question %1").arg(i);
    return e;
}

models::ExerciseSolution solutionOf(QList<ContentBlock> blocks) {
    models::ExerciseSolution s;
    s.blocks = std::move(blocks);
    return s;
}

// The first paragraph of the first block list under `root` (an example's own first one).
QString firstText(QWidget* root) {
    if (!root)
        return {};
    // findChildren returns descendants and not root itself, so pass the widget that contains the
    // list.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        auto* list = dynamic_cast<ui::BlockList*>(w);
        if (!list || list->pieces().isEmpty())
            continue;
        const ContentBlock* block = list->pieces()[0].block;
        // Steps the block down into an example's content, so the same helper reads a step under
        // its question and a whole solution made of examples.
        if (const auto* e = std::get_if<ExampleBlock>(block); e && !e->blocks.isEmpty())
            block = &e->blocks.first();
        const auto* p = std::get_if<models::ParagraphBlock>(block);
        // The search ends at the first list that has pieces. If that list begins with something
        // other than a paragraph the result is empty, and later lists are not tried.
        return p ? p->text : QString();
    }
    return {};
}

// Runs the real screen on a provider container whose store, clock, service and sign-in are fakes.
// The container and context are declared before the window, so they outlive it and any screen
// still inside it.
struct ExerciseScreenTest : ::testing::Test {
    test::auth::AuthFixture base;
    std::shared_ptr<ExerciseApi> api = std::make_shared<ExerciseApi>();
    core::ManualPostFrameScheduler frames;
    test::study::RecordingHaptics haptics;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    QWidget window;
    // Owned by the window once open() has added it. A test that opens several pages deletes the
    // old one and sets this to null first; deleting null at the end is harmless.
    ExerciseScreen* screen = nullptr;
    QStringList alerts;

    ExerciseScreenTest() {
        ui::AppMotion::setPlatformReduced(true);
        // Set before the handler is installed, so the first alert already has a list to go to.
        g_alerts = &alerts;
        QAccessible::installUpdateHandler(recordAlerts);
        const models::AppUser user = test::study::studyPupil(1);
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(base.store),
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(base.google)),
            providers::secureStoreProvider.overrideWithValue(base.secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(models::AppConfigData{})),
            providers::authProvider.overrideWith(
                [user] { return std::make_unique<test::study::SignedInAuthNotifier>(user); }),
        });
        context = std::make_unique<ui::ScreenContext>(*container, frames);
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(0, 0, 0, 0);
        window.resize(420, 900);
        window.show();
    }
    // The screen goes first, while the container, context and alert list it may still reach are
    // alive. The handler and the reduced-motion setting belong to the whole process and are put
    // back for the next test.
    ~ExerciseScreenTest() override {
        delete screen;
        QAccessible::installUpdateHandler(nullptr);
        g_alerts = nullptr;
        ui::AppMotion::setPlatformReduced(false);
    }

    // Delete the previous screen before calling this again. The invalidation makes the new page
    // fetch the exercise just set instead of one kept from the last page. Without a solution
    // argument, whatever the fake already holds for that request stays.
    void open(const models::ExerciseDetail& exercise,
              std::optional<models::ExerciseSolution> solution = std::nullopt) {
        container->invalidate(providers::exerciseProvider); // kept a while after a page
        api->answer(QStringLiteral("exercise"), exercise);
        if (solution)
            api->answer(QStringLiteral("exerciseSolution"), *solution);
        screen = new ExerciseScreen(*context, kId);
        window.layout()->addWidget(screen);
        settle();
    }
    // Delivered events can start timers and due timers can post events, so the two are run in
    // turn. The fixed count ends the loop even if something keeps posting. A call held by a gate
    // is still pending afterwards.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            base.clock.flush();
        }
    }
    // The bracket ends the name, so counting "exercise" does not also count "exerciseSolution".
    int calls(const char* op) const {
        return int(api->calls.filter(QString::fromLatin1(op) + u'(').size());
    }
    // An index out of range gives null, which reveal() checks before using the card.
    QuestionCard* card(int i) const { return screen->questionCards().value(i); }
    // Sends real mouse events, so a disabled button ignores the press as it would for a pupil. The
    // button may be deleted by what the press sets off, so it is not touched afterwards.
    void press(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    // The same button opens and hides a step, so a second call on an open question closes it.
    // Where the confirmation is due, this returns with the dialog open.
    void reveal(int i) {
        ASSERT_NE(card(i), nullptr);
        press(card(i)->revealButton());
    }
    void pressCta() {
        ASSERT_NE(screen->cta(), nullptr);
        press(screen->cta()->button());
    }
    // Empty when the page has no bottom bar.
    QString ctaLabel() const {
        return screen->cta() ? screen->cta()->button()->content().label : QString();
    }
    bool dialogOpen() const { return !ui::ModalRoute::routesOf(&window).isEmpty(); }
    // Presses the dialog's confirm or cancel button.
    void answerDialog(bool confirm) {
        // Exactly one route must be open, so a dialog shown twice fails here.
        const auto routes = ui::ModalRoute::routesOf(&window);
        ASSERT_EQ(routes.size(), 1);
        auto* modal = qobject_cast<ui::ModalCard*>(routes.first()->content());
        ASSERT_NE(modal, nullptr);
        const QString label = Tr::tr(confirm ? u"exercises.solution.confirm_ok"
                                             : u"exercises.solution.confirm_cancel");
        // The buttons are told apart by their translated labels, the same texts the page asks Tr
        // for.
        for (ui::KitButton* b : modal->buttons())
            if (b->content().label == label) {
                press(b);
                // The press closes the dialog, so the loop must not go on to its other buttons.
                // Falling out of the loop means that no label matched.
                return;
            }
        FAIL() << "no button " << label.toStdString();
    }
    // n is the question's number, counted from 1.
    QString stepRevealed(int n) const {
        return Tr::tr(u"exercises.solution.step_revealed", {{QStringLiteral("n"), n}});
    }
    // No host and a host without a message both read as empty text.
    QString snack() const {
        const auto* host = ui::SnackBarHost::existing(&window);
        return host ? host->currentText() : QString();
    }
    StatusChip* chip(ExerciseStatus status) const {
        return screen->statusChips() ? screen->statusChips()->chip(status) : nullptr;
    }
    // nullopt stands both for chips that are not shown and for chips with none selected. A test
    // that needs to tell them apart also checks statusChips().
    std::optional<ExerciseStatus> chosen() const {
        for (ExerciseStatus s : {ExerciseStatus::solved, ExerciseStatus::unsolved})
            if (chip(s) && chip(s)->selected())
                return s;
        return std::nullopt;
    }
};

TEST_F(ExerciseScreenTest, StepsOpenUnderTheirQuestionsAfterOneConfirmedRequest) {
    // The first two steps are given in the wrong order, so pairing by position would put "two"
    // under the first question.
    open(exerciseWith(3, /*viewed*/ false),
         solutionOf({example("Question 2", "two"), example("Question 1", "one"),
                     example("Question 3", "three")}));
    ASSERT_EQ(screen->questionCards().size(), 3);
    EXPECT_NE(screen->tryFirstHint(), nullptr);
    // The bottom bar belongs to the whole solution. Here each question has its own button instead.
    EXPECT_EQ(screen->cta(), nullptr);
    EXPECT_EQ(screen->statusChips(), nullptr); // not before the solution came

    // Cancelled: nothing asked of the service, nothing opened, nothing said.
    reveal(0);
    EXPECT_TRUE(dialogOpen());
    answerDialog(false);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(calls("exerciseSolution"), 0);
    EXPECT_EQ(card(0)->stepBox(), nullptr);
    EXPECT_TRUE(alerts.isEmpty());

    reveal(0);
    answerDialog(true);
    EXPECT_EQ(calls("exerciseSolution"), 1);
    // The second block given, moved to the first question by the number in its title.
    EXPECT_EQ(firstText(card(0)->stepBox()), QStringLiteral("one"));
    EXPECT_TRUE(card(0)->revealButton()->input().open);
    EXPECT_EQ(alerts, QStringList{stepRevealed(1)});
    EXPECT_NE(screen->statusChips(), nullptr);

    // Later reveals open at once, each said; a hide is not.
    reveal(2);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(firstText(card(2)->stepBox()), QStringLiteral("three"));
    reveal(0);
    EXPECT_EQ(card(0)->stepBox(), nullptr);
    EXPECT_FALSE(card(0)->revealButton()->input().open);
    reveal(1);
    EXPECT_EQ(firstText(card(1)->stepBox()), QStringLiteral("two"));
    // In the order of the reveals, 1, 3, 2. Hiding question 1 in between added nothing.
    EXPECT_EQ(alerts, (QStringList{stepRevealed(1), stepRevealed(3), stepRevealed(2)}));
    // The solution fetched for the first reveal serves the other two.
    EXPECT_EQ(calls("exerciseSolution"), 1);
    EXPECT_EQ(screen->cta(), nullptr);
}

TEST_F(ExerciseScreenTest, TheConfirmationIsAskedOnlyOfAPupilWhoHasNotSeenTheSolution) {
    // With no local entry the stored flag decides. With one, the entry decides in both directions:
    // a local true silences the question for a stored false, and a local false brings it back for
    // a stored true.
    const struct {
        bool stored;
        std::optional<bool> local; // the overlay's entry, which wins
        bool asks;
    } cases[] = {
        {false, std::nullopt, true},
        {true, std::nullopt, false},
        {false, true, false},
        {true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.local.value_or(-1));
        // Clears the member as the old page is deleted, so no dangling pointer is left while
        // open() builds the next.
        delete std::exchange(screen, nullptr);
        open(exerciseWith(1, c.stored), solutionOf({example("1", "one")}));
        models::ExerciseProgress entry;
        entry.exerciseId = kId;
        entry.solutionViewed = c.local.value_or(false);
        auto overlay = container->notifierHandle(providers::exerciseStatusOverlayProvider);
        // Recorded after the page is up, so the reveal has to go by the overlay as it is now and
        // not as it was when the page was built.
        if (c.local)
            overlay->record(entry);
        reveal(0);
        EXPECT_EQ(dialogOpen(), c.asks);
        // Confirmed or not asked at all, both ways end with the step open under its question.
        if (c.asks)
            answerDialog(true);
        EXPECT_NE(card(0)->stepBox(), nullptr);
        // A clean overlay for the next case (another pupil would empty it too).
        container->invalidate(providers::exerciseStatusOverlayProvider);
        settle();
    }
}

TEST_F(ExerciseScreenTest, StepsThatDoNotPairFallBackToTheWholeSolution) {
    // Two examples for three questions cannot be paired, by number or by position.
    open(exerciseWith(3), solutionOf({example("1", "one"), example("2", "two")}));
    // The mismatch cannot be known before the solution has come, so the page starts with a button
    // on each question.
    EXPECT_EQ(screen->cta(), nullptr);
    reveal(1);
    EXPECT_EQ(calls("exerciseSolution"), 1);
    // The fallback covers all three cards, not just the one pressed, so no button is left that has
    // no step to open.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(card(i)->revealButton(), nullptr) << i;
        EXPECT_EQ(card(i)->stepBox(), nullptr) << i;
    }
    ASSERT_NE(screen->solutionPanel(), nullptr);
    EXPECT_EQ(screen->solutionPanel()->content(), SolutionPanel::Content::card);
    // The panel holds the blocks as they came, and the first of them is the example with "one".
    EXPECT_EQ(firstText(screen->solutionPanel()->view()), QStringLiteral("one"));
    EXPECT_EQ(ctaLabel(), Tr::tr(u"exercises.solution.hide"));
    // The message for the whole solution, not the one for step 2 whose button was pressed.
    EXPECT_EQ(alerts, QStringList{Tr::tr(u"exercises.solution.revealed")});
}

TEST_F(ExerciseScreenTest, WithoutQuestionsTheBarShowsHidesAndShowsWithOneFetch) {
    // Neither questions nor examples, so the bar is there from the start and the hint appears
    // because the solution has not been seen.
    open(exerciseWith(0, /*viewed*/ false), solutionOf({paragraph("all of it")}));
    EXPECT_TRUE(screen->questionCards().isEmpty());
    EXPECT_NE(screen->tryFirstHint(), nullptr);
    EXPECT_EQ(ctaLabel(), Tr::tr(u"exercises.solution.show"));
    EXPECT_EQ(screen->solutionPanel()->content(), SolutionPanel::Content::none);

    pressCta();
    answerDialog(true);
    EXPECT_EQ(screen->solutionPanel()->content(), SolutionPanel::Content::card);
    EXPECT_EQ(ctaLabel(), Tr::tr(u"exercises.solution.hide"));
    pressCta();
    EXPECT_EQ(screen->solutionPanel()->content(), SolutionPanel::Content::none);
    EXPECT_EQ(ctaLabel(), Tr::tr(u"exercises.solution.show"));
    // The third press shows the solution again from what was fetched: no dialog and no second
    // request.
    pressCta();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(screen->solutionPanel()->content(), SolutionPanel::Content::card);
    EXPECT_EQ(calls("exerciseSolution"), 1);
    const QString revealed = Tr::tr(u"exercises.solution.revealed");
    // Three presses but two messages, because the hide is not announced.
    EXPECT_EQ(alerts, (QStringList{revealed, revealed}));
}

TEST_F(ExerciseScreenTest, AnExerciseWithoutASolutionOffersTheNoteAndTheVerdict) {
    // Without a solution from the start, or found missing at the first request.
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found);
        delete std::exchange(screen, nullptr);
        api->failures.insert(QStringLiteral("exerciseSolution"),
                             core::ApiException(core::ApiErrorCode::notFound));
        open(exerciseWith(2, true, /*hasSolution*/ found));
        if (found) {
            EXPECT_EQ(screen->noSolutionNote(), nullptr);
            // The solution is marked as seen, so the request goes out without a dialog.
            reveal(0);
        }
        EXPECT_EQ(calls("exerciseSolution"), found ? 1 : 0);
        EXPECT_NE(screen->noSolutionNote(), nullptr);
        EXPECT_NE(screen->statusChips(), nullptr);
        EXPECT_EQ(screen->tryFirstHint(), nullptr);
        EXPECT_EQ(screen->cta(), nullptr);
        for (QuestionCard* c : screen->questionCards()) {
            // A missing solution is a final answer and not a failure: the buttons go and no error
            // with a retry takes their place.
            EXPECT_EQ(c->revealButton(), nullptr);
            EXPECT_EQ(c->inlineError(), nullptr);
        }
        // No status is chosen for the pupil from stored progress that is not solved.
        EXPECT_EQ(chosen(), std::nullopt);
        // The call list outlives the page, so it is emptied for the next pass to count from zero.
        api->calls.clear();
    }
}

TEST_F(ExerciseScreenTest, AFailedRequestShowsUnderItsQuestionAndPressesWhileLoadingAreIgnored) {
    // While this failure is set it wins over the solution that open() also stores. Clearing it
    // further down is enough for the retry to succeed.
    api->failures.insert(QStringLiteral("exerciseSolution"),
                         core::ApiException(core::ApiErrorCode::network));
    open(exerciseWith(2), solutionOf({example("1", "one"), example("2", "two")}));
    reveal(1);
    ASSERT_NE(card(1)->inlineError(), nullptr);
    EXPECT_TRUE(card(1)->inlineError()->offline());
    EXPECT_EQ(card(0)->inlineError(), nullptr);
    // The verdict waits until the solution has come or is known to be missing. A failed request is
    // neither.
    EXPECT_EQ(screen->statusChips(), nullptr);

    // The retry loads again; meanwhile the error goes, the button spins and presses do nothing.
    api->failures.clear();
    core::SharedPromise<void> gate;
    // The gate and this copy share one state, so setting the local promise later releases the held
    // request.
    api->solutionGate = gate;
    press(card(1)->inlineError()->retryButton());
    EXPECT_EQ(card(1)->inlineError(), nullptr);
    EXPECT_TRUE(card(1)->revealButton()->input().loading);
    reveal(1);
    reveal(0);
    // The failed request and its retry. The two presses made while loading sent nothing.
    EXPECT_EQ(calls("exerciseSolution"), 2);
    EXPECT_EQ(card(0)->stepBox(), nullptr);

    gate.setValue();
    settle();
    EXPECT_FALSE(card(1)->revealButton()->input().loading);
    EXPECT_EQ(firstText(card(1)->stepBox()), QStringLiteral("two"));
    // The press on question 1 during loading was dropped, not kept for later, so only the question
    // that asked opens.
    EXPECT_EQ(card(0)->stepBox(), nullptr);
}

TEST_F(ExerciseScreenTest, OneVerdictAtATimeAndAFailureRestoresTheChipBefore) {
    // Without a solution the chips are there from the start, so no reveal is needed first.
    auto solved = exerciseWith(1, true, /*hasSolution*/ false);
    solved.progress.solved = true;
    open(solved);
    EXPECT_EQ(chosen(), ExerciseStatus::solved);

    core::SharedPromise<void> gate;
    // The failure is held back together with the answer, which leaves time to see the new chip
    // chosen before it is undone.
    api->statusGate = gate;
    api->failures.insert(QStringLiteral("setExerciseStatus"),
                         core::ApiException(core::ApiErrorCode::network));
    press(chip(ExerciseStatus::unsolved));
    EXPECT_EQ(chosen(), ExerciseStatus::unsolved); // at once
    EXPECT_EQ(haptics.clicks, 1);
    // While it is sent, neither chip takes a press.
    EXPECT_FALSE(chip(ExerciseStatus::solved)->isEnabled());
    // The chip is disabled, so the mouse press has no effect and the count below stays at 1.
    press(chip(ExerciseStatus::solved));
    EXPECT_EQ(calls("setExerciseStatus"), 1);

    gate.setValue();
    settle();
    // Back to the status before the press, solved, rather than to no choice at all.
    EXPECT_EQ(chosen(), ExerciseStatus::solved);
    EXPECT_EQ(snack(), l10n::errorText(std::make_exception_ptr(
                           core::ApiException(core::ApiErrorCode::network))));
    EXPECT_TRUE(chip(ExerciseStatus::unsolved)->isEnabled());

    // A change that goes through says so; a press on the chosen chip still sends it.
    api->failures.clear();
    api->statusGate.reset();
    models::ExerciseProgress answer;
    answer.exerciseId = kId;
    answer.solved = true;
    api->answer(QStringLiteral("setExerciseStatus"), answer);
    press(chip(ExerciseStatus::solved));
    // One from the failed change and one from pressing the chip that was already chosen.
    EXPECT_EQ(calls("setExerciseStatus"), 2);
    EXPECT_EQ(chosen(), ExerciseStatus::solved);
    EXPECT_EQ(snack(), Tr::tr(u"exercises.status.saved_solved"));
}

// The page follows the exercise and its local status as one value: a status recorded
// elsewhere redraws the chips and keeps the page (an open step stays open), a status of
// another exercise does nothing, and a changed exercise builds the page again.
TEST_F(ExerciseScreenTest, AStatusAloneKeepsThePageAndAChangedExerciseBuildsItAgain) {
    open(exerciseWith(1, true, /*hasSolution*/ false));
    // Becomes null when its page is deleted. A new page that happens to get the same address
    // therefore cannot be taken for the old one.
    const QPointer<ui::ScrollPage> page = screen->page();
    ASSERT_TRUE(page);
    EXPECT_EQ(chosen(), std::nullopt);

    auto overlay = container->notifierHandle(providers::exerciseStatusOverlayProvider);
    models::ExerciseProgress other;
    // An entry for another exercise changes the same overlay state, so the page must pick out its
    // own id.
    other.exerciseId = kId + 1;
    other.solved = true;
    overlay->record(other);
    settle();
    EXPECT_EQ(chosen(), std::nullopt);
    models::ExerciseProgress entry;
    entry.exerciseId = kId;
    entry.solved = true;
    overlay->record(entry);
    settle();
    EXPECT_EQ(chosen(), ExerciseStatus::solved);
    EXPECT_EQ(screen->page(), page.data());

    auto renamed = exerciseWith(1, true, false);
    renamed.title = QStringLiteral("Discharging a capacitor");
    api->answer(QStringLiteral("exercise"), renamed);
    // Drops this one exercise, so the page that is still open fetches it again and gets the new
    // title.
    container->invalidate(providers::exerciseProvider(kId));
    settle();
    ASSERT_NE(screen->page(), nullptr);
    EXPECT_NE(screen->page(), page.data());
    EXPECT_EQ(chosen(), ExerciseStatus::solved) << "the local status outlives the rebuild";
}

TEST_F(ExerciseScreenTest, AVerdictStillUnderWayWhenThePageClosesIsKeptOrUndoneWithoutATrace) {
    // Each pass opens a page and deletes it mid-request, so open() needs no deletion before it.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        open(exerciseWith(1, true, false));
        core::SharedPromise<void> gate;
        // Must be in place before the press, because the request takes its copy of the gate when
        // it starts.
        api->statusGate = gate;
        api->failures.remove(QStringLiteral("setExerciseStatus"));
        if (fails)
            api->failures.insert(QStringLiteral("setExerciseStatus"),
                                 core::ApiException(core::ApiErrorCode::serverError));
        models::ExerciseProgress answer;
        answer.exerciseId = kId;
        answer.solved = true;
        api->answer(QStringLiteral("setExerciseStatus"), answer);
        press(chip(ExerciseStatus::solved));
        // The request is still waiting on the gate here. What happens to the verdict afterwards
        // has to work without the page.
        delete std::exchange(screen, nullptr);
        settle();

        gate.setValue();
        settle();
        // Read from the container, since there is no page left to show the chips.
        const providers::ExerciseProgressMap overlay =
            container->notifierHandle(providers::exerciseStatusOverlayProvider)->state();
        // Sent and kept (the page's going does not undo it), or rolled back by the overlay.
        EXPECT_EQ(overlay.contains(kId), !fails);
        EXPECT_EQ(overlay.value(kId).solved, !fails);
        // The window is still open and could show a message, yet neither outcome gives one once
        // the page has closed.
        EXPECT_EQ(snack(), QString());
        // Without this the second pass would start from the entry kept in the first, and a
        // rollback would restore it instead of leaving nothing.
        container->invalidate(providers::exerciseStatusOverlayProvider);
        settle();
    }
}

} // namespace
} // namespace orva::features::exercises
