/*
 * Drives one exercise's page from two followed providers: the combined reading, followed from
 * construction on, and the solution, followed once the pupil first asks for it. A changed exercise
 * goes through onExercise, which has content build new parts; taps and solution answers change
 * members and then call refresh, which redraws the existing parts from them. Reveal works out from
 * the exercise and the solution's state whether the solution is offered per question, whole behind
 * the bottom bar, or not at all. A status choice is saved under the app's lifetime, so the save
 * can outlast the page.
 */
#include "features/exercises/exercise_screen.h"

#include "core/feedback/haptics.h"
#include "core/network/api_exception.h"
#include "features/exercises/exercise_reading.h"
#include "features/exercises/solution_steps.h"
#include "features/exercises/widgets/exercise_page_parts.h"
#include "features/exercises/widgets/solution_parts.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/exercise_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/session_widgets.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"

#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::exercises {

using l10n::Tr;
using models::ExerciseStatus;

namespace {

// A value kept during a reload or beside an error does not count as ready, so the answer that ends
// a reload is again a change into ready for onSolution.
bool isReady(const ExerciseScreen::SolutionState& state) {
    return state.hasValue() && !state.hasError() && !state.isLoading();
}

// Reveal takes this error as the exercise having no solution and shows the note for it, not a
// failure to retry.
bool isNotFound(const ExerciseScreen::SolutionState& state) {
    const auto api = state.errorAs<core::ApiException>();
    return api && api->code() == core::ApiErrorCode::notFound;
}

// The trim only decides whether the text is blank: " Algebra " comes back with its spaces, while "
// " and a missing value both become an empty string.
QString nonBlank(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty() ? *text : QString();
}

} // namespace

std::optional<QString> exerciseParentTitle(const models::ExerciseDetail& exercise) {
    // All the candidates are made before the loop starts, so the checks for a missing lesson or
    // unit have to stand inside the list.
    for (const QString& title :
         {nonBlank(exercise.lesson ? std::optional(exercise.lesson->title) : std::nullopt),
          nonBlank(exercise.lessonTitle),
          nonBlank(exercise.unit ? std::optional(exercise.unit->title) : std::nullopt)}) {
        if (!title.isEmpty())
            return title;
    }
    return std::nullopt;
}

std::function<ui::ConfirmDialogOptions()> solutionConfirmDialog() {
    return ui::confirmDialogOf({.title = u"exercises.solution.confirm_title",
                                .message = u"exercises.solution.confirm_message",
                                .confirmLabel = u"exercises.solution.confirm_ok",
                                .cancelLabel = u"exercises.solution.confirm_cancel",
                                .icon = ui::MaterialIcon{QStringLiteral("lightbulb_outline")}});
}

// How the solution can be shown for the exercise and the solution's state of the moment.
struct ExerciseScreen::Reveal {
    // Points into the optional handed to of, here m_solution, so a Reveal must not be kept past a
    // change of it; refresh makes a new one on each call.
    const SolutionState* state = nullptr; // none before the first request
    bool loaded = false;                  // a value and no error
    bool missing = false;                 // the exercise has no solution after all
    std::optional<QList<models::ExampleBlock>> steps;
    bool available = false;
    bool perQuestion = false;
    bool wholeOffer = false;

    static Reveal of(const models::ExerciseDetail& exercise,
                     const std::optional<SolutionState>& solution) {
        Reveal r;
        r.state = solution ? &*solution : nullptr;
        if (r.state) {
            // Stays true while a reload keeps the old value, so steps already opened remain on the
            // page.
            r.loaded = r.state->hasValue() && !r.state->hasError();
            // A not-found error carried into a new request stops counting until that request ends,
            // so the solution is on offer again meanwhile.
            r.missing = !r.state->isLoading() && isNotFound(*r.state);
            if (r.loaded)
                r.steps =
                    matchSolutionSteps(exercise.questions.size(), r.state->valueOrNull()->blocks);
        }
        r.available = exercise.hasSolution && !r.missing;
        // Before a solution has loaded, an exercise with questions offers it per question;
        // afterwards only if the steps were paired. With three questions and a loaded solution
        // that gives no steps, perQuestion turns false and wholeOffer true, so the offer moves
        // from the cards to the bottom bar.
        r.perQuestion = r.available && !exercise.questions.isEmpty() && (!r.loaded || r.steps);
        r.wholeOffer = r.available && !r.perQuestion;
        return r;
    }
    bool loading() const { return state && state->isLoading(); }
    // Not found gives no failure because missing already covers it, and an earlier error is held
    // back while a new request runs.
    std::exception_ptr failure() const {
        if (!state || state->isLoading() || isNotFound(*state))
            return {};
        return state->error();
    }
};

