// The shipped demo content loads cleanly and has something true to show on every screen.

#include "content_fixture.h"

#include "lab3d/experiments/kit/registry.h"
#include "models/app_link.h"
#include "models/content_block.h"
#include "models/lab_category.h"
#include "models/quiz.h"

#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace orva::content::test {
namespace {

using data::DemoSeed;

// The first test to look at when others here fail, since they read the same loaded seed.
TEST(DemoContent, LoadsWithoutAWarning) {
    const auto& result = shippedContent();
    EXPECT_TRUE(result.warnings.isEmpty()) << qPrintable(result.warnings.join(u'\n'));
    EXPECT_NE(result.seed.fingerprint(), QStringLiteral("00000000"));
    ASSERT_TRUE(result.seed.physicsUnits().has_value());
    ASSERT_TRUE(result.seed.labParamSchema().has_value());
    // Checks that the keys are there, not what they hold, so a setting may change its value
    // freely. The failing key is printed.
    for (const char* key : {"daily_challenge_size", "banner_title", "banner_subtitle",
                            "banner_action", "store_url_android", "store_url_ios", "features",
                            "support_email", "social_instagram", "social_telegram"})
        EXPECT_TRUE(result.seed.settings().contains(key)) << key;
    ASSERT_FALSE(result.seed.subjects().isEmpty());
    // value() falls back to an empty text when the subject has no slug, so a missing slug fails
    // the comparison and does not throw.
    EXPECT_EQ(result.seed.subjects().first().value("slug", ""), "physics");
}

// The counts are mostly lower limits, so content can be added without touching the test. Removing
// some of it fails here.
TEST(DemoContent, CoversTheCurriculum) {
    const DemoSeed& seed = shippedContent().seed;
    EXPECT_GE(seed.years().size(), 3);
    EXPECT_GE(seed.units().size(), 8);
    EXPECT_GE(seed.lessons().size(), 25);
    EXPECT_GE(seed.examSeries().size(), 2);
    for (const auto& year : seed.years())
        EXPECT_GE(year.streams.size(), 2) << qPrintable(year.slug);

    // Each unit is a complete chapter: lessons, a summary and a mind map, solved exercises,
    // quizzes and flashcards.
    for (const auto& unit : seed.units()) {
        SCOPED_TRACE(unit.title.toStdString());
        // Works for any record list and any condition, so the checks below differ only in what
        // they pass in.
        const auto count = [&](const auto& list, const auto& pred) {
            return std::count_if(list.begin(), list.end(), pred);
        };
        // Ties a record to the unit of this round of the loop. It is generic because lessons,
        // summaries, exercises, quizzes and flashcards each have their own type with a unitId.
        const auto ofUnit = [&](const auto& item) { return item.unitId == unit.id; };
        const auto lessons = count(seed.lessons(), ofUnit);
        EXPECT_GE(lessons, 3);
        // Lessons are the one part with an upper limit as well: a unit may have three, four or
        // five.
        EXPECT_LE(lessons, 5);
        // Summaries and mind maps share one list and differ in kind, so each is counted on its
        // own. Two summaries would not make up for a missing mind map.
        EXPECT_GE(count(seed.summaries(),
                        [&](const auto& s) { return ofUnit(s) && s.kind == u"summary"; }),
                  1);
        EXPECT_GE(count(seed.summaries(),
                        [&](const auto& s) { return ofUnit(s) && s.kind == u"mindmap"; }),
                  1);
        // Exercises without a solution are allowed but do not count towards the three.
        EXPECT_GE(
            count(seed.exercises(), [&](const auto& e) { return ofUnit(e) && e.hasSolution; }), 3);
        EXPECT_GE(count(seed.quizzes(), ofUnit), 1);
        EXPECT_GE(count(seed.flashcards(), ofUnit), 10);
    }
}

// Works in both directions: nothing in the content may be of an unknown type or kind, and each
// known one must be used at least once.
TEST(DemoContent, UsesEveryQuestionTypeAndEveryBlockKind) {
    const DemoSeed& seed = shippedContent().seed;
    QSet<models::QuestionType> types;
    for (const auto& quiz : seed.quizzes())
        for (const auto& question : quiz.questions)
            types.insert(models::questionTypeFromWire(question.type));
    EXPECT_FALSE(types.contains(models::QuestionType::unknown));
    // Relies on unknown being the last enumerator and on numbering from 0, so that its value
    // equals the number of real types. If unknown were 8, the set would need eight types, and the
    // check above makes sure unknown itself is not one of them.
    EXPECT_EQ(types.size(), int(models::QuestionType::unknown)) << "a question type is unused";

    // Every block list of the content, read as the screens read it.
    QList<std::pair<QString, Json>> lists;
    for (const auto& lesson : seed.lessons())
        for (const auto& section : lesson.sections)
            lists.append({lesson.title + QStringLiteral(" / ") + section.title, section.blocks});
    for (const auto& summary : seed.summaries())
        lists.append({summary.title, summary.blocks});
    for (const auto& exercise : seed.exercises()) {
        lists.append({exercise.title, exercise.statement});
        lists.append(
            {exercise.title + QStringLiteral(" (solution)"), *seed.solutionOf(exercise.id)});
    }
    for (const auto& experiment : seed.experiments())
        lists.append({experiment.slug, experiment.theory.value_or(Json())});

    QSet<size_t> kinds;
    // Records a block by its position in the variant, which is what the loop at the end counts
    // through.
    const auto note = [&](const QString& where, const models::ContentBlock& block) {
        EXPECT_FALSE(std::holds_alternative<models::UnknownBlock>(block)) << qPrintable(where);
        kinds.insert(block.index());
    };
    for (const auto& [where, json] : lists) {
        for (const auto& block : models::ContentBlock::listFromJson(json)) {
            note(where, block);
            // An example holds blocks of its own, and a kind used just inside an example still
            // counts as used. One level of nesting is opened.
            if (const auto* example = std::get_if<models::ExampleBlock>(&block)) {
                for (const auto& inner : example->blocks)
                    note(where, inner);
            }
        }
    }
    // Stops one short of the end, which counts on UnknownBlock being the last alternative. With
    // ten alternatives the indexes 0 to 8 must each have been seen.
    for (size_t kind = 0; kind + 1 < std::variant_size_v<models::ContentBlockKinds>; ++kind)
        EXPECT_TRUE(kinds.contains(kind)) << "no block of kind " << kind;
}

// Checks two things at once: that a target leads to an item that exists, and that the
// notifications together use each kind of link.
TEST(DemoContent, NotificationsReachEveryKindOfLinkAndWhatTheyName) {
    const DemoSeed& seed = shippedContent().seed;
    QSet<size_t> kinds;
    for (const auto& notification : seed.notifications()) {
        SCOPED_TRACE(notification.title.toStdString());
        // A notification may have no target. It is then skipped and adds nothing to the kinds.
        if (!notification.target)
            continue;
        const models::AppLink link = models::AppLink::fromJson(*notification.target);
        // A target that is present has to be read as a real link; one that comes out as none is a
        // mistake in the content.
        EXPECT_FALSE(link.isNone());
        kinds.insert(link.index());
        // Raw ids pass through the seed reader unchecked: they must name real items.
        const bool named = std::visit(
            [&](const auto& l) {
                using L = std::decay_t<decltype(l)>;
                // The choice is made at compile time because the link types have different
                // members, such as id and slug. Summary and mind map links look in the same list,
                // so the kind must fit too. Links that name no item end in the last branch and
                // pass, and so would a new link type until it gets a branch of its own.
                if constexpr (std::is_same_v<L, models::UnitLink>)
                    return seed.unit(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::LessonLink>)
                    return seed.lesson(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::SummaryLink>)
                    return seed.summary(l.id) && seed.summary(l.id)->kind == u"summary";
                else if constexpr (std::is_same_v<L, models::MindMapLink>)
                    return seed.summary(l.id) && seed.summary(l.id)->kind == u"mindmap";
                else if constexpr (std::is_same_v<L, models::ExerciseLink>)
                    return seed.exercise(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::ExamLink>)
                    return seed.exam(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::ExamSeriesLink>)
                    return seed.series(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::QuizLink>)
                    return seed.quiz(l.id) != nullptr;
                else if constexpr (std::is_same_v<L, models::ExperimentLink>)
                    return seed.experimentBySlug(l.slug) != nullptr;
                else
                    return true;
            },
            static_cast<const models::AppLinkKinds&>(link));
        EXPECT_TRUE(named);
    }
    // Starts at 1 because index 0 is the empty link, which the check above has already ruled out.
    // With four alternatives the indexes 1, 2 and 3 would have to appear.
    for (size_t kind = 1; kind < std::variant_size_v<models::AppLinkKinds>; ++kind)
        EXPECT_TRUE(kinds.contains(kind)) << "no notification links to kind " << kind;
    EXPECT_FALSE(seed.news().isEmpty());
}

TEST(DemoContent, HasEveryExperimentWithItsQuizAndEveryExamType) {
    const DemoSeed& seed = shippedContent().seed;
    // Runs over the app's registry and not over the seed, so an experiment added to the app
    // without demo content fails here.
    for (const auto& entry : experiments::ExperimentRegistry::entries()) {
        const QString slug = entry.slug.toString();
        SCOPED_TRACE(slug.toStdString());
        const auto* experiment = seed.experimentBySlug(slug);
        // Has to be an ASSERT, since the lines below read through the pointer. It ends the whole
        // test, so later experiments are not checked in that run.
        ASSERT_NE(experiment, nullptr);
        EXPECT_TRUE(experiment->unitId.has_value());
        EXPECT_TRUE(experiment->lessonId.has_value());
        EXPECT_EQ(experiment->steps.size(), 4);
        // The category is known to the experiment object and not to the registry entry, so one is
        // created just to ask. The content stores the category's name, hence the conversion.
        EXPECT_EQ(experiment->category, models::labCategoryName(entry.create()->category()));
        // The link runs from the quiz to the experiment by id, so the quizzes are searched for one
        // that points back here.
        EXPECT_TRUE(std::any_of(seed.quizzes().begin(), seed.quizzes().end(), [&](const auto& q) {
            return q.labExperimentId == experiment->id;
        }));
    }

    // Gathers the types in use and then looks for each expected one. Further types in the content
    // would pass; a missing one fails and is printed.
    QSet<QString> types;
    for (const auto& exam : seed.exams())
        types.insert(exam.type);
    for (const char* type : {"test", "exam", "bac", "bac_mock", "prep", "exercise_series"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
}

} // namespace
} // namespace orva::content::test
