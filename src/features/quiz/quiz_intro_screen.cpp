/*
 * Draws a quiz's start page from two followed sources, the draft store and the quiz, and launches
 * the player. New values go through render(), which picks the app bar, one body (skeleton, error
 * or list) and the start button; fillList() rebuilds the cards of a loaded quiz. The outer column
 * keeps a fixed order: bar at index 0, body at 1, start button last. start() sets m_busy, removes
 * the draft if a fresh start is wanted, and hands over to openPlayer(), which clears m_busy when
 * the player closes.
 */
#include "features/quiz/quiz_intro_screen.h"

#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/widgets/quiz_intro_cards.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/safe_area.h"

#include <QVBoxLayout>

namespace orva::features::quiz {

QuizIntroScreen::QuizIntroScreen(ui::ScreenContext& context, qint64 quizId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quizId(quizId) {
    setObjectName(QStringLiteral("quiz-intro"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The bar has to be in the column first, because setContent() inserts the body at index 1.
    renderAppBar(false);
    state::follow(m_lifetime, context.container, quizDraftStoreProvider,
                  [this](const std::shared_ptr<QuizDraftStore>& store) {
                      m_store = store;
                      // Before the first quiz value nothing has been drawn, so the store is only
                      // kept; the first render then reads it through hasDraft().
                      if (m_mode != Mode::none)
                          render();
                  });
    state::follow(m_lifetime, context.container, providers::quizProvider(quizId),
                  [this](const state::AsyncValue<models::Quiz>& value) {
                      m_value = value;
                      render();
                  });
}

QuizIntroScreen::~QuizIntroScreen() {
    // The followers' callbacks capture this, so they end before the members go.
    m_lifetime.end();
}

models::QuizLaunch QuizIntroScreen::launchFor(const models::Quiz& quiz) {
    return models::QuizLaunch{models::QuizSource::quiz, quiz.id,
                              quiz.defaultMode == models::QuizMode::exam
                                  ? models::QuizModeArg::exam
                                  : models::QuizModeArg::practice,
                              std::nullopt};
}

// An error counts as no quiz, even if the value still carries earlier data; render() and start()
// use the same test.
bool QuizIntroScreen::hasDraft() const {
    const models::Quiz* quiz = m_value.hasError() ? nullptr : m_value.valueOrNull();
    return quiz && m_store && m_store->hasQuizDraft(quiz->id, quiz->progress.attemptsCount);
}

QCoro::Task<void> QuizIntroScreen::reload() {
    return m_context.container.reload(providers::quizProvider(m_quizId));
}

void QuizIntroScreen::renderAppBar(bool loaded) {
    // Rebuilt only when loaded changes, so further values of a loaded quiz leave the present bar
    // and its favourite button alone.
    if (m_appBar && m_barLoaded == loaded)
        return;
    ui::AppBarOptions options;
    options.title = ui::LiveText("quiz.intro.title");
    const models::Quiz* quiz = m_value.valueOrNull();
    if (loaded && quiz)
        options.actions << new ui::FavoriteButton(m_context.container, models::FavoriteType::quiz,
                                                  quiz->id, quiz->title);
    auto* bar = new ui::AppBar(std::move(options));
    // Replacing in place keeps the bar at index 0.
    if (m_appBar) {
        delete m_column->replaceWidget(m_appBar, bar); // the old item is ours to free
        m_appBar->hide();
        m_appBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_appBar = bar;
    m_barLoaded = loaded;
}

void QuizIntroScreen::setContent(QWidget* content, Mode mode) {
    ui::retireFromLayout(m_column, m_content);
    m_content = content;
    m_mode = mode;
    // Index 1 lies between the bar and the start button; the stretch gives the body the spare
    // height.
    m_column->insertWidget(1, content, 1);
}

void QuizIntroScreen::render() {
    const models::Quiz* quiz = m_value.hasError() ? nullptr : m_value.valueOrNull();
    renderAppBar(quiz != nullptr);
    if (!quiz) {
        // These widgets go with the retired page, so the pointers are dropped for the accessors
        // not to return them.
        m_page = nullptr;
        m_hero = nullptr;
        m_rules = nullptr;
        m_best = nullptr;
        m_draft = nullptr;
        // An error view is built for each error value, so its text matches the latest one; a
        // skeleton already on screen is kept.
        if (m_value.hasError())
            setContent(
                new ui::ErrorStateView(
                    m_value.error(), [this] { m_lifetime.track([&] { return reload(); }, [] {}); }),
                Mode::error);
        else if (m_mode != Mode::skeleton)
            setContent(intro::introSkeleton(), Mode::skeleton);
    } else {
        // The scroll page is made only on entering the loaded state; later values just refill it.
        if (m_mode != Mode::loaded) {
            ui::ScrollPageOptions options;
            options.margins = ui::AppSpacing::all(ui::AppSpacing::lg);
            options.paintsPage = false;
            options.refresh = [this] { return reload(); };
            options.session = &m_context.container;
            m_page = new ui::ScrollPage(std::move(options));
            m_page->column()->setSpacing(ui::AppSpacing::lg);
            setContent(m_page, Mode::loaded);
        }
        fillList(*quiz);
    }

    // A loaded quiz with no questions shows its cards but gets no start button.
    const bool startable = quiz && intro::questionCountOf(*quiz) > 0;
    if (!startable) {
        if (m_cta) {
            ui::retireFromLayout(m_column, m_cta);
            m_cta = nullptr;
        }
        return;
    }
    if (!m_cta) {
        m_cta = new ui::StickyCta(
            QString(), [this] { start(false); }, ui::MaterialIcon{QStringLiteral("play_arrow")});
        m_column->addWidget(m_cta);
    }
    // Set at each render, since a draft can appear or vanish while the button stays.
    m_cta->button()->setLabel(ui::LiveText(hasDraft() ? "quiz.intro.resume" : "quiz.intro.start"));
    m_cta->setBusy(m_busy);
}

void QuizIntroScreen::fillList(const models::Quiz& quiz) {
    // The old list may hold the button being pressed: it goes once control is back. The
    // column stays, and with it the scroll position.
    m_page->clearColumn();
    QVBoxLayout* column = m_page->column();
    m_hero = new intro::HeroCard(quiz);
    column->addWidget(m_hero);
    m_rules = new intro::Rules(quiz);
    column->addWidget(m_rules);
    // The old card went with the cleared column, and a quiz without a best score gets no new one.
    m_best = nullptr;
    if (quiz.progress.bestPercent) {
        m_best = new intro::BestAttempt(quiz, [this, id = quiz.id] {
            m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::quizHistory(id)); },
                             [](const QVariant&) {});
        });
        column->addWidget(m_best);
    }
    m_draft = nullptr;
    if (hasDraft()) {
        // The first callback resumes the draft, the second deletes it and starts afresh.
        m_draft = new intro::DraftBanner([this] { start(false); }, [this] { start(true); });
        column->addWidget(m_draft);
    }
    column->addStretch(1);
}

void QuizIntroScreen::start(bool fresh) {
    const models::Quiz* loaded = m_value.hasError() ? nullptr : m_value.valueOrNull();
    // Busy from the first press: a second press while the draft is deleted or the player is
    // open does nothing.
    if (m_busy || !loaded)
        return;
    // A copy, because m_value may be replaced while the draft is being removed.
    const models::Quiz quiz = *loaded;
    m_busy = true;
    if (m_cta)
        m_cta->setBusy(true);
    // The key comes from the same launch that openPlayer() puts into the route. Without a key or a
    // store there is nothing to remove, and the player opens directly.
    const std::optional<QString> key = QuizDraftStore::keyFor(launchFor(quiz));
    if (!fresh || !m_store || !key) {
        openPlayer(quiz);
        return;
    }
    // The done callback holds this copy, so the store outlives the removal even if m_store changes
    // meanwhile.
    std::shared_ptr<QuizDraftStore> store = m_store;
    m_lifetime.track(
        store->remove(*key), [this, quiz, store] { openPlayer(quiz); },
        [this](std::exception_ptr) {
            // The draft is still there: nothing opens.
            m_busy = false;
            render();
        });
}

void QuizIntroScreen::openPlayer(const models::Quiz& quiz) {
    m_lifetime.track(
        [&] { return ui::AppNav::open(*this, ui::Routes::quizPlayer(launchFor(quiz))); },
        [this](const QVariant&) {
            // Cleared before render(), which passes m_busy on to the start button.
            m_busy = false;
            // The best score and the draft are current only after a new fetch.
            m_context.container.invalidate(providers::quizProvider(m_quizId));
            render();
        });
}

} // namespace orva::features::quiz
