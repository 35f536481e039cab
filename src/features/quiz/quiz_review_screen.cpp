/*
 * Shows an attempt's questions again, each with the given answer and its verdict, under chips that
 * filter by right and wrong. The result is either handed in or followed through a provider; both
 * ways lead through render to showResult, which keeps a copy that fillList reads from. setContent
 * swaps the whole area below the bar, while fillList swaps just the list below the chips. Pointers
 * into replaced widgets are cleared with them, so the other methods test these pointers to learn
 * what is on show.
 */
#include "features/quiz/quiz_review_screen.h"

#include "core/format/numbers.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/verdict_card.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

// reviewShown also covers an attempt with hidden verdicts and a filter without matches, so it does
// not by itself mean that chips or a list exist.
enum ReviewContentKind { reviewLoading, reviewError, reviewShown };

constexpr qreal reviewCardRadius = ui::AppRadius::quizCard;
constexpr qreal reviewDisc = 26;
constexpr int reviewSkeletonItems = 3;
constexpr qreal reviewSkeletonHeight = 220;

const ui::AppHue& reviewBlue() {
    return *ui::AppHues::byName(u"blue");
}

} // namespace

// Keeps the order of the verdicts and numbers them by their place in the full list. For right,
// wrong, right the wrong filter yields a single entry with number 2, so a question has the same
// number under each filter.
QList<ReviewEntry> reviewEntries(const QList<models::QuestionVerdict>& verdicts,
                                 ReviewFilter filter) {
    QList<ReviewEntry> entries;
    for (qsizetype i = 0; i < verdicts.size(); ++i) {
        const models::QuestionVerdict& v = verdicts[i];
        const bool keep = filter == ReviewFilter::all ||
                          (filter == ReviewFilter::correct && v.correct) ||
                          (filter == ReviewFilter::wrong && !v.correct);
        if (keep)
            entries.append({static_cast<int>(i + 1), v});
    }
    return entries;
}

// Stands in for a question whose content is not in the list at hand. The verdict is still shown,
// so the numbering has no gaps.
MissingQuestion::MissingQuestion(int number, const models::QuestionVerdict& verdict,
                                 QWidget* parent)
    : QuizPanel(reviewCardRadius, PanelSurface::elevatedCard, parent)
    , m_number(number) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(ui::AppSpacing::sm);
    row->addWidget(ui::PillView::numberDisc(number, reviewDisc, this), 0, Qt::AlignVCenter);
    row->addWidget(new ui::KitText(
                       ui::LiveText("quiz.review.question_missing"),
                       [](const ui::AppTheme& t) { return t.text.bodyMedium; }, this),
                   1);
    column->addLayout(row);
    column->addSpacing(ui::AppSpacing::md);
    m_card = new VerdictCard(verdict, false, this);
    column->addWidget(m_card);
}

// Joins the settings and the unit table into one value, so the screen has a single change to
// listen to.
const state::Provider<QuestionDisplay>
    questionDisplayProvider(state::autoDispose, [](state::Ref& ref) {
        QuestionDisplay display;
        display.settings = ref.watch(providers::quizSettingsProvider);
        const auto units = ref.watch(providers::quizUnitTableProvider);
        // While the table is loading or after it failed, display.units keeps its default and the
        // review can be shown without waiting.
        if (const grading::UnitTable* table = units.hasError() ? nullptr : units.valueOrNull())
            display.units = *table;
        return display;
    });

// Compares by content, so a table that was loaded again with the same entries does not cause a
// rebuild.
bool sameUnits(const grading::UnitTable& a, const grading::UnitTable& b) {
    return a.families() == b.families() && a.units() == b.units() && a.aliases() == b.aliases();
}

