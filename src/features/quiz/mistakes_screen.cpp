/*
 * Previews the pupil's mistakes, for one unit or for the whole year, and starts a practice
 * play-through over the same selection. The choice lives in m_unitId: followSet subscribes to that
 * unit's mistakes, buildSet draws what arrives, and start launches with the same unit. The chip
 * row is fed by a separate provider that looks at the unfiltered mistakes, so choosing a unit does
 * not shrink the choices. The unit's subscription has a lifetime of its own, replaced at each
 * change of unit, while the rest lasts as long as the screen.
 */
#include "features/quiz/mistakes_screen.h"

#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/quiz_providers.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::quiz {

namespace {

using l10n::Tr;

// One previewed question: a red replay tile, its first line, and its hint and quiz.
QWidget* mistakePreviewRow(const models::QuizQuestion& question) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    const ui::AppHue red = *ui::AppHues::byName(u"red");
    row->addWidget(new QuizIconTile(
                       ui::MaterialIcon{QStringLiteral("replay")}, 40, 20, 12,
                       [red](const ui::AppTheme& t) { return red.wash(t.brightness); },
                       [red](const ui::AppTheme& t) { return red.mark(t.brightness); }),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    auto* line = new ui::KitText(ui::LiveText::literal(mistakePreviewLine(question.stem)),
                                 [](const ui::AppTheme& t) { return t.text.bodyLarge; });
    line->setMaxLines(2);
    // The stem is laid out right to left whatever the interface language is.
    line->setTextDirection(Qt::RightToLeft);
    column->addWidget(line);
    auto* sub = new ui::KitText(ui::LiveText::literal(QString()), [](const ui::AppTheme& t) {
        return t.text.bodySmall.withColor(t.tokens->textTertiary);
    });
    // The label starts empty and gets its text only in this callback, which composes the hint
    // again for the new language. The question is captured by value because the set it came from
    // may be replaced before then.
    ui::onLanguageChange(sub, [sub, question] { sub->setText(mistakeSubline(question)); });
    column->addWidget(sub);
    row->addLayout(column, 1);
    return quizPlainCard(body, 12, 16);
}

// The units of the year that hold a mistake: none until the mistakes and the year's units have
// loaded, and the units are asked for only once a mistake names one.
const state::Provider<QList<models::UnitSummary>>
    mistakeUnitsProvider(state::autoDispose, [](state::Ref& ref) -> QList<models::UnitSummary> {
        // Asked without a unit, whatever the screen has selected, so that every unit with a
        // mistake stays on offer.
        const auto all = ref.watch(providers::mistakesProvider(std::nullopt));
        const models::MistakesSet* set = all.valueOrNull();
        // Year and stream are watched before the early return, so a change in either runs this
        // again even while the result is empty. A missing year stops here; a missing stream is
        // passed on as it is.
        const std::optional<qint64> year = ref.watch(providers::myYearIdProvider);
        const std::optional<qint64> stream = ref.watch(providers::myStreamIdProvider);
        if (!set || !year ||
            std::none_of(set->questions.begin(), set->questions.end(),
                         [](const auto& q) { return q.origin && q.origin->unitId; }))
            return {};
        const auto units = ref.watch(providers::yearUnitsProvider({stream, *year}));
        const QList<models::UnitSummary>* list = units.valueOrNull();
        return list ? unitsWithMistakes(*set, *list) : QList<models::UnitSummary>{};
    });

} // namespace

QString mistakePreviewLine(const QString& stem) {
    const QString plain = ui::RichMathText::plainText(stem);
    // The break is looked for in the converted text, not in the raw stem. "ab", a break and "cd"
    // give "ab"; without a break the whole text is kept.
    const qsizetype end = plain.indexOf(QLatin1Char('\n'));
    return end < 0 ? plain : plain.left(end);
}

QString mistakeSubline(const models::QuizQuestion& question) {
    QString line = questionHint(question);
    if (question.origin)
        line += QStringLiteral(" • ") + question.origin->quizTitle;
    return line;
}

QList<models::UnitSummary> unitsWithMistakes(const models::MistakesSet& set,
                                             const QList<models::UnitSummary>& yearUnits) {
    // Gathering the ids in a set first lists a unit once however many mistakes it holds. Mistakes
    // in units 7, 7 and 3 against year units 3, 5 and 7 give 3 and 7; a unit outside the year is
    // dropped.
    QSet<qint64> ids;
    for (const models::QuizQuestion& q : set.questions) {
        if (q.origin && q.origin->unitId)
            ids.insert(*q.origin->unitId);
    }
    QList<models::UnitSummary> out;
    for (const models::UnitSummary& unit : yearUnits) {
        if (ids.contains(unit.id))
            out << unit;
    }
    return out;
}