ExerciseScreen::ExerciseScreen(ui::ScreenContext& context, qint64 exerciseId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_id(exerciseId) {
    setObjectName(QStringLiteral("exercise-screen"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new ui::AsyncValueView<models::ExerciseDetail>(
        [this](const models::ExerciseDetail& exercise) { return content(exercise); });
    m_body->setLoading([] { return makeExerciseSkeleton(); });
    // The empty callback is enough, since the reload's outcome reaches the page through the
    // reading followed below.
    m_body->setOnRetry([this] {
        m_lifetime.track(
            [&] { return m_context.container.reload(providers::exerciseProvider(m_id)); }, [] {});
    });
    m_column->addWidget(m_body, 1);

    // Comes after the column and the body are made, because onReading works on both. The first
    // header is made on this path too, as the constructor makes none itself.
    state::follow(m_lifetime, context.container, exerciseReadingProvider(exerciseId),
                  [this](const ExerciseReading& reading) { onReading(reading); });
    // The header holds texts resolved when made: made again in the new language.
    ui::onSettingsChange(this, [this] { renderHeader(); });
}

// Ends the lifetime while the members still exist, because the callbacks tied to it capture this.
ExerciseScreen::~ExerciseScreen() {
    m_lifetime.end();
}

ui::AsyncValueViewBase* ExerciseScreen::body() const {
    return m_body;
}

// Here and in the three accessors after it, a part hidden by refresh is reported as null. They ask
// isHidden and not isVisible, so the answer does not depend on whether the window is on screen.
SolutionPanel* ExerciseScreen::solutionPanel() const {
    return m_panel && !m_panel->isHidden() ? m_panel : nullptr;
}

NoSolutionNote* ExerciseScreen::noSolutionNote() const {
    return m_note && !m_note->isHidden() ? m_note : nullptr;
}

ExerciseStatusChips* ExerciseScreen::statusChips() const {
    return m_chips && !m_chips->isHidden() ? m_chips : nullptr;
}

QWidget* ExerciseScreen::tryFirstHint() const {
    return m_hint && !m_hint->isHidden() ? m_hint : nullptr;
}

void ExerciseScreen::onReading(const ExerciseReading& reading) {
    const std::optional<models::ExerciseProgress>& entry = reading.local;
    // Compared before m_entry is overwritten. Only solved and solutionViewed count, as the page
    // reads nothing else from the entry.
    const bool same = entry.has_value() == m_entry.has_value() &&
                      (!entry || (entry->solved == m_entry->solved &&
                                  entry->solutionViewed == m_entry->solutionViewed));
    m_entry = entry;
    // The page is built again only when the exercise itself changed; a new status alone
    // redraws what it touches.
    if (!(m_shown && *m_shown == reading.exercise)) {
        // Recorded even when onExercise then keeps the page, so the answer to a pull is compared
        // with the waiting state, differs from it and gets shown.
        m_shown = reading.exercise;
        // A rebuilt page has already been refreshed with the new entry, so no second redraw is
        // needed.
        if (onExercise(reading.exercise))
            return;
    }
    if (!same)
        refresh();
}

bool ExerciseScreen::onExercise(const state::AsyncValue<models::ExerciseDetail>& value) {
    // A pull keeps the page on screen until its answer comes.
    if (value.isRefreshing() || value.isReloading())
        return false;
    // An error empties m_exercise even when an old value is still there; the header then falls
    // back, the bottom bar goes and the tap handlers return early.
    const models::ExerciseDetail* exercise = value.hasError() ? nullptr : value.valueOrNull();
    m_exercise = exercise ? std::optional(*exercise) : std::nullopt;
    // These pointers belong to the page about to be replaced, so they are cleared before the view
    // gets its new value, and content fills them again. m_revealed, m_whole and m_chosen are kept,
    // so a rebuilt page shows again what the pupil had opened or chosen.
    m_page = nullptr;
    m_title = nullptr;
    m_hint = nullptr;
    m_cards.clear();
    m_panel = nullptr;
    m_note = nullptr;
    m_chips = nullptr;
    m_body->setValue(value);
    renderHeader();
    // Needed after each build, because content leaves the visibility of the parts and the reveal
    // state of the cards to refresh.
    refresh();
    return true;
}

QWidget* ExerciseScreen::content(const models::ExerciseDetail& exercise) {
    ui::ScrollPageOptions options;
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg,
                       ui::AppSpacing::xxl};
    options.refresh = [this] {
        return m_context.container.reload(providers::exerciseProvider(m_id));
    };
    options.session = &m_context.container;
    auto* page = new ui::ScrollPage(std::move(options));
    page->setObjectName(QStringLiteral("exercise-page"));
    const bool stagger = !std::exchange(m_staggered, true); // the first page only
    if (stagger)
        ui::AppStaggerScope::install(page->body());
    // Returns the widget so that the call fits inside addWidget; on later pages it passes the
    // widget through unchanged.
    const auto enter = [stagger](QWidget* item, int index) {
        if (stagger)
            ui::AppStaggerEntrance::attach(item, index);
        return item;
    };
    QVBoxLayout* column = page->column();
    column->setSpacing(ui::AppSpacing::lg);

    m_page = page;
    m_title = new ExerciseTitleBlock(exercise, solved());
    column->addWidget(m_title);
    if (!exercise.statement.isEmpty())
        column->addWidget(enter(makeStatementCard(m_context, exercise.statement), 0));
    m_hint = makeTryFirstHint();
    const qsizetype n = exercise.questions.size();
    // Without questions there is no header, and the hint follows the statement directly.
    if (n >= 1)
        column->addWidget(makeQuestionsHeader(n));
    column->addWidget(m_hint);
    for (qsizetype i = 0; i < n; ++i) {
        // Only number and text are given here; refresh adds the reveal action, the step, the
        // loading state and the error.
        QuestionCardInput input;
        input.number = int(i) + 1;
        input.text = exercise.questions[i];
        auto* card = new QuestionCard(m_context, std::move(input));
        column->addWidget(enter(card, int(i) + 1));
        m_cards << card;
    }
    // Panel, note and chips are made on every page and then shown or hidden by refresh, so a new
    // solution state never needs a new page.
    m_panel = new SolutionPanel(m_context);
    column->addWidget(m_panel);
    m_note = new NoSolutionNote;
    column->addWidget(m_note);
    m_chips = new ExerciseStatusChips(
        selectedStatus(), [this](ExerciseStatus status) { setStatus(status); }, m_saving);
    column->addWidget(m_chips);
    column->addStretch(1);
    return page;
}

// Works out Reveal afresh and pushes the result into the parts, so callers must change their
// members before they call it.
void ExerciseScreen::refresh() {
    // The bottom bar sits in the screen's own column, outside the page, so it has to be removed
    // separately when there is no page.
    if (!m_exercise || !m_page) {
        renderCta(nullptr);
        return;
    }
    const models::ExerciseDetail& exercise = *m_exercise;
    const Reveal r = Reveal::of(exercise, m_solution);
    m_title->setSolved(solved());
    m_hint->setVisible(r.available);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int index = int(i);
        // Loading and error go only to the card that asked: with m_pending at 1 that is the second
        // card. An empty m_pending equals no index.
        const bool pending = r.perQuestion && m_pending == index;
        QuestionCardInput input;
        input.number = index + 1;
        input.text = exercise.questions.value(i);
        if (r.perQuestion)
            input.onReveal = [this, index] { reveal(index); };
        input.revealed = m_revealed.contains(index);
        input.loading = pending && r.loading();
        if (r.steps && i < r.steps->size())
            input.step = r.steps->at(i);
        if (pending)
            input.error = r.failure();
        input.onRetry = [this] { retry(); };
        m_cards[i]->setInput(std::move(input));
    }
    m_panel->setVisible(r.wholeOffer);
    if (r.wholeOffer)
        m_panel->setInput(m_whole, m_solution, [this] { retry(); });
    const bool noSolution = !exercise.hasSolution || r.missing;
    m_note->setVisible(noSolution);
    // Before the solution has been fetched the pupil cannot set a status.
    m_chips->setVisible(noSolution || r.loaded);
    m_chips->setInput(selectedStatus(), m_saving);
    renderCta(&r);
}

void ExerciseScreen::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    // The title falls back in two steps: no parent title gives the heading made from the exercise
    // number, and no exercise, which includes a failed load, gives the loading title.
    const std::optional<QString> parentTitle =
        m_exercise ? exerciseParentTitle(*m_exercise) : std::nullopt;
    if (parentTitle) {
        in.title = *parentTitle;
        in.mathTitle = true;
    } else {
        in.title = m_exercise ? exerciseHeading(m_exercise->number).resolve()
                              : Tr::tr(u"exercises.detail.title_loading");
    }
    if (m_exercise)
        in.actions << new ui::FavoriteButton(m_context.container, models::FavoriteType::exercise,
                                             m_id, m_exercise->title);
    auto* header = new ui::BreadcrumbHeader(in);
    header->setObjectName(QStringLiteral("exercise-header"));
    ui::swapHeader(*m_column, m_header, header);
}