// With a result given, the page is drawn at once from it and the given questions. Without one, the
// attempt is followed by its id and the questions argument goes unused, as the fetched result
// brings its own.
QuizReviewScreen::QuizReviewScreen(ui::ScreenContext& context, qint64 attemptId,
                                   std::optional<models::QuizAttemptResult> result,
                                   std::optional<QList<models::QuizQuestion>> questions,
                                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_attemptId(attemptId)
    , m_given(std::move(result))
    , m_givenQuestions(questions.value_or(QList<models::QuizQuestion>())) {
    setObjectName(QStringLiteral("quiz-review"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("quiz.review.title");
    m_column->addWidget(new ui::AppBar(std::move(bar)));

    state::follow(m_lifetime, context.container, questionDisplayProvider,
                  [this](const QuestionDisplay& display) {
                      // Compared before the members are overwritten; afterwards the two sides
                      // would be equal. The views hold copies of both values, so a real change
                      // needs new views, which fillList builds.
                      const bool changed =
                          !(display.settings == m_settings) || !sameUnits(display.units, m_units);
                      m_settings = display.settings;
                      m_units = display.units;
                      if (changed && m_contentKind == reviewShown)
                          fillList();
                  });
    if (m_given) {
        // Shown as given: nothing is fetched.
        render();
    } else {
        state::follow(m_lifetime, context.container, providers::quizAttemptProvider(attemptId),
                      [this](const state::AsyncValue<models::QuizAttemptResult>& value) {
                          m_value = value;
                          render();
                      });
    }
    // The chips' labels are composed at build: compose them again in the new language.
    ui::onLanguageChange(this, [this] {
        // There are no chips while loading, on an error or with hidden verdicts.
        if (m_chips)
            rebuildChips();
    });
}

QuizReviewScreen::~QuizReviewScreen() {
    m_lifetime.end();
}

// All pointers into the old content are cleared along with it, before the new content is filled.
// The filter is not reset, so the pupil's choice survives a reload.
void QuizReviewScreen::setContent(QWidget* content, int kind) {
    ui::retireFromLayout(m_column, m_content);
    m_chips = nullptr;
    m_listArea = nullptr;
    m_empty = nullptr;
    m_items.clear();
    m_reviewColumn = nullptr;
    m_content = content;
    m_contentKind = kind;
    m_column->addWidget(content, 1);
}

// An error is tested before a value, so it is shown even if an older result is still held.
// Invalidating the provider starts the next load, and its outcome comes back through the followed
// callback.
void QuizReviewScreen::render() {
    if (m_given) {
        showResult(*m_given, m_givenQuestions);
        return;
    }
    if (m_value.hasError()) {
        setContent(new ui::ErrorStateView(m_value.error(),
                                          [this] {
                                              m_context.container.invalidate(
                                                  providers::quizAttemptProvider(m_attemptId));
                                          }),
                   reviewError);
        return;
    }
    if (const models::QuizAttemptResult* result = m_value.valueOrNull()) {
        // A result without questions gives an empty list, and each verdict then appears as a
        // MissingQuestion.
        showResult(*result, result->questions.value_or(QList<models::QuizQuestion>()));
        return;
    }
    // A repeated loading report leaves the present skeleton in place.
    if (m_contentKind != reviewLoading)
        setContent(new ui::SkeletonList(reviewSkeletonItems, reviewSkeletonHeight), reviewLoading);
}

// Keeps its own copies, because fillList runs again later on a change of filter or display.
// setContent clears m_reviewColumn, so the new column may be made only after it.
void QuizReviewScreen::showResult(const models::QuizAttemptResult& result,
                                  const QList<models::QuizQuestion>& questions) {
    m_shown = result;
    m_shownQuestions = questions;
    auto* body = new QWidget;
    setContent(body, reviewShown);
    m_reviewColumn = new QVBoxLayout(body);
    m_reviewColumn->setContentsMargins(0, 0, 0, 0);
    m_reviewColumn->setSpacing(0);
    // No verdict list means that just the score can be told. Returning here leaves m_chips null,
    // which setFilter and the language callback rely on.
    if (!result.results) {
        ui::EmptyStateOptions hidden;
        hidden.title = ui::LiveText("quiz.review.hidden");
        // Isolated as left-to-right, so "7.5 / 10" is not turned round inside a right-to-left
        // sentence.
        const QString score = ltrIsolate(core::formatNumber(result.score) + QStringLiteral(" / ") +
                                         core::formatNumber(result.maxScore));
        hidden.message =
            ui::LiveText("quiz.review.hidden_score",
                         {{QStringLiteral("score"), score},
                          {QStringLiteral("percent"), isolatedPercent(result.percent)}});
        hidden.icon = ui::MaterialIcon{QStringLiteral("visibility_off"), ui::IconStyle::outlined};
        hidden.hue = reviewBlue();
        m_empty = new ui::EmptyState(hidden);
        m_reviewColumn->addWidget(m_empty, 1);
        return;
    }
    rebuildChips();
    fillList();
}

void QuizReviewScreen::rebuildChips() {
    // The order must match the numeric values of ReviewFilter, as the chip index and the filter
    // are cast into each other.
    const QStringList labels{l10n::Tr::tr(u"quiz.review.filter_all"),
                             l10n::Tr::tr(u"quiz.review.filter_wrong"),
                             l10n::Tr::tr(u"quiz.review.filter_correct")};
    auto* chips = new ui::CategoryChips(labels, static_cast<int>(m_filter), [this](int index) {
        setFilter(static_cast<ReviewFilter>(index));
    });
    // A Tab stop of its own: it says what its choices do.
    chips->setAccessibleName(l10n::Tr::tr(u"quiz.review.filter_label"));
    // On a language change the new chips take the exact place of the old ones, so the list and its
    // scroll position stay untouched. The old chips are deleted later, not in the midst of event
    // handling.
    if (m_chips) {
        delete m_reviewColumn->replaceWidget(m_chips, chips); // the old item is ours to free
        m_chips->hide();
        m_chips->deleteLater();
    } else {
        // First build: spacing at 0, chips at 1, spacing at 2. fillList appends the list after
        // them.
        m_reviewColumn->insertSpacing(0, ui::AppSpacing::md);
        m_reviewColumn->insertWidget(1, chips);
        m_reviewColumn->insertSpacing(2, ui::AppSpacing::sm);
    }
    m_chips = chips;
}

// m_filter is set before the chips are told, so a report back from them would end at the first
// test.
void QuizReviewScreen::setFilter(ReviewFilter filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (m_chips)
        m_chips->setSelectedIndex(static_cast<int>(filter));
    if (m_contentKind == reviewShown && m_chips)
        fillList();
}

// Builds the list anew from the kept result, so scrolling starts over. With hidden verdicts it
// returns at once, which lets the display callback call it without checking.
void QuizReviewScreen::fillList() {
    if (!m_shown || !m_shown->results || !m_reviewColumn)
        return;
    ui::retireFromLayout(m_reviewColumn, m_listArea);
    m_items.clear();
    // The empty view may have been the list area just retired.
    m_empty = nullptr;
    const QList<ReviewEntry> entries = reviewEntries(*m_shown->results, m_filter);
    if (entries.isEmpty()) {
        ui::EmptyStateOptions none;
        none.title = ui::LiveText("quiz.review.filter_empty");
        none.icon = ui::MaterialIcon{QStringLiteral("filter_alt_off")};
        none.hue = reviewBlue();
        m_empty = new ui::EmptyState(none);
        m_listArea = m_empty;
    } else {
        ui::ScrollPageOptions options;
        options.margins = ui::AppSpacing::all(ui::AppSpacing::lg);
        options.paintsPage = false;
        auto* page = new ui::ScrollPage(std::move(options));
        QVBoxLayout* column = page->column();
        column->setSpacing(ui::AppSpacing::md);
        for (const ReviewEntry& entry : entries) {
            QWidget* item = itemFor(entry);
            m_items.append(item);
            column->addWidget(item);
        }
        // Takes up the spare height, so a few cards stay at the top at their own size.
        column->addStretch(1);
        m_listArea = page;
    }
    m_reviewColumn->addWidget(m_listArea, 1);
}

// Reuses the player's question view in a locked state, fed with the answer read from the verdict.
QWidget* QuizReviewScreen::itemFor(const ReviewEntry& entry) {
    const models::QuestionVerdict& v = entry.verdict;
    const auto question = questionById(m_shownQuestions, v.questionId);
    if (!question)
        return new MissingQuestion(entry.number, v);
    QuestionView* view = questionViewFor(question->type)(m_context, nullptr);
    QuestionViewArgs args;
    args.question = *question;
    args.answer = v.parsedAnswer();
    args.verdict = v;
    args.locked = true;
    // Locked views have nothing to report, but an empty std::function would throw if it were
    // called.
    args.onChanged = [](std::optional<models::QuizAnswer>) {};
    args.settings = m_settings;
    args.units = m_units;
    view->setArgs(std::move(args));
    auto* card = new QuestionCard(m_context, {*question, view, new VerdictCard(v, false),
                                              ui::PillView::numberDisc(entry.number, reviewDisc)});
    // Named by question id, not by number.
    card->setObjectName(QStringLiteral("review-") + QString::number(question->id));
    return card;
}

} // namespace orva::features::quiz
