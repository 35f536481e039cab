/*
 * Hosts a flashcard run as a page: an app bar with a counter above a body that changes with the
 * run. The feature flag decides whether a session is followed at all. Each session state goes to
 * render(), which picks the kind of body, and setBody() is the one place that swaps the view. One
 * lifetime covers the page and another the current session, so a session can be replaced while the
 * page stays. A failed grade is kept by the page itself, outside the session state, and is passed
 * to the card view.
 */
#include "features/reviews/flashcards_screen.h"

#include "core/feedback/haptics.h"
#include "core/network/api_exception.h"
#include "features/reviews/flashcards_views.h"
#include "features/reviews/reviews_hub_model.h"
#include "features/reviews/widgets/flip_card.h"
#include "features/reviews/widgets/review_title.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "providers/review_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/page_back.h"

#include <QVBoxLayout>

namespace orva::features::reviews {

namespace {

// Unlike a bare rethrow, this accepts a null pointer and answers false for it.
bool isDeletedCard(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const core::ApiException& e) {
        return e.code() == core::ApiErrorCode::notFound;
    } catch (...) {
    }
    return false;
}

ui::EmptyState* flashcardsEmptyState(const char* title, const char* message, const char* icon,
                                     ui::LiveText action = {},
                                     std::function<void()> onAction = {}) {
    ui::EmptyStateOptions o;
    o.title = ui::LiveText(title);
    o.message = ui::LiveText(message);
    o.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    o.hue = *ui::AppHues::byName(u"teal");
    o.actionLabel = std::move(action);
    o.onAction = std::move(onAction);
    return new ui::EmptyState(o);
}

} // namespace

FlashcardsScreen::FlashcardsScreen(ui::ScreenContext& context, std::optional<qint64> unitId,
                                   std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_title(title && !title->isEmpty() ? title : std::nullopt)
    , m_key{true, unitId} {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_counter = new CardCounter;
    // Hidden until render() finds a card; toolbarHeight() reads this to decide whether the title
    // must leave room.
    m_counter->hide();
    ui::AppBarOptions bar;
    bar.titleView = new ReviewTitle(ui::LiveText("reviews.flashcards.title"), m_title);
    bar.actions = {m_counter};
    bar.toolbarHeight = [this](int width) { return toolbarHeight(width); };
    m_appBar = new ui::AppBar(std::move(bar), this);
    column->addWidget(m_appBar);
    m_switcher = new ui::FadeThroughSwitcher;
    column->addWidget(m_switcher, 1);
    // Comes last because flagChanged() works on the counter and the switcher made above.
    state::follow(m_lifetime, context.container, flashcardsFlagProvider,
                  [this](const std::optional<bool>& flag) { flagChanged(flag); });
}

FlashcardsScreen::~FlashcardsScreen() {
    // Nothing of this page hears the invalidation; the handle still reads the run.
    m_sessionLifetime.end();
    m_lifetime.end();
    // Members are destroyed only after the destructor's body, so m_controller can still be read
    // here.
    onPopped();
}

QWidget* FlashcardsScreen::bodyView() const {
    return m_switcher->view();
}

int FlashcardsScreen::toolbarHeight(int) const {
    // isHidden() reports only the widget's own hide(), so the answer is right even before the page
    // itself is on screen, when isVisible() would be false.
    const bool counted = !m_counter->isHidden();
    const qreal room =
        counted ? CardCounter::widthOf(this, m_counter->current(), m_counter->total()) : 0;
    return ReviewTitle::toolbarHeightFor(this, l10n::Tr::tr(u"reviews.flashcards.title"), m_title,
                                         room);
}

void FlashcardsScreen::flagChanged(std::optional<bool> flag) {
    // An unknown flag equals the initial empty m_flag. Without the test of m_body the first call
    // would return here and the page would have no body.
    if (flag == m_flag && m_body)
        return;
    m_flag = flag;
    if (!flag) {
        setBody(Body::skeleton, nullptr);
        return;
    }
    if (!*flag) {
        // No session at all: nothing asks for the cards.
        m_sessionLifetime.end();
        // With an empty handle, the flip callback and grade() return early.
        m_controller = {};
        m_counter->hide();
        setBody(Body::disabled, nullptr);
        return;
    }
    followSession();
}

// Also used to change to another key: the old session is let go first, and its failure is cleared
// so that it cannot appear over the new run.
void FlashcardsScreen::followSession() {
    m_sessionLifetime.end();
    m_failure = nullptr;
    state::follow(m_sessionLifetime, m_context.container, flashcardSessionControllerProvider(m_key),
                  [this](const FlashcardSessionState& s) { render(s); });
    // The card view's callbacks read m_controller when pressed, not when created, so they use the
    // handle of the session followed last.
    m_controller = m_context.container.notifierHandle(flashcardSessionControllerProvider(m_key));
}

void FlashcardsScreen::render(const FlashcardSessionState& s) {
    const Flashcard* card = s.current();
    m_counter->setVisible(card != nullptr);
    // The index starts at 0, so the first of 12 cards shows as 1 of 12.
    if (card)
        m_counter->setCount(s.index + 1, s.total());
    // The height of the bar depends on the counter's width, so both are asked to measure again
    // after a change.
    m_counter->updateGeometry();
    m_appBar->updateGeometry();

    switch (ui::asyncViewKindOf(s.cardsValue)) {
    case ui::AsyncViewKind::skeleton:
        setBody(Body::skeleton, nullptr);
        return;
    case ui::AsyncViewKind::error:
        // The same error arriving again keeps its view; a different one needs a new view.
        if (m_body != Body::error || m_shownError != s.cardsValue.error()) {
            m_shownError = s.cardsValue.error();
            // Without this, setBody() would see the error body already shown and return before
            // building the new view.
            m_body.reset();
            setBody(Body::error, nullptr);
        }
        return;
    case ui::AsyncViewKind::data:
        break;
    }
    // Must come before the test for a missing card, since current() is null both for an empty list
    // and past the last card. Only the second is the end of a run.
    if (s.total() == 0) {
        setBody(m_key.due ? Body::emptyDue : Body::emptyAll, nullptr);
        return;
    }
    if (!card) {
        // The closing view is made once, from the state in which the run ended; later states do
        // not rebuild it.
        if (m_body != Body::end)
            setBody(Body::end, new SessionEnd(s, !m_key.due, [this] {
                        // After the press has returned: the page goes with the button.
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                // The queued call has this page as its context, so Qt drops it if
                                // the page is destroyed first.
                                if (const auto back = ui::nearestPageBack(this))
                                    back->goBack();
                            },
                            Qt::QueuedConnection);
                    }));
        return;
    }
    // One view serves card after card; it is built only when another body was showing, and
    // present() below fills it.
    if (m_body != Body::card) {
        SessionViewInput in;
        in.onFlip = [this] {
            if (m_controller)
                m_controller->flip();
        };
        in.onGrade = [this](FlashcardGrade g) { grade(g); };
        in.now = [this] { return m_context.container.read(providers::clockProvider)->now(); };
        auto* view = new SessionView(std::move(in));
        setBody(Body::card, view);
        // Set after setBody(), which clears m_session.
        m_session = view;
    }
    m_session->present(s, m_failure);
}