// The bar exists only while the solution is offered whole; a null reveal means that there is no
// page to offer it for.
void ExerciseScreen::renderCta(const Reveal* reveal) {
    if (!reveal || !reveal->wholeOffer) {
        if (m_cta) {
            ui::retireFromLayout(m_column, m_cta);
            m_cta = nullptr;
        }
        return;
    }
    if (!m_cta) {
        m_cta = new ui::StickyCta(QString(), [this] { onCta(); });
        m_cta->setObjectName(QStringLiteral("exercise-solution-bar"));
        m_column->addWidget(m_cta);
    }
    // Set on each call and not only when the bar is made, because the label follows m_whole.
    m_cta->button()->setLabel(
        ui::LiveText(m_whole ? "exercises.solution.hide" : "exercises.solution.show"));
    m_cta->setBusy(m_whole && reveal->loading());
}

// Hides an open solution, opens a loaded one at once, and otherwise requests it, with the
// confirmation first where that is still due.
void ExerciseScreen::onCta() {
    if (!m_exercise)
        return;
    if (m_whole) {
        m_whole = false;
        refresh();
        return;
    }
    if (m_solution && m_solution->hasValue() && !m_solution->hasError()) {
        m_whole = true;
        refresh();
        announce(Tr::tr(u"exercises.solution.revealed"));
        return;
    }
    const auto fetch = [this] {
        // m_whole is set before the request so that the bar can show it as busy. m_pending is
        // cleared so that onSolution opens the whole solution and not a question asked for
        // earlier.
        m_whole = true;
        m_pending.reset();
        requestSolution();
        refresh();
    };
    // The dialog is skipped once this page has made a request or the solution counts as viewed.
    // Declining leaves m_listening false, so the next tap asks again.
    if (!m_listening && !viewed()) {
        confirmTried(fetch);
        return;
    }
    fetch();
}

