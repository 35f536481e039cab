// What the column under the unit's band holds, planned from the hub's model: a card per kind of
// content the unit has, with its counts, progress and next item, above them the progress card.
#include "features/unit/unit_screen.h"

#include "features/unit/unit_hub_views.h"
#include "features/unit/unit_sections.h"
#include "ui/theme/app_hues.h"
#include "ui/widgets/live_change.h"

#include <vector>

namespace orva::features::unit {

namespace {

// The lookup's result is dereferenced straight away, so the name must be one the hue table holds.
const ui::AppHue& hubBlue() {
    return *ui::AppHues::byName(u"blue");
}

// Done is tested first, so a section with 5 of 5 finished reads as done whatever `started` says.
ui::LiveText actionLabel(bool done, bool started) {
    return ui::LiveText(done      ? "unit.section.done"
                        : started ? "unit.section.continue"
                                  : "unit.section.start");
}

ui::LiveText countOf(const char* noun, qint64 n) {
    return ui::LiveText::count(QString::fromLatin1(noun), n);
}

// The id is the section's title key, so a section keeps the same id from one plan to the next and
// sameAs goes on to compare the contents.
UnitScreen::Item cardItem(UnitSection section, HubSectionCardInput card) {
    UnitScreen::Item item;
    item.id = QString::fromLatin1(sectionInfo(section).titleKey);
    item.card = std::move(card);
    return item;
}

} // namespace

// Whether a card exists is compared before the cards are, so the last line can dereference the
// other card knowing it is set when this one is.
bool UnitScreen::Item::sameAs(const Item& other) const {
    if (id != other.id || figures != other.figures || error != other.error ||
        bool(card) != bool(other.card))
        return false;
    return !card || card->sameAs(*other.card);
}

// Cards come out in the order of the calls below. A kind without content adds nothing, and the
// progress card goes in last because it depends on whether anything was added.
QList<UnitScreen::Item> UnitScreen::planItems(const UnitHubModel& m) {
    QList<Item> items;
    const auto add = [&items](std::optional<Item> item) {
        if (item)
            items << std::move(*item);
    };
    add(lessonsItem(m));
    if (m.summariesTotal > 0) {
        auto in = sectionCard(UnitSection::summaries, "account_tree", "layers",
                              countOf("summaries", m.summariesTotal));
        in.actionLabel = ui::LiveText("unit.section.summaries.action");
        items << cardItem(UnitSection::summaries, std::move(in));
    }
    add(exercisesItem(m));
    if (m.seriesTotal > 0) {
        auto in = sectionCard(UnitSection::series, "library_books", "format_list_numbered",
                              countOf("series", m.seriesTotal));
        in.actionLabel = ui::LiveText("unit.section.series.action");
        items << cardItem(UnitSection::series, std::move(in));
    }
    if (m.prepTotal > 0) {
        auto in = sectionCard(UnitSection::prep, "assignment", "assignment_turned_in",
                              countOf("papers", m.prepTotal));
        in.actionLabel = ui::LiveText("unit.section.prep.action");
        items << cardItem(UnitSection::prep, std::move(in));
    }
    add(quizzesItem(m));
    add(simulationsItem(m));
    // A simulations error counts as an item here, so a unit whose only entry is that error gets
    // the progress card and the error, not the empty item.
    if (items.isEmpty()) {
        Item empty;
        empty.id = QStringLiteral("empty");
        items << empty;
        return items;
    }
    Item progress;
    progress.id = QStringLiteral("progress");
    // The figures take part in sameAs, so going from 2 to 3 lessons done makes this item differ
    // although its id stays the same.
    progress.figures = {m.percent, m.lessonsDone, m.lessonsTotal};
    items.prepend(progress);
    return items;
}

// Fills what the cards share; the caller adds progress, action label and next item. The tap
// handler keeps `this`, so the card must not be used after the screen is gone.
HubSectionCardInput UnitScreen::sectionCard(UnitSection section, const char* icon,
                                            const char* detail, ui::LiveText count) {
    const UnitSectionInfo& info = sectionInfo(section);
    HubSectionCardInput in;
    in.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    in.hue = hubBlue();
    in.title = ui::LiveText(info.titleKey);
    in.subtitle = ui::LiveText(info.subtitleKey);
    in.count = std::move(count);
    // simulationsItem passes null here and gets a card without a detail icon.
    if (detail)
        in.detailIcon = ui::MaterialIcon{QString::fromLatin1(detail)};
    // The unit's title as it is when the card is pressed.
    in.onTap = [this, section] { openUnitSection(*this, m_tasks, section, m_unitId, unitTitle()); };
    return in;
}

std::optional<UnitScreen::Item> UnitScreen::lessonsItem(const UnitHubModel& m) {
    if (m.lessonsTotal <= 0)
        return std::nullopt;
    auto in = sectionCard(UnitSection::lessons, "menu_book", "format_list_numbered",
                          countOf("lessons", m.lessonsTotal));
    // Both sides are converted first, as an integer division would give 0 until the last lesson: 2
    // of 8 must give 0.25. The total is above 0 after the check at the top.
    in.progress = double(m.lessonsDone) / double(m.lessonsTotal);
    // The label follows m.started, so 0 of 8 lessons done can still read as continue.
    in.actionLabel = actionLabel(m.lessonsDone >= m.lessonsTotal, m.started);
    // The next lesson is copied into the handler because the handler runs later, when the model
    // passed in may be gone.
    if (m.nextLesson) {
        in.continueTitle = m.nextLesson->title;
        in.continueTarget = QStringLiteral("lesson:%1").arg(m.nextLesson->id);
        in.onContinue = [this, l = *m.nextLesson] { openUnitLesson(*this, m_tasks, l); };
    }
    if (m_hub.reviewCount > 0)
        in.badges << HubBadge{*ui::AppHues::byName(u"orange"),
                              ui::MaterialIcon{QStringLiteral("history")},
                              ui::LiveText("unit.section.review",
                                           {{QStringLiteral("n"), qint64(m_hub.reviewCount)}})};
    return cardItem(UnitSection::lessons, std::move(in));
}

std::optional<UnitScreen::Item> UnitScreen::exercisesItem(const UnitHubModel& m) {
    if (m.exercisesTotal <= 0)
        return std::nullopt;
    auto in = sectionCard(UnitSection::exercises, "edit_note", "checklist",
                          countOf("exercises", m.exercisesTotal));
    // Without a solved count the card shows the total alone, with no progress, action label or
    // next exercise. A known count of 0 is different: it gives progress 0 and the start label.
    if (m.exercisesSolved) {
        in.progress = double(*m.exercisesSolved) / double(m.exercisesTotal);
        in.actionLabel =
            actionLabel(*m.exercisesSolved >= m.exercisesTotal, *m.exercisesSolved > 0);
        if (m.nextExercise) {
            in.continueTitle = m.nextExercise->title;
            in.continueTarget = QStringLiteral("exercise:%1").arg(m.nextExercise->id);
            in.onContinue = [this, e = *m.nextExercise] { openUnitExercise(*this, m_tasks, e); };
        }
    }
    return cardItem(UnitSection::exercises, std::move(in));
}

std::optional<UnitScreen::Item> UnitScreen::quizzesItem(const UnitHubModel& m) {
    // The card appears when either kind exists: 0 quizzes and 2 exams still make one, with a
    // single count in its list.
    if (m.quizzesTotal + m.examsTotal <= 0)
        return std::nullopt;
    std::vector<ui::LiveText> counts;
    if (m.quizzesTotal > 0)
        counts.push_back(countOf("exams", m.quizzesTotal));
    if (m.examsTotal > 0)
        counts.push_back(countOf("tests", m.examsTotal));
    auto in = sectionCard(
        UnitSection::quizzes, "quiz", "done_all",
        ui::LiveText::joined(std::move(counts), QStringLiteral("unit.hub.list_separator")));
    // Progress is measured over quizzes alone. With 4 quizzes, 2 exams and 1 quiz passed it is
    // 0.25. With exams only, a fixed label stands in for it, and with an unknown pass count
    // neither is set.
    if (m.quizzesTotal == 0) {
        in.actionLabel = ui::LiveText("unit.section.quizzes.action");
    } else if (m.quizzesPassed) {
        in.progress = double(*m.quizzesPassed) / double(m.quizzesTotal);
        in.actionLabel = actionLabel(*m.quizzesPassed >= m.quizzesTotal, m.quizzesAttempted > 0);
        if (m.nextQuiz) {
            in.continueTitle = m.nextQuiz->title;
            in.continueTarget = QStringLiteral("quiz:%1").arg(m.nextQuiz->id);
            in.onContinue = [this, q = *m.nextQuiz] { openUnitQuiz(*this, m_tasks, q); };
        }
    }
    return cardItem(UnitSection::quizzes, std::move(in));
}

std::optional<UnitScreen::Item> UnitScreen::simulationsItem(const UnitHubModel& m) {
    const auto& experiments = m_hub.experiments;
    // The error counts only when no list is held; after a failed reload an earlier list still
    // gives the card.
    if (experiments.hasError() && !experiments.valueOrNull()) {
        Item error;
        error.id = QStringLiteral("simulations-error");
        error.error = experiments.error();
        return error;
    }
    // An unset list and an empty one are treated alike: no card, and no division by zero below.
    if (!m.experiments || m.experiments->isEmpty())
        return std::nullopt;
    const qint64 total = m.experiments->size();
    auto in =
        sectionCard(UnitSection::simulations, "science", nullptr, countOf("experiments", total));
    in.progress = double(m.experimentsRun) / double(total);
    in.actionLabel = actionLabel(m.experimentsRun >= total, m.experimentsRun > 0);
    if (m.nextExperiment) {
        in.continueTitle = m.nextExperiment->title;
        in.continueTarget = QStringLiteral("experiment:") + m.nextExperiment->slug;
        in.onContinue = [this, e = *m.nextExperiment] {
            openExperiment(*this, m_tasks, e.slug, e.title);
        };
    }
    return cardItem(UnitSection::simulations, std::move(in));
}

} // namespace orva::features::unit
