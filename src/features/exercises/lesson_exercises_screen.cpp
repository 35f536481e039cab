/*
 * Shows one lesson's exercises as a page made of a header, an intro with a solved summary, and a
 * card per exercise. Two followed providers feed it: the loaded list goes to m_value and the local
 * progress overlay to m_overlay, and both end in render(). That hands the stored value to the list
 * body, whose callbacks build the intro and the cards and read m_overlay while they run. Solved
 * marks therefore come from the list and the overlay together. A settings change goes through the
 * same path, after the header has been made again.
 */
#include "features/exercises/lesson_exercises_screen.h"

#include "features/exercises/widgets/exercise_card.h"
#include "l10n/tr.h"
#include "providers/lesson_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <numeric>

namespace orva::features::exercises {

using l10n::Tr;
using models::Difficulty;
using models::ExerciseListItem;

// Sorts positions instead of items, because the fallback number needs each item's place in the
// given list. For hard (number 0), easy (number 7), easy (number 0) the order becomes 1, 2, 0, and
// the numbers shown are 7, 3 and 1.
QList<NumberedExercise> sortEasyToHard(const QList<ExerciseListItem>& items) {
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: equal difficulties keep their positions' order.
    std::stable_sort(order.begin(), order.end(), [&items](qsizetype a, qsizetype b) {
        // The enum's numeric value is the sort key, so the enumerators have to stay in ascending
        // difficulty.
        return int(items[a].difficulty) < int(items[b].difficulty);
    });
    QList<NumberedExercise> out;
    out.reserve(items.size());
    for (qsizetype position : order) {
        const ExerciseListItem& item = items[position];
        out << NumberedExercise{item, item.number >= 1 ? item.number : position + 1};
    }
    return out;
}

// The summary and the cards both ask here, so the count and the marks on the cards agree as long
// as they are given the same overlay.
bool exerciseSolved(const ExerciseListItem& item, const providers::ExerciseProgressMap& overlay) {
    return providers::shownProgress(item.id, item.progress, overlay).solved;
}

namespace {

// How many exercises of a level there are, on a pill in the level's colours.
class LevelCount : public QWidget {
public:
    // The text comes already translated and stays fixed for the life of the pill; a change of
    // language is handled by building the whole summary again.
    LevelCount(Difficulty level, const QString& text)
        : m_level(level) {
        setObjectName(QStringLiteral("exercise-level-count"));
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(ui::AppSpacing::compact, ui::AppSpacing::xs,
                                ui::AppSpacing::compact, ui::AppSpacing::xs);
        // The level is captured by value, since the style function is kept by the label and runs
        // after the constructor has returned.
        auto* label = new ui::KitText(ui::LiveText::literal(text), [level](const ui::AppTheme& t) {
            return t.text.labelMedium.withWeight(700).withColor(colors(level, t).second);
        });
        label->setMaxLines(1);
        label->setRole(ui::TextRole::hidden); // the summary card speaks it
        box->addWidget(label);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors(m_level, ui::themeOf(this)).first);
        // Half the height as the radius gives fully round ends: a pill 24 high gets a radius of
        // 12.
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    // Background and ink.
    static std::pair<QColor, QColor> colors(Difficulty level, const ui::AppTheme& t) {
        switch (level) {
        case Difficulty::easy:
            return {t.tokens->positiveBg, t.tokens->positiveInk};
        case Difficulty::hard:
            return {t.tokens->negativeBg, t.tokens->negativeInk};
        // Medium leaves the switch and shares the return below with any value outside the enum, so
        // the function has a result for every input.
        case Difficulty::medium:
            break;
        }
        return {t.tokens->cautionBg, t.tokens->cautionInk};
    }

