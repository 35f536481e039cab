/*
 * Runs a quiz attempt on screen, redrawing from the latest session state, which is kept in m_last.
 * onSession stores each delivered value, render picks one of four bodies, and react compares the
 * old state with the new one to start one-time events such as the result page or a time warning.
 * User actions go to the session controller, and their effects come back through the same follow
 * callback. While a paper is in play, leaving passes through confirmExit; m_leaving lifts that
 * block once the screen has decided to go.
 */
#include "features/quiz/quiz_player_screen.h"

#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_result_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/question_navigator.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "features/quiz/widgets/quiz_player_views.h"
#include "grading/answer_sanitising.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/snack_bar_host.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

// Names the body now mounted. setBody records it, which lets render leave a body of the right kind
// in place.
enum PlayerBodyKind { playerLoading, playerError, playerUnavailable, playerPaper };

constexpr std::chrono::milliseconds playerCardFade{240};

ui::ConfirmDialogOptions playerResendQuestion() {
    ui::ConfirmDialogOptions ask;
    ask.title = l10n::Tr::tr(u"quiz.player.submit_failed_title");
    ask.message = l10n::Tr::tr(u"quiz.player.submit_failed_message");
    ask.confirmLabel = l10n::Tr::tr(u"quiz.player.retry");
    ask.cancelLabel = l10n::Tr::tr(u"quiz.player.close");
    ask.icon = ui::MaterialIcon{QStringLiteral("wifi_off")};
    return ask;
}

} // namespace