// A null view asks for one to be built from the body. The end and card bodies have no view of
// their own here, so their callers must pass one.
void FlashcardsScreen::setBody(Body body, QWidget* view) {
    // A plain state shown already stays; the run's views are given anew only when they change.
    if (m_body == body && !view)
        return;
    // Must be read before m_body is set, as it tells the switcher whether a view came before this
    // one.
    const bool first = !m_body.has_value();
    m_body = body;
    m_session = nullptr;
    if (!view) {
        switch (body) {
        case Body::skeleton:
            view = makeSessionSkeleton();
            break;
        case Body::disabled:
            view = flashcardsEmptyState("reviews.flashcards.disabled_title",
                                        "reviews.flashcards.disabled_message", "style");
            break;
        case Body::error:
            // Trying again invalidates the cards, not the session. The session watches them and so
            // is built anew.
            view = new ui::ErrorStateView(m_shownError, [this] {
                m_context.container.invalidate(providers::flashcardsProvider(m_key));
            });
            break;
        case Body::emptyDue:
            view = flashcardsEmptyState(
                "reviews.flashcards.empty_due_title", "reviews.flashcards.empty_due_message",
                "task_alt", ui::LiveText("reviews.flashcards.review_all"), [this] { reviewAll(); });
            break;
        case Body::emptyAll:
            view = flashcardsEmptyState("reviews.flashcards.empty_all_title",
                                        "reviews.flashcards.empty_all_message", "style");
            break;
        case Body::end:
        case Body::card:
            break;
        }
    }
    m_switcher->setView(view, !first);
}

void FlashcardsScreen::grade(FlashcardGrade g) {
    if (!m_controller)
        return;
    core::Haptics::selection(m_context.container.read(providers::quizSettingsProvider));
    // The banner goes as soon as the next grade starts.
    m_failure = nullptr;
    // Presents the unchanged state once more without a failure, to take the banner away before the
    // request is sent.
    if (m_session && m_controller.mounted())
        m_session->present(m_controller->state(), nullptr);
    m_lifetime.track([&] { return m_controller->grade(g); },
                     [this](const std::optional<std::exception_ptr>& failure) {
                         // A deleted card simply gives way to the next one.
                         m_failure = failure && !isDeletedCard(*failure) ? *failure : nullptr;
                         // The failure is not part of the session state, so render() has to be
                         // called here to show it. The check is needed because the run may have
                         // ended while the grade was on its way.
                         if (m_controller.mounted())
                             render(m_controller->state());
                     });
}

// Switching due off changes the key, so followSession() picks another session of the provider
// family. No grades are lost, as this is offered only when the due list is empty.
void FlashcardsScreen::reviewAll() {
    if (!m_key.due)
        return;
    m_key.due = false;
    followSession();
}

// Leaving after 3 of 10 cards were graded makes the hub's counts stale and invalidates them.
// Leaving with no grades changes nothing, and skipped cards do not count as graded.
void FlashcardsScreen::onPopped() {
    if (!m_controller.mounted())
        return;
    const FlashcardSessionState& s = m_controller->state();
    // A finished run has done so already.
    if (s.reviewed() > 0 && !s.finished())
        m_context.container.invalidate(providers::reviewsProvider);
}

} // namespace orva::features::reviews