    Difficulty m_level;
};

} // namespace

// Counts first, then builds the spoken label and the visible widgets from the same figures. The
// card is returned without a parent, so the caller has to place it.
QWidget* makeSolvedSummary(const QList<ExerciseListItem>& exercises,
                           const providers::ExerciseProgressMap& overlay) {
    const qsizetype total = exercises.size();
    const qsizetype solved =
        std::count_if(exercises.begin(), exercises.end(),
                      [&overlay](const ExerciseListItem& e) { return exerciseSolved(e, overlay); });
    // An empty list would divide by zero, so it counts as 0 percent. With 3 of 8 solved the result
    // is 37.5.
    const double percent = total == 0 ? 0.0 : double(solved) * 100.0 / double(total);
    // This resolved copy goes into the card's spoken label, while the visible title below resolves
    // the same key itself. Key and arguments have to match in both places.
    const QString headline = Tr::tr(u"exercises.list.progress", {{QStringLiteral("solved"), solved},
                                                                 {QStringLiteral("total"), total}});

    // Indexed by the enum's value, so a difficulty has to lie in 0 to 2; a further level needs a
    // larger array and an entry in the loop below.
    std::array<qsizetype, 3> perLevel{};
    for (const ExerciseListItem& e : exercises)
        ++perLevel[std::size_t(e.difficulty)];
    QStringList levelTexts;
    auto* pills = new QWidget;
    auto* wrap = new ui::WrapLayout(pills, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (Difficulty level : {Difficulty::easy, Difficulty::medium, Difficulty::hard}) {
        const qsizetype n = perLevel[std::size_t(level)];
        // A level without exercises gets neither a pill nor a place in the spoken label.
        if (n == 0)
            continue;
        const QString text = Tr::tr(
            u"exercises.list.level_count",
            {{QStringLiteral("level"), ui::difficultyText(level)}, {QStringLiteral("n"), n}});
        levelTexts << text;
        wrap->addWidget(new LevelCount(level, text));
    }

    // The pills are hidden from screen readers, so their texts are added here, after the headline
    // and the percentage, in the order in which they are shown.
    QList<std::optional<QString>> parts{headline, ui::percentLabel(percent)};
    for (const QString& t : levelTexts)
        parts << t;
    ui::SoftCardInput input;
    input.inset = {ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg};
    input.semanticLabel = ui::cardSemantics(parts);
    auto* card = new ui::SoftCard(input);
    card->setObjectName(QStringLiteral("exercise-solved-summary"));

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::lg);
    row->addWidget(new ui::ProgressRing(percent, *ui::AppHues::byName(u"green"), 60, false), 0,
                   Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::sm);
    auto* title =
        new ui::KitText(ui::LiveText("exercises.list.progress", {{QStringLiteral("solved"), solved},
                                                                 {QStringLiteral("total"), total}}),
                        [](const ui::AppTheme& t) {
                            return t.text.titleMedium.withWeight(800).withColor(t.scheme.onSurface);
                        });
    title->setObjectName(QStringLiteral("exercise-solved-headline"));
    column->addWidget(title);
    column->addWidget(pills);
    // Until this call the column belongs to no widget; adding it to the row also makes the title
    // and the pills children of content.
    row->addLayout(column, 1);
    card->setChild(content);
    return card;
}

// The order matters: the layout has to exist before renderHeader() uses it, and m_body before the
// follows, whose callbacks fill it through render().
LessonExercisesScreen::LessonExercisesScreen(ui::ScreenContext& context, qint64 lessonId,
                                             std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lessonId(lessonId) {
    // A blank title counts as none, so the header falls back to the general one instead of showing
    // an empty line.
    if (title && !title->trimmed().isEmpty())
        m_title = title;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    renderHeader();

    const auto provider = providers::lessonExercisesProvider(lessonId);
    ui::IntroListOptions options;
    // Reloads the same provider that is followed below, so the fresh list arrives through that
    // follow and needs no handling here.
    options.refresh = [this, provider] { return m_context.container.reload(provider); };
    options.empty = [] {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("exercises.list.empty_title");
        empty.message = ui::LiveText("exercises.list.empty_message");
        empty.icon = ui::MaterialIcon{QStringLiteral("assignment")};
        empty.hue = *ui::AppHues::byName(u"violet");
        return new ui::EmptyState(empty);
    };
    options.skeletonCount = 5;
    options.skeletonHeight = 104;
    options.session = &context.container;
    m_body = new ui::IntroListBody<QList<ExerciseListItem>>(
        std::move(options),
        [this](const QList<ExerciseListItem>* exercises) {
            ui::PageIntroInput intro;
            intro.title = ui::LiveText("exercises.list.title");
            intro.subtitle = ui::LiveText("exercises.list.intro");
            // Without a list, or with an empty one, the summary is left out, so the intro does not
            // show "0 of 0".
            if (exercises && !exercises->isEmpty())
                intro.child = makeSolvedSummary(*exercises, m_overlay);
            return intro;
        },
        [this](const QList<ExerciseListItem>& exercises) { return cards(exercises); });
    layout->addWidget(m_body, 1);

    // Followed before the list, so that m_overlay is already filled when the first list is turned
    // into cards.
    state::follow(m_lifetime, context.container, providers::exerciseStatusOverlayProvider,
                  [this](const providers::ExerciseProgressMap& overlay) {
                      m_overlay = overlay;
                      render();
                  });
    state::follow(m_lifetime, context.container, provider,
                  [this](const state::AsyncValue<QList<ExerciseListItem>>& value) {
                      m_value = value;
                      render();
                  });
    // The cards and the summary hold texts read when built: built again after a change (the
    // follows above have built them once already).
    ui::onSettingsChange(
        this,
        [this] {
            // The fallback title is a plain string translated when the header is made, so render()
            // alone would leave it in the old language.
            renderHeader();
            render();
        },
        ui::RunNow::no);
}

// Ends the lifetime that the follows and the navigation are registered with while m_value and
// m_overlay, which the callbacks write, still exist.
LessonExercisesScreen::~LessonExercisesScreen() {
    m_lifetime.end();
}

void LessonExercisesScreen::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.title = m_title ? *m_title : Tr::tr(u"exercises.list.title");
    // Only a title handed in by the opener is treated as possible math; the translated fallback is
    // plain text.
    in.mathTitle = m_title.has_value();
    auto* header = new ui::BreadcrumbHeader(in);
    header->setObjectName(QStringLiteral("lesson-exercises-header"));
    // The cast relies on the constructor having installed a QVBoxLayout.
    ui::swapHeader(*static_cast<QVBoxLayout*>(layout()), m_header, header);
}

// After an overlay change the list itself is the same, but it still has to be set again: the
// body's callbacks read m_overlay, and this is what makes them run.
void LessonExercisesScreen::render() {
    if (m_body)
        m_body->setValue(m_value);
}

QList<QWidget*> LessonExercisesScreen::cards(const QList<ExerciseListItem>& exercises) {
    QList<QWidget*> out;
    for (const NumberedExercise& n : sortEasyToHard(exercises)) {
        ExerciseCardInput in;
        in.number = n.number;
        in.title = n.item.title;
        in.difficulty = n.item.difficulty;
        in.solved = exerciseSolved(n.item, m_overlay);
        // The tap handler outlives the loop's item, so it keeps a copy of the id.
        const qint64 id = n.item.id;
        in.onTap = [this, id] { openExercise(id); };
        QWidget* card = makeExerciseCard(in);
        card->setObjectName(QStringLiteral("exercise-%1").arg(id));
        out << card;
    }
    return out;
}

// The opened page's result is ignored; a newly solved exercise shows up here through the followed
// overlay.
void LessonExercisesScreen::openExercise(qint64 id) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::exercise(id)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::exercises