QuizPlayerScreen::QuizPlayerScreen(ui::ScreenContext& context, models::QuizLaunch launch,
                                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_launch(std::move(launch)) {
    setObjectName(QStringLiteral("quiz-player"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // May deliver before the session below has mounted anything, so it draws only when a body
    // exists; until then the stored settings and units simply wait for the first render.
    state::follow(m_lifetime, context.container, questionDisplayProvider,
                  [this](const QuestionDisplay& display) {
                      m_settings = display.settings;
                      // With m_shownId empty, showQuestion treats the current question as new and
                      // rebuilds its view. That is needed because its comparison of old and new
                      // arguments does not look at the units.
                      if (!sameUnits(display.units, m_units)) {
                          m_units = display.units;
                          m_shownId.reset(); // hand the views the new table
                      }
                      if (m_body)
                          render();
                  });
    state::follow(m_lifetime, context.container, quizSessionProvider(m_launch),
                  [this](const state::AsyncValue<QuizSessionState>& value) { onSession(value); });
    // Counted texts and the bars are composed here: compose them again in the new language.
    ui::onLanguageChange(this, [this] {
        if (m_body)
            render();
    });
}

QuizPlayerScreen::~QuizPlayerScreen() {
    m_lifetime.end();
}

// Looked up at each use instead of being stored, and callers test the result for null.
QuizSessionController* QuizPlayerScreen::controller() const {
    return m_context.container.notifierHandle(quizSessionProvider(m_launch)).get();
}

void QuizPlayerScreen::onSession(const state::AsyncValue<QuizSessionState>& value) {
    m_value = value;
    // An error counts as no state even if the value still carries earlier data, so m_last becomes
    // empty and render draws the error body.
    const QuizSessionState* next = value.hasError() ? nullptr : value.valueOrNull();
    // The old state is moved out before m_last is overwritten, since react needs both. render runs
    // before react, so dialogs and announcements come on top of a screen that already shows the
    // new state.
    std::optional<QuizSessionState> previous = std::move(m_last);
    m_last = next ? std::optional(*next) : std::nullopt;
    render();
    react(previous, m_last);
}

// Each event fires on the step from unset to set, so later states that still carry the flag, such
// as those from clock ticks, do not repeat it. Without a previous state, a flag that is already
// set counts as new. Result and refusal return early because both take the user off this screen.
void QuizPlayerScreen::react(const std::optional<QuizSessionState>& previous,
                             const std::optional<QuizSessionState>& next) {
    if (!next)
        return;
    if (next->result && !(previous && previous->result)) {
        showResult(*next);
        return;
    }
    if (next->refusal && !(previous && previous->refusal)) {
        onRefused(*next->refusal);
        return;
    }
    if (next->resendNeeded && !(previous && previous->resendNeeded))
        askResend();
    if (next->expired && !(previous && previous->expired))
        announce(l10n::Tr::tr(u"quiz.player.expired_sending"));
    // Going from 61 to 60 seconds left announces the minute warning; another state with 60 left
    // has equal values and stays silent. The first state delivered has nothing to compare with and
    // gives no warning.
    if (previous && next->paper.timeLimitSeconds) {
        const auto before = remainingSecondsOf(*previous);
        const auto now = remainingSecondsOf(*next);
        if (before != now && now == 60)
            announce(l10n::Tr::tr(u"quiz.player.time_warning_minute"));
        else if (before != now && now == 10)
            announce(l10n::Tr::tr(u"quiz.player.time_warning_seconds",
                                  {{QStringLiteral("n"), QStringLiteral("10")}}));
    }
}

// Swaps the whole body. The pointers to bars, scroll area, card and view refer to widgets inside
// the old body, so they are dropped with it, and clearing m_shownId makes the next paper build its
// question view anew.
void QuizPlayerScreen::setBody(QWidget* body, int kind) {
    ui::retireFromLayout(m_column, m_body);
    m_topBar = nullptr;
    m_bottomBar = nullptr;
    m_scroll = nullptr;
    m_card = nullptr;
    m_view = nullptr;
    m_shownId.reset();
    m_body = body;
    m_bodyKind = kind;
    m_column->addWidget(m_body, 1);
    m_body->show();
}

// A usable state comes first, then an error, and loading is what remains. The unavailable, error
// and loading bodies are mounted once and then left alone; only the paper is updated with each new
// state.
void QuizPlayerScreen::render() {
    const auto close = [this] { pop(); };
    if (m_last) {
        if (!m_last->paper.isPlayable()) {
            if (m_bodyKind != playerUnavailable)
                setBody(new QuizUnavailableView(*m_last, close, [this] { chooseYear(); }),
                        playerUnavailable);
            return;
        }
        showPaper(*m_last);
        return;
    }
    if (m_value.hasError()) {
        if (m_bodyKind == playerError)
            return;
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QuizCloseBar(close, holder));
        // Used only for its error display: it receives nothing but an error value, so the int type
        // and the empty widget builder merely satisfy the template.
        auto* error = new ui::AsyncValueView<int>([](const int&) { return new QWidget; }, holder);
        error->setAnimate(false);
        // Invalidating the session provider starts the session over, and the outcome returns
        // through onSession.
        error->setOnRetry(
            [this] { m_context.container.invalidate(quizSessionProvider(m_launch)); });
        error->setValue(state::AsyncValue<int>::error(m_value.error()));
        column->addWidget(error, 1);
        setBody(holder, playerError);
        return;
    }
    if (m_bodyKind != playerLoading)
        setBody(new QuizLoadingView(close), playerLoading);
}

void QuizPlayerScreen::showPaper(const QuizSessionState& state) {
    // The frame is built once per mounting; later states only refresh its bars and the question.
    if (m_bodyKind != playerPaper) {
        ui::ScrollPageOptions options;
        options.margins = ui::AppSpacing::all(ui::AppSpacing::lg);
        options.paintsPage = false;
        auto* paper = new ui::ScrollPage(std::move(options));
        auto* top = new QuizTopBar;
        paper->setHeader(top);
        QVBoxLayout* cards = paper->column();
        // Stays last in the column: showQuestion inserts the card at index 0, above this stretch,
        // which keeps a short card at the top.
        cards->addStretch(1);
        auto* bottom = new QuizBottomBar;
        paper->setBottom(bottom);
        QScrollArea* scroll = paper->scrollArea();
        setBody(paper, playerPaper);
        // Assigned after setBody, which resets most of these pointers to null.
        m_topBar = top;
        m_scroll = scroll;
        m_cardColumn = cards;
        m_bottomBar = bottom;
    }
    const QList<QuestionCellState> cells = questionCells(state);
    QuizTopBarParts top;
    top.index = state.index;
    top.cells = cells;
    // No close handler while submitting, matching confirmExit, which returns at once in that case.
    if (!state.submitting)
        top.onClose = [this] { confirmExit(m_last); };
    top.onOpenNavigator = [this] {
        // Reads m_last at the moment of the tap, because the state passed to showPaper may have
        // been replaced by then.
        if (!m_last)
            return;
        m_lifetime.track(
            [&] {
                return showQuestionNavigator(this, questionCells(*m_last), m_last->index,
                                             m_lifetime.bind([this](int index) {
                                                 if (auto* c = controller())
                                                     c->goTo(index);
                                             }));
            },
            [] {});
    };
    top.remainingSeconds = remainingSecondsOf(state);
    m_topBar->setParts(std::move(top));
    showQuestion(state);
    // With a result present the bar is hidden and left unfilled, since react replaces this screen
    // right after the render.
    m_bottomBar->setVisible(!state.result);
    if (!state.result)
        fillBottomBar(state);
}

void QuizPlayerScreen::showQuestion(const QuizSessionState& state) {
    const auto question = state.current();
    if (!question)
        return;
    // An empty m_shownId differs from every id, so the first question after a new body also counts
    // as fresh.
    const bool fresh = m_shownId != question->id;
    if (fresh) {
        QuestionView* view = questionViewFor(question->type)(m_context, nullptr);
        ++m_viewsBuilt;
        auto* card = new QuestionCard(m_context, {*question, view});
        ui::retireFromLayout(m_cardColumn, m_card);
        m_cardColumn->insertWidget(0, card);
        // An empty m_shownId means a newly mounted body or changed units, and the card then
        // appears without a fade. Only a move from one shown question to another is animated.
        const bool animate =
            m_shownId.has_value() && m_settings.animations && !ui::AppMotion::reducedOf();
        if (animate) {
            auto* effect = new QGraphicsOpacityEffect(card);
            card->setGraphicsEffect(effect);
            auto* fade = new QPropertyAnimation(effect, "opacity", card);
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            fade->setEasingCurve(QEasingCurve::OutCubic);
            fade->setDuration(static_cast<int>(playerCardFade.count()));
            // Clearing the effect also deletes it, so the card stops being painted through it. The
            // fade ends at full opacity, so nothing visible changes.
            QObject::connect(fade, &QAbstractAnimation::finished, card,
                             [card] { card->setGraphicsEffect(nullptr); });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
        m_card = card;
        m_view = view;
        m_shownId = question->id;
        // The scroll position belonged to the previous question, so a new one starts at its top.
        if (m_scroll)
            m_scroll->verticalScrollBar()->setValue(0);
    }
    QuestionViewArgs args;
    args.question = *question;
    args.answer = state.answerOf(question->id);
    if (const auto found = state.corrections.constFind(question->id);
        found != state.corrections.constEnd())
        args.verdict = *found;
    args.locked = state.isLocked(question->id);
    // The callbacks carry the id they were built for, so a late change is stored for that question
    // and not for whichever one is current by then.
    const qint64 id = question->id;
    args.onChanged = [this, id](std::optional<models::QuizAnswer> answer) {
        if (auto* c = controller())
            c->setAnswer(id, std::move(answer));
    };
    // Offered only with instant feedback, for questions that commit on a tap, and only until a
    // verdict exists. It leads to the same check() as the bottom bar's button.
    if (state.instantFeedback && !args.verdict && commitsOnTap(*question))
        args.onCommit = [this, id] { check(id); };
    args.settings = m_settings;
    args.units = m_units;
    // The clock's tick changes none of these: the view is left alone then.
    const auto& was = m_view->args();
    // Functions cannot be compared, so onCommit is matched by presence only; onChanged needs no
    // test because it captures the same id. Units are left out because a change of them has
    // already made the question fresh.
    const bool same =
        !fresh && was.answer == args.answer &&
        was.verdict.has_value() == args.verdict.has_value() &&
        (!args.verdict || (was.verdict->scoreFraction == args.verdict->scoreFraction &&
                           was.verdict->correct == args.verdict->correct)) &&
        was.locked == args.locked && was.settings == args.settings &&
        static_cast<bool>(was.onCommit) == static_cast<bool>(args.onCommit);
    if (same)
        return;
    m_view->setArgs(std::move(args));
    // The card and its options come after the bar below it was built: Tab reads the page
    // from top to bottom.
    ui::placeTabOrderAfter(m_card, m_bottomBar);
}

void QuizPlayerScreen::fillBottomBar(const QuizSessionState& state) {
    const auto current = state.current();
    QuizSessionController* c = controller();
    // Without a current question or a controller, no check is asked for and the button falls back
    // to the other situations.
    const bool needsCheck = current && c && c->needsCheckButton(*current);
    const bool checking = current && state.checking.contains(current->id);
    const PlayerPrimary primary = playerPrimaryOf(state, needsCheck);

    QuizBottomBarParts parts;
    parts.previousLabel = ui::LiveText("quiz.player.previous");
    if (playerPreviousEnabled(state))
        parts.onPrevious = [this] {
            if (auto* c = controller())
                c->previous();
        };
    parts.primaryLabel = ui::LiveText(playerPrimaryKey(primary));
    switch (primary) {
    // The outcome is ignored here: a result or a refusal appears in the session state, where react
    // deals with it.
    case PlayerPrimary::resend:
        parts.onPrimary = [this] {
            if (auto* c = controller())
                m_lifetime.track(c->submit(true), [](const SubmitOutcome&) {});
        };
        break;
    // Busy and without a handler, so a tap cannot start a second submission.
    case PlayerPrimary::expired:
    case PlayerPrimary::submitting:
        parts.busy = true;
        break;
    default:
        // While the current question is being checked, the button is busy and has no handler,
        // whichever of check, finish, next or skip applies.
        parts.busy = checking;
        if (checking)
            break;
        // playerPrimaryOf returns check only for an answered current question, so current is known
        // to hold a value here.
        if (primary == PlayerPrimary::check)
            parts.onPrimary = [this, id = current->id] { check(id); };
        else if (primary == PlayerPrimary::finish)
            parts.onPrimary = [this] {
                if (m_last)
                    finish(*m_last);
            };
        else
            parts.onPrimary = [this] {
                if (auto* c = controller())
                    c->next();
            };
        break;
    }
    if (const auto hint = playerHintOf(state)) {
        parts.hint = hint->text;
        parts.hintIsWarning = hint->warning;
    }
    // Verdicts reach the bar only with instant feedback; otherwise both fields keep their defaults
    // even if corrections exist.
    if (state.instantFeedback && current) {
        if (const auto found = state.corrections.constFind(current->id);
            found != state.corrections.constEnd()) {
            parts.verdict = *found;
            parts.verdictKey = current->id;
        }
    }
    m_bottomBar->setParts(std::move(parts));
}

// Asks the controller for a verdict. The card and the bar pick it up from the session state, so on
// success only the spoken announcement remains to be done here.
void QuizPlayerScreen::check(qint64 questionId) {
    QuizSessionController* c = controller();
    if (!c)
        return;
    m_lifetime.track(c->check(questionId), [this, questionId](bool ok) {
        if (!ok) {
            if (ui::SnackBarHost* host = ui::SnackBarHost::existing(this))
                host->show(l10n::Tr::tr(u"quiz.player.check_failed"));
            return;
        }
        // Success alone is not enough, because the state may have been dropped meanwhile. The test
        // also keeps the operator[] lookup below from adding a default verdict for a missing id.
        if (!m_last || !m_last->corrections.contains(questionId))
            return;
        const models::QuestionVerdict& verdict = m_last->corrections[questionId];
        announce(l10n::Tr::tr(verdict.correct             ? u"quiz.feedback.correct"
                              : verdict.scoreFraction > 0 ? u"quiz.feedback.partial"
                                                          : u"quiz.feedback.wrong"));
    });
}

void QuizPlayerScreen::finish(const QuizSessionState& state) {
    // A fully answered paper is sent without asking. With 2 questions unanswered, the dialog opens
    // and keeps quoting the 2 captured at that moment.
    if (state.unansweredCount() == 0) {
        submitAndReport();
        return;
    }
    // Texts as a function: the dialog reads them again in a new language.
    const auto ask = [left = state.unansweredCount()] {
        ui::ConfirmDialogOptions o;
        o.title = l10n::Tr::tr(u"quiz.player.submit_confirm_title");
        o.message =
            l10n::Tr::tr(u"quiz.player.submit_confirm_message",
                         {{QStringLiteral("count"),
                           playerCountedQuestions(u"quiz.player.submit_confirm_message", left)}});
        o.confirmLabel = l10n::Tr::tr(u"quiz.player.submit_confirm");
        o.cancelLabel = l10n::Tr::tr(u"quiz.player.exit_cancel");
        return o;
    };
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this](bool confirmed) {
                         if (confirmed)
                             submitAndReport();
                     });
}

void QuizPlayerScreen::submitAndReport() {
    QuizSessionController* c = controller();
    if (!c)
        return;
    m_lifetime.track(c->submit(false), [this](const SubmitOutcome& outcome) {
        const auto* failed = std::get_if<SubmitFailed>(&outcome);
        // A refusal is already reported by onRefused, which also leaves the screen, so a failure
        // dialog would be a second message for the same event.
        if (!failed || (m_last && m_last->refusal))
            return;
        // Read again after a change of language.
        std::function<ui::InfoDialogOptions()> info = [error = failed->error] {
            ui::InfoDialogOptions o;
            o.icon = {QStringLiteral("wifi_off")};
            o.title = l10n::Tr::tr(u"quiz.player.submit_failed_title");
            o.message = l10n::errorText(error);
            return o;
        };
        m_lifetime.track([&] { return ui::showInfoDialog(this, std::move(info)); }, [] {});
    });
}

// Does nothing while a submission is running, leaves at once when there is no state, no playable
// paper or already a result, and otherwise asks first.
void QuizPlayerScreen::confirmExit(std::optional<QuizSessionState> state) {
    if (m_last && m_last->submitting)
        return;
    if (!state) {
        pop();
        return;
    }
    if (!state->paper.isPlayable() || state->result) {
        pop();
        return;
    }
    QuizSessionController* c = controller();
    // Whether the draft is kept is read once, as the dialog opens. Without a controller it is
    // false, and the text warns that the answers are lost.
    const auto ask = [kept = c && c->keepsDraft()] {
        ui::ConfirmDialogOptions o;
        o.title = l10n::Tr::tr(u"quiz.player.exit_title");
        o.message = l10n::Tr::tr(kept ? u"quiz.player.exit_saved" : u"quiz.player.exit_lost");
        o.confirmLabel = l10n::Tr::tr(u"quiz.player.exit_confirm");
        o.cancelLabel = l10n::Tr::tr(u"quiz.player.exit_cancel");
        o.danger = true;
        return o;
    };
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this](bool confirmed) {
                         // The session goes on behind the open dialog, for example when time runs
                         // out. If it has begun submitting or has a result by now, the
                         // confirmation is dropped and react decides where to go.
                         if (!confirmed || !m_last || m_last->submitting || m_last->result)
                             return;
                         QuizSessionController* c = controller();
                         if (!c) {
                             pop();
                             return;
                         }
                         // Leaving waits for the flush to complete, so the screen stays until the
                         // draft has been dealt with.
                         m_lifetime.track(c->flushDraft(), [this] { pop(); });
                     });
}