void ExerciseScreen::reveal(int index) {
    if (!m_exercise)
        return;
    // remove returns true only if the index was in the set, so one call both tests for an open
    // step and closes it.
    if (m_revealed.remove(index)) {
        refresh();
        return;
    }
    // A tap on another question is ignored meanwhile, so m_pending still names the question that
    // started the request.
    if (m_solution && m_solution->isLoading())
        return; // a request is under way
    if (m_solution && m_solution->hasValue() && !m_solution->hasError()) {
        m_revealed.insert(index);
        refresh();
        announce(Tr::tr(u"exercises.solution.step_revealed", {{QStringLiteral("n"), index + 1}}));
        return;
    }
    const auto fetch = [this, index] {
        m_pending = index;
        requestSolution();
        refresh();
    };
    // After a failure the request was confirmed already.
    if (!m_listening && !viewed()) {
        confirmTried(fetch);
        return;
    }
    fetch();
}

// The first call starts following the provider; later calls only invalidate it, since following it
// twice would bring each state to onSolution twice.
void ExerciseScreen::requestSolution() {
    if (m_listening) {
        m_context.container.invalidate(providers::exerciseSolutionProvider(m_id));
        return;
    }
    m_listening = true;
    state::follow(m_lifetime, m_context.container, providers::exerciseSolutionProvider(m_id),
                  [this](const SolutionState* previous, const SolutionState& next) {
                      onSolution(previous, next);
                  });
}

void ExerciseScreen::onSolution(const SolutionState* previous, const SolutionState& next) {
    // Stored before the check below, so that refresh shows loading and error states as well.
    m_solution = next;
    // Only a change into a ready value opens anything.
    if (!isReady(next) || (previous && isReady(*previous))) {
        refresh();
        return;
    }
    std::optional<QList<models::ExampleBlock>> steps;
    if (m_exercise)
        steps = matchSolutionSteps(m_exercise->questions.size(), next.valueOrNull()->blocks);
    // A single step opens only if the steps were paired and a question asked for it. With
    // m_pending at 1 and paired steps, index 1 is opened and announced as step 2; if the steps do
    // not pair, the same request sets m_whole instead.
    const std::optional<int> target = steps ? m_pending : std::nullopt;
    if (target)
        m_revealed.insert(*target);
    else
        m_whole = true;
    // Reached only on success. After a failure m_pending stays set, so the error remains on its
    // card and a retry still opens the question that was asked for.
    m_pending.reset();
    refresh();
    announce(target
                 ? Tr::tr(u"exercises.solution.step_revealed", {{QStringLiteral("n"), *target + 1}})
                 : Tr::tr(u"exercises.solution.revealed"));
}

