/*
 * Shows the day's challenge as a card to start from, a card with the score once it is done, or an
 * empty state, chosen by its status. Two follows feed the screen: one brings the challenge into
 * the async view, whose builder is buildBody; the other brings the draft store and the streak,
 * which touch only the start bar and the badge. The card and the start label both rest on
 * dailyPlayable, so they agree on whether there is something to start. The card pointers are
 * cleared at each rebuild and set again by the branch that makes a card.
 */
#include "features/quiz/daily_challenge_screen.h"

#include "core/format/arabic_date.h"
#include "core/format/numbers.h"
#include "core/storage/local_store.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "l10n/tr.h"
#include "providers/home_providers.h"
#include "providers/quiz_providers.h"
#include "state/follow.h"
#include "state/provider.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

using l10n::Tr;

// Needs the hue table to hold "amber", as the lookup's result is dereferenced straight away.
ui::AppHue dailyAmber() {
    return *ui::AppHues::byName(u"amber");
}

// The label is made without a parent: the Qt layout it is added to hands it to the widget that the
// layout belongs to.
ui::KitText* dailyText(ui::LiveText text, ui::StyleOf style, bool centred = false) {
    auto* label = new ui::KitText(std::move(text), std::move(style));
    if (centred)
        label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

QString dailyDateLabel(const QString& text) {
    // A full ISO date and time is tried first. If that fails, the first ten characters are read as
    // a date, so "2025-03-09 extra" still gives 9 March 2025. Text that fits neither is returned
    // as it came, spaces included.
    QDate date = QDateTime::fromString(text.trimmed(), Qt::ISODate).date();
    if (!date.isValid())
        date = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    if (!date.isValid())
        return text;
    // Only the day matters here; noon keeps it clear of midnight, which some time zones skip when
    // their clocks change.
    return core::ArabicDate::full(QDateTime(date, QTime(12, 0)));
}

QString dailyFactsLine(const models::DailyChallenge& challenge) {
    // The loaded list wins over the announced count: 10 questions in the list with a
    // questionsCount of 12 are shown as 10. The count serves only when there is no list.
    const qint64 n = challenge.questions ? challenge.questions->size() : challenge.questionsCount;
    QString line = Tr::trCount(u"questions", n);
    if (challenge.timeLimitSeconds)
        line += QStringLiteral(" • ") + quizDurationLabel(*challenge.timeLimitSeconds);
    return line;
}

// The percentage is taken from the result and not worked out from the two scores, so a score of 8,
// a maximum of 10 and a percent of 80 are formatted independently.
QString dailyScoreLine(const models::DailyResult& result) {
    return core::formatNumber(result.score) + QStringLiteral(" / ") +
           core::formatNumber(result.maxScore) + QStringLiteral(" • ") +
           core::formatPercent(result.percent);
}

// Being available is not enough: a missing or empty question list also makes the challenge
// unplayable. The body, the start label and the draft lookup share this test.
bool dailyPlayable(const models::DailyChallenge& challenge) {
    return challenge.status == models::DailyStatus::available && challenge.questions &&
           !challenge.questions->isEmpty();
}

namespace {

// A help glyph beside the questions phrase and the time limit.
QHBoxLayout* dailyFactsRow(const models::DailyChallenge& challenge) {
    // The row starts without a parent. The card's column takes it over through addLayout, and its
    // widgets then become children of the card's body.
    auto* facts = new QHBoxLayout;
    facts->setSpacing(ui::AppSpacing::xs);
    facts->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("help")}, 18,
                                      [](const ui::AppTheme& t) { return t.tokens->brandInk; }),
                     0, Qt::AlignVCenter);
    auto* factsText = dailyText(ui::LiveText::literal(QString()), [](const ui::AppTheme& t) {
        return t.text.titleMedium.withSize(15);
    });
    // The phrase and the duration are joined in code, so no single translation key could refresh
    // the line; it is composed anew for the language instead. The challenge is captured by copy
    // because the callback outlives this call and the reference it was given.
    ui::onLanguageChange(factsText,
                         [factsText, challenge] { factsText->setText(dailyFactsLine(challenge)); });
    facts->addWidget(factsText, 1);
    return facts;
}