// Holds the page while a playable paper has no result yet. m_leaving overrides this, which is why
// pop, onRefused and showResult set it before they navigate.
bool QuizPlayerScreen::allowsPop() const {
    const bool playing = !m_leaving && m_last && m_last->paper.isPlayable() && !m_last->result;
    return !playing;
}

void QuizPlayerScreen::popRefused() {
    confirmExit(m_last);
}

void QuizPlayerScreen::pop() {
    m_leaving = true;
    if (ui::PageNavigator* navigator = ui::PageNavigator::of(this))
        navigator->pop();
}

// Declining changes nothing in the session: resendNeeded stays set, and the bottom bar goes on
// offering its own resend button.
void QuizPlayerScreen::askResend() {
    m_lifetime.track([&] { return ui::showConfirmDialog(this, playerResendQuestion); },
                     [this](bool confirmed) {
                         if (!confirmed)
                             return;
                         if (auto* c = controller())
                             m_lifetime.track(c->submit(true), [](const SubmitOutcome&) {});
                     });
}

void QuizPlayerScreen::onRefused(const core::ApiException& error) {
    m_leaving = true;
    m_context.container.invalidate(providers::dailyChallengeProvider);
    const QString message = l10n::errorText(error);
    // The snack bar host is found now, while this page is still in place; the message is shown
    // only after the page has been popped.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    leaveAfterFrame([host, message] {
        if (host)
            host->show(message);
    });
}