// Asks for no confirmation and leaves m_pending and m_whole alone; the new states arrive through
// the follow that requestSolution set up.
void ExerciseScreen::retry() {
    m_context.container.invalidate(providers::exerciseSolutionProvider(m_id));
}

// A local entry replaces the exercise's own progress completely: if it says not viewed, that holds
// even where the exercise says viewed. With neither present the answer is false.
bool ExerciseScreen::viewed() const {
    if (m_entry)
        return m_entry->solutionViewed;
    return m_exercise && m_exercise->progress.solutionViewed;
}

// Uses the same order of sources as viewed, so a local status shows without the exercise being
// loaded again.
bool ExerciseScreen::solved() const {
    if (m_entry)
        return m_entry->solved;
    return m_exercise && m_exercise->progress.solved;
}

void ExerciseScreen::confirmTried(std::function<void()> then) {
    // Tests and sets the flag in one step; a request made while the dialog is open is dropped
    // together with its then.
    if (std::exchange(m_confirming, true))
        return; // one question at a time
    const std::function<ui::ConfirmDialogOptions()> options = solutionConfirmDialog();
    // Both outcomes clear m_confirming, otherwise no later tap could open the dialog again. It is
    // cleared before then runs, so then may itself lead to another question.
    m_lifetime.track([&] { return ui::showConfirmDialog(this, options); },
                     [this, then = std::move(then)](bool confirmed) {
                         m_confirming = false;
                         if (confirmed)
                             then();
                     },
                     [this](std::exception_ptr) { m_confirming = false; });
}

void ExerciseScreen::announce(const QString& text) {
    ui::announce(this, text, layoutDirection());
}

std::optional<ExerciseStatus> ExerciseScreen::selectedStatus() const {
    // The choice made on this page comes first, so not solved stays marked after the pupil picks
    // it.
    if (m_chosen)
        return m_chosen;
    // Not solved is never chosen for the pupil from what is stored.
    return solved() ? std::optional(ExerciseStatus::solved) : std::nullopt;
}

void ExerciseScreen::setStatus(ExerciseStatus status) {
    // One save at a time: previous below is then the choice from before this save, which is what a
    // failure has to restore.
    if (m_saving || !m_exercise)
        return;
    // Looked up at the tap and held weakly, because the host may be gone when the save ends; the
    // message is then left out.
    const QPointer<ui::SnackBarHost> notes = ui::SnackBarHost::of(this);
    const QString confirmation =
        Tr::tr(status == ExerciseStatus::solved ? u"exercises.status.saved_solved"
                                                : u"exercises.status.saved_unsolved");
    const models::QuizSettings settings = m_context.container.read(providers::quizSettingsProvider);
    const std::optional<ExerciseStatus> previous = m_chosen;
    core::Haptics::selection(settings);
    m_saving = true;
    // The choice shows at once, before the save is answered, and the chips are told that a save is
    // running.
    m_chosen = status;
    refresh();

    auto overlay = m_context.container.notifierHandle(providers::exerciseStatusOverlayProvider);
    // The overlay is handed the progress that came with the exercise, not m_entry, which came from
    // the overlay itself.
    const models::ExerciseProgress stored = m_exercise->progress;
    const qint64 id = m_id;
    // The change is the overlay's to finish: it is sent and kept (or rolled back) also when the
    // page goes meanwhile; only what the page shows of it ends with the page.
    m_context.appLifetime.track([&] { return overlay->setStatus(id, status, stored); },
                                m_lifetime.bind([this, notes, status, settings,
                                                 confirmation](const models::ExerciseProgress&) {
                                    // The success feedback waits for the finished save and is
                                    // given for solved only, while the selection feedback above
                                    // comes with either choice at the tap.
                                    if (status == ExerciseStatus::solved)
                                        core::Haptics::success(settings);
                                    if (notes) {
                                        notes->hideCurrent();
                                        notes->show(confirmation);
                                    }
                                    m_saving = false;
                                    refresh();
                                }),
                                m_lifetime.bind([this, notes, previous](std::exception_ptr error) {
                                    // previous can be empty, and selectedStatus then goes back to
                                    // what solved says.
                                    m_chosen = previous;
                                    if (notes) {
                                        notes->hideCurrent();
                                        notes->show(l10n::errorText(error));
                                    }
                                    m_saving = false;
                                    refresh();
                                }));
}

} // namespace orva::features::exercises