// The result is only told at the end: an info glyph and the line, in a soft box.
QWidget* dailyResultNote() {
    auto* note = new QWidget;
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(ui::AppSpacing::sm);
    noteRow->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("info")}, 20,
                                        [](const ui::AppTheme& t) { return t.tokens->brandInk; }),
                       0, Qt::AlignTop);
    noteRow->addWidget(dailyText(ui::LiveText("quiz.daily.result_at_end"),
                                 [](const ui::AppTheme& t) {
                                     return t.text.bodyMedium.withColor(t.tokens->brandInk);
                                 }),
                       1);
    return new QuizBox(
        note,
        [](const ui::AppTheme& t) {
            return QuizBoxLook{t.tokens->brandSoft, {}};
        },
        12, QMargins(12, 12, 12, 12));
}

} // namespace

// --- cards --------------------------------------------------------------------------------

DailyHeroCard::DailyHeroCard(const models::DailyChallenge& challenge, QWidget* parent)
    : QWidget(parent) {
    const ui::AppHue amber = dailyAmber();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    // The hue is captured by value since the style functions can run again after the constructor
    // has returned, for example on a theme change.
    top->addWidget(new QuizIconTile(
        ui::MaterialIcon{QStringLiteral("bolt")}, 56, 30, 16,
        [amber](const ui::AppTheme& t) { return amber.wash(t.brightness); },
        [amber](const ui::AppTheme& t) { return amber.mark(t.brightness); }));
    top->addStretch(1);
    // An empty holder with a layout of its own keeps the badge's place, so setStreak can add or
    // replace the pill later without disturbing the rest of the card.
    m_badgeSlot = new QWidget;
    auto* slot = new QHBoxLayout(m_badgeSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_badgeSlot, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(ui::AppSpacing::lg);

    auto* title = dailyText(ui::LiveText("quiz.daily.title"), [](const ui::AppTheme& t) {
        return t.text.headlineSmall.withSize(20).withWeight(800);
    });
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    column->addSpacing(ui::AppSpacing::xs);
    auto* date = dailyText(ui::LiveText::literal(dailyDateLabel(challenge.date)),
                           [](const ui::AppTheme& t) { return t.text.bodyMedium; });
    date->setTextDirection(Qt::RightToLeft); // Arabic in every language, as the title above
    column->addWidget(date);
    column->addSpacing(ui::AppSpacing::lg);

    column->addLayout(dailyFactsRow(challenge));
    column->addSpacing(ui::AppSpacing::md);
    column->addWidget(dailyResultNote());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(quizPlainCard(body, 20, 20));
}

// Replaces the badge instead of updating it; none leaves the slot empty. It can be called again
// and again, on a new card as well as on one already shown.
void DailyHeroCard::setStreak(std::optional<models::Streak> streak) {
    if (m_badge) {
        // deleteLater leaves the old pill alive until the event loop runs, so it is hidden first;
        // otherwise both pills could share the slot for a moment.
        m_badge->hide();
        m_badge->deleteLater();
        m_badge.clear();
    }
    if (!streak)
        return;
    auto* badge =
        ui::PillView::streak(static_cast<int>(streak->current), static_cast<int>(streak->best));
    m_badgeSlot->layout()->addWidget(badge);
    m_badge = badge;
}

DailyDoneCard::DailyDoneCard(const models::DailyChallenge& challenge,
                             std::function<void(qint64)> onReview, QWidget* parent)
    : QWidget(parent) {
    const ui::AppHue amber = dailyAmber();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new ui::IconView(ui::MaterialIcon{QStringLiteral("emoji_events")}, 56,
                         [amber](const ui::AppTheme& t) { return amber.mark(t.brightness); }),
        0, Qt::AlignHCenter);
    column->addSpacing(ui::AppSpacing::md);
    column->addWidget(dailyText(
        ui::LiveText("quiz.daily.done"), [](const ui::AppTheme& t) { return t.text.titleLarge; },
        true));
    column->addSpacing(ui::AppSpacing::xs);
    column->addWidget(dailyText(
        ui::LiveText::literal(dailyDateLabel(challenge.date)),
        [](const ui::AppTheme& t) { return t.text.bodyMedium; }, true));
    // A finished challenge may come without a result; the card then goes from the date straight to
    // the closing text, and m_score is not set here.
    if (const auto& result = challenge.result) {
        column->addSpacing(ui::AppSpacing::lg);
        // Copied out because the style function runs later, when the challenge reference may no
        // longer be valid.
        const bool passed = result->passed;
        auto* score = dailyText(
            ui::LiveText::literal(dailyScoreLine(*result)),
            [passed](const ui::AppTheme& t) {
                ui::TextStyle s = t.text.headlineMedium.withWeight(800).withColor(
                    passed ? t.tokens->positiveInk : t.tokens->negativeInk);
                s.tabular = true;
                return s;
            },
            true);
        // Fixed left to right so that score, slash and maximum keep their order in a right-to-left
        // interface, where 8 of 10 could otherwise read as 10 of 8.
        score->setTextDirection(Qt::LeftToRight);
        column->addWidget(score);
        m_score = score;
    }
    column->addSpacing(ui::AppSpacing::md);
    column->addWidget(dailyText(
        ui::LiveText("quiz.daily.come_back"),
        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, true));
    // The review is opened by attempt id, so the button exists only for a positive one. With an id
    // of 0, or no result, m_review is not set here.
    if (challenge.result && challenge.result->attemptId > 0) {
        column->addSpacing(ui::AppSpacing::lg);
        m_review = new ui::KitButton(ui::ButtonKind::outlined);
        m_review->setContent({{}, ui::MaterialIcon{QStringLiteral("checklist")}, false});
        m_review->setLabel(ui::LiveText("quiz.daily.view_result"));
        // The click comes long after construction, so the handler owns its copy of the id and the
        // moved callback.
        const qint64 attempt = challenge.result->attemptId;
        connect(m_review, &QAbstractButton::clicked, this,
                [onReview = std::move(onReview), attempt] { onReview(attempt); });
        column->addWidget(m_review, 0, Qt::AlignHCenter);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(quizPlainCard(body, 20, 20));
}

// --- screen -------------------------------------------------------------------------------

namespace {

// The draft store (where a started challenge waits) and the study streak, which the home value
// carries (none until it has come), as one value.
struct ChallengeSurroundings {
    std::shared_ptr<QuizDraftStore> drafts;
    std::optional<models::Streak> streak;

    // The stores compare by pointer and the streaks by value, so two values are equal when they
    // share the same store object and hold equal streaks.
    bool operator==(const ChallengeSurroundings&) const = default;
};

const state::Provider<ChallengeSurroundings>
    challengeSurroundingsProvider(state::autoDispose, [](state::Ref& ref) {
        ChallengeSurroundings around;
        // Both sources are watched, so a change in either builds a new value. The store does not
        // wait for the home data: the value is complete without a streak.
        around.drafts = ref.watch(quizDraftStoreProvider);
        const auto home = ref.watch(providers::homeProvider);
        if (const models::HomeData* data = home.valueOrNull())
            around.streak = data->streak;
        return around;
    });

} // namespace

DailyChallengeScreen::DailyChallengeScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_frame(
          *this, context, "quiz.daily.app_bar",
          [this] { return m_context.container.reload(providers::dailyChallengeProvider); },
          ui::MaterialIcon{QStringLiteral("bolt")}, [this] { start(); },
          [this] { return startLabel(); }) {
    // The view is created before the frame receives it and before the challenge is followed, since
    // both steps need it.
    m_async = new ui::AsyncValueView<models::DailyChallenge>(
        [this](const models::DailyChallenge& challenge) { return buildBody(challenge); });
    m_async->setLoading([] {
        return new ui::Skeleton(new ui::SkeletonBox(240, std::nullopt, ui::AppRadius::quizCard));
    });
    m_frame.setBody(m_async, m_lifetime);

    state::follow(m_lifetime, context.container, challengeSurroundingsProvider,
                  [this, first = true](const ChallengeSurroundings& around) mutable {
                      // The exchange stands first so that it runs on every call and clears the
                      // flag. It also makes the first call count as a move when the store is null,
                      // equal to the initial m_drafts. The comparison has to come before m_drafts
                      // is overwritten below.
                      const bool storeMoved =
                          std::exchange(first, false) || around.drafts != m_drafts;
                      m_drafts = around.drafts;
                      // A value without a streak leaves the last known one in place, so the badge
                      // does not vanish when the home data has none to give.
                      if (around.streak)
                          m_streak = around.streak;
                      // The streak and the challenge may arrive in either order. A hero card
                      // already on show gets the streak here; one built later takes m_streak in
                      // buildBody.
                      if (m_hero)
                          m_hero->setStreak(m_streak);
                      // The label depends on whether a draft exists, hence on the store; a change
                      // of streak alone does not need the bar drawn again.
                      if (storeMoved)
                          m_frame.renderStartBar();
                  });
    m_frame.follow(m_lifetime, providers::dailyChallengeProvider, m_challenge, *m_async);
}

DailyChallengeScreen::~DailyChallengeScreen() {
    // The callbacks given to this lifetime use the screen's members, so it ends here, in the
    // destructor's body, before any member is destroyed.
    m_lifetime.end();
}

// Looks the draft up at each call instead of caching it, under a key made from the challenge's
// date, so a draft kept under another day's key does not count. Without a loaded, playable
// challenge or a store the answer is no.
bool DailyChallengeScreen::hasDraft() const {
    const auto* challenge = m_challenge.valueOrNull();
    if (!challenge || !dailyPlayable(*challenge) || !m_drafts)
        return false;
    return m_drafts->read(core::StoreKeys::dailyDraft(challenge->date), 0).has_value();
}

QWidget* DailyChallengeScreen::buildBody(const models::DailyChallenge& challenge) {
    // The earlier card is about to be replaced, so both pointers are dropped first. Without this,
    // a status that builds no card would leave them on the old one, and a new streak would go to
    // it.
    m_hero.clear();
    m_done.clear();
    ui::EmptyStateOptions empty;
    empty.hue = *ui::AppHues::byName(u"blue");
    empty.icon = ui::MaterialIcon{QStringLiteral("inbox")};
    switch (challenge.status) {
    case models::DailyStatus::noYear:
        empty.title = ui::LiveText("quiz.daily.no_year");
        empty.icon = ui::MaterialIcon{QStringLiteral("school")};
        empty.actionLabel = ui::LiveText("quiz.daily.choose_year");
        empty.onAction = [this] { open(ui::Routes::onboarding()); };
        return new ui::EmptyState(empty);
    case models::DailyStatus::done: {
        auto* card = new DailyDoneCard(
            challenge, [this](qint64 attempt) { open(ui::Routes::quizReview(attempt)); });
        m_done = card;
        return card;
    }
    case models::DailyStatus::available:
        // An available challenge without questions falls through to an empty state, for which
        // startLabel gives no label either.
        if (dailyPlayable(challenge)) {
            auto* card = new DailyHeroCard(challenge);
            card->setStreak(m_streak);
            m_hero = card;
            return card;
        }
        empty.title = ui::LiveText("quiz.daily.empty");
        return new ui::EmptyState(empty);
    // Leaves the switch for the general "unavailable" message below, which also catches a status
    // value outside the listed cases.
    case models::DailyStatus::unknown:
        break;
    }
    empty.title = ui::LiveText("quiz.daily.unavailable");
    return new ui::EmptyState(empty);
}

// None means there is nothing to start. Otherwise a stored draft turns "start" into "resume"; the
// action behind the button is the same for both.
std::optional<ui::LiveText> DailyChallengeScreen::startLabel() const {
    const auto* challenge = m_challenge.valueOrNull();
    if (!challenge || !dailyPlayable(*challenge))
        return std::nullopt;
    return ui::LiveText(hasDraft() ? "quiz.daily.resume" : "quiz.daily.start");
}

void DailyChallengeScreen::start() {
    // Resuming needs no flag: the launch is identical, and the session itself looks for a draft to
    // restore.
    const models::QuizLaunch launch{models::QuizSource::daily, std::nullopt,
                                    models::QuizModeArg::exam, std::nullopt};
    m_frame.start(m_lifetime, launch,
                  [this] { m_context.container.invalidate(providers::dailyChallengeProvider); });
}

void DailyChallengeScreen::open(ui::AppPage page) {
    // The page is captured by reference and moved from, so the function has to run before open
    // returns, and only once. The navigation's result is not needed, hence the empty handler.
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::quiz