// Puts off leaving until after the frame, so the page is not removed in the middle of the session
// callback that led here. Page and navigator are held as QPointers because either may be gone by
// then; in that case nothing runs, not even then.
void QuizPlayerScreen::leaveAfterFrame(std::function<void()> then) {
    QPointer<ui::PageNavigator> navigator = ui::PageNavigator::of(this);
    QPointer<QWidget> page = this;
    m_context.frames.addPostFrameCallback([navigator, page, then = std::move(then)] {
        if (!navigator || !page)
            return;
        closeOverlays(page);
        // Pops only when this screen, or a page that contains it, is on top; otherwise the pop
        // would remove some other page.
        if (navigator->topPage() == page || navigator->topPage()->isAncestorOf(page))
            navigator->pop();
        if (then)
            then();
    });
}

// Works from the page it is given and not from screen members, so the post-frame callback can call
// it without capturing this. Iterating over a local list lets routes close without disturbing the
// loop.
void QuizPlayerScreen::closeOverlays(QWidget* page) {
    const QList<ui::ModalRoute*> routes = ui::ModalRoute::routesOf(page->window());
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        (*it)->close();
}

void QuizPlayerScreen::showResult(const QuizSessionState& state) {
    m_leaving = true;
    announce(l10n::Tr::tr(u"quiz.result.ready"));
    closeOverlays(this);
    // Tracked by the app's lifetime because the replacement ends this screen and m_lifetime with
    // it. For the same reason the builder captures copies of the result, questions and launch, and
    // not this.
    m_context.appLifetime.track(
        ui::AppNav::replaceWithConclusion(
            *this,
            [result = *state.result, questions = state.paper.questions, launch = m_launch,
             autoSubmitted = state.autoSubmitted](ui::ScreenContext& context) -> QWidget* {
                return new QuizResultScreen(context, result, questions, launch, autoSubmitted);
            }),
        [](const QVariant&) {});
}

void QuizPlayerScreen::announce(const QString& text) {
    ui::announce(this, text, ui::paragraphDirection(text, layoutDirection()));
}

// Leaves the player first and then opens onboarding on the root navigator, not on this screen's
// own. The app's lifetime tracks it, since the new page outlasts this one.
void QuizPlayerScreen::chooseYear() {
    pop();
    ui::PageNavigator* root = ui::rootNavigatorKey().navigator();
    if (!root)
        return;
    m_context.appLifetime.track(ui::AppNav::open(*root, ui::Routes::onboarding()),
                                [](const QVariant&) {});
}

} // namespace orva::features::quiz