// The frame's callbacks read m_unitId when they are called, so a reload fetches the unit chosen at
// that moment. startLabel reads m_set, which is declared before m_frame and therefore already
// exists while the frame is being built.
MistakesScreen::MistakesScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_frame(
          *this, context, "quiz.mistakes.title",
          [this] { return m_context.container.reload(providers::mistakesProvider(m_unitId)); },
          ui::MaterialIcon{QStringLiteral("replay")}, [this] { start(); },
          [this] { return startLabel(); }) {
    // Has to exist before followSet, which hands it on by reference.
    m_async = new ui::AsyncValueView<models::MistakesSet>(
        [this](const models::MistakesSet& set) { return buildSet(set); });
    m_async->setLoading([] { return new ui::SkeletonList(4, 96); });
    m_frame.setBody(m_async, m_lifetime);

    state::follow(m_lifetime, context.container, mistakeUnitsProvider,
                  [this](const QList<models::UnitSummary>& units) {
                      m_units = units;
                      renderChips();
                  });
    followSet();
    // The chip labels are plain strings translated when the row is built, so a language change
    // needs a new row.
    ui::onLanguageChange(this, [this] {
        renderChips();
        m_frame.renderStartBar();
    });
}

MistakesScreen::~MistakesScreen() {
    // Both are ended before the members and child widgets go, because the callbacks registered
    // under them use this object.
    m_lifetime.end();
    m_setLifetime.end();
}

ui::KitText* MistakesScreen::heading() const {
    return qobject_cast<ui::KitText*>(m_heading.data());
}

void MistakesScreen::followSet() {
    // Ending the old subscription first keeps a late answer for the former unit out of m_set.
    m_setLifetime.end();
    m_frame.follow(m_setLifetime, providers::mistakesProvider(m_unitId), m_set, *m_async);
}

void MistakesScreen::renderChips() {
    // A single unit leaves nothing to narrow, but once a unit is chosen the row stays even if the
    // list shrinks, so the pupil can get back to all units.
    const bool show = m_units.size() >= 2 || m_unitId.has_value();
    if (!show) {
        if (m_chips)
            m_frame.page()->setHeader(nullptr);
        m_chips = nullptr;
        return;
    }
    // Index 0 is the "all units" chip and unit i sits at i + 1: with units 3 and 7, a chosen 7
    // selects chip 2.
    int selected = 0;
    if (m_unitId) {
        for (qsizetype i = 0; i < m_units.size(); ++i) {
            if (m_units[i].id == *m_unitId)
                selected = static_cast<int>(i) + 1;
        }
    }
    QStringList labels{Tr::tr(u"quiz.mistakes.all_units")};
    for (const auto& unit : m_units)
        labels << unit.title;
    auto* chips = new ui::CategoryChips(labels, selected, [this](int i) { selectChip(i); });
    // A Tab stop of its own: it says what its choices do.
    chips->setAccessibleName(Tr::tr(u"quiz.mistakes.filter_label"));
    m_frame.page()->setHeader(chips);
    m_chips = chips;
}

void MistakesScreen::selectChip(int index) {
    std::optional<qint64> unit;
    // Index 0 and anything past the end both mean all units. With two units, index 2 is m_units[1]
    // and index 3 gives no unit.
    if (index > 0 && index <= m_units.size())
        unit = m_units[index - 1].id;
    if (unit == m_unitId)
        return;
    // Set before the two calls below, as both read it.
    m_unitId = unit;
    followSet();
    renderChips();
}

QWidget* MistakesScreen::buildSet(const models::MistakesSet& set) {
    // Cleared before the empty check, so that an empty set leaves no heading or count from the
    // list before it.
    m_heading.clear();
    m_previews = 0;
    if (set.questions.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("quiz.mistakes.empty");
        empty.icon = ui::MaterialIcon{QStringLiteral("task_alt")};
        empty.hue = *ui::AppHues::byName(u"green");
        return new ui::EmptyState(empty);
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    auto* heading = new ui::KitText(ui::LiveText::literal(QString()),
                                    [](const ui::AppTheme& t) { return t.text.titleMedium; });
    // Copied because the callback outlives the set reference. The heading shows totalCount,
    // whereas m_previews counts the rows built here.
    const qint64 total = set.totalCount;
    ui::onLanguageChange(heading, [heading, total] {
        const QStringView key = u"quiz.mistakes.count";
        // The counted phrase is made in the language the sentence itself comes in, so the two do
        // not mix.
        heading->setText(Tr::tr(key, {{QStringLiteral("count"),
                                       Tr::trCount(Tr::languageOf(key), u"questions", total)}}));
    });
    column->addWidget(heading);
    column->addSpacing(ui::AppSpacing::sm);
    for (const auto& question : set.questions)
        column->addWidget(mistakePreviewRow(question));
    m_heading = heading;
    m_previews = static_cast<int>(set.questions.size());
    return list;
}

std::optional<ui::LiveText> MistakesScreen::startLabel() const {
    const auto* set = m_set.valueOrNull();
    if (!set || set->questions.isEmpty())
        return std::nullopt;
    return ui::LiveText("quiz.mistakes.start");
}

void MistakesScreen::start() {
    const models::QuizLaunch launch{models::QuizSource::mistakes, std::nullopt,
                                    models::QuizModeArg::practice, m_unitId};
    // Drops the mistakes of every unit, not just the chosen one: an answer put right in one unit
    // also changes the unfiltered list and the chips derived from it.
    m_frame.start(m_lifetime, launch,
                  [this] { m_context.container.invalidate(providers::mistakesProvider); });
}

} // namespace orva::features::quiz
