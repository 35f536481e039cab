/*
 * Checks the order, filters and stored status of exercises and exams on the demo backend, using
 * two data files that SetUp() adds to the fixture's first unit. Ids are not written in those
 * files: they follow from the reading order, so the expected numbers depend on the order in the
 * manifest and within each file. Exam lists mix single papers and whole series, and kinds() turns
 * them into short texts so that kind, id and order are compared in one step.
 */
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// Unit 2 here (1as number 5): lessons 4 (number 1) and 5 (number 2); exercises 4 (lesson 2),
// 5 (no lesson), 6 (lesson 1, with a solution).
const char* kExerciseUnit = R"({"school_year_slug": "1as", "unit": {"number": 5},
  "lessons": [{"number": 1}, {"number": 2}],
  "exercises": [{"number": 1, "lesson_number": 2}, {"number": 2},
                {"number": 3, "lesson_number": 1, "solution": [{"type": "text", "text": "s"}]}]})";

// Series 1 "Mock" (1as) holds exams 3 (bac) and 4 (prep); exam 1 a loose bac paper with
// files, exam 2 a loose test of unit 1 without files.
const char* kSeriesExams = R"({
  "exam_series": [{"school_year_slug": "1as", "title": "Mock"}],
  "exams": [
    {"school_year_slug": "1as", "title": "Loose bac", "type": "bac",
     "file_path": "files/pdf/e.pdf", "solution_file_path": "files/pdf/s.pdf"},
    {"school_year_slug": "1as", "title": "Unit test", "unit_number": 1, "type": "test"},
    {"school_year_slug": "1as", "title": "In series", "unit_number": 1, "type": "bac",
     "exam_series_title": "Mock"},
    {"school_year_slug": "1as", "title": "Series prep", "type": "prep",
     "exam_series_title": "Mock"}]})";

class DemoExercisesExamsTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        writeFile("units/u5.json", Json::parse(kExerciseUnit));
        writeFile("series_exams.json", Json::parse(kSeriesExams));
        // u1.json must stay ahead of u5.json. Its lessons and exercises take the first ids, which
        // is why the second unit's begin at 4; swapping the two would shift the numbers the tests
        // expect.
        writeManifest({{"school_years.json", "school_years"},
                       {"units/u1.json", "unit"},
                       {"units/u5.json", "unit"},
                       {"series_exams.json", "exams"}});
    }
    ExamsFilter filter(std::optional<QString> type, std::optional<qint64> unit = std::nullopt,
                       std::optional<qint64> series = std::nullopt) {
        // The order differs from this function's parameters: the struct takes the series before
        // the type and the unit last.
        return ExamsFilter{1, series, std::move(type), unit};
    }
    // Gives texts such as "series 1" or "exam 3". A series and a paper may share an id, so the
    // number alone would not tell them apart.
    static QStringList kinds(const QList<ExamListEntry>& entries) {
        QStringList list;
        for (const ExamListEntry& entry : entries)
            list.append(std::holds_alternative<ExamSeriesEntry>(entry)
                            ? QStringLiteral("series ") +
                                  QString::number(std::get<ExamSeriesEntry>(entry).id)
                            : QStringLiteral("exam ") +
                                  QString::number(std::get<ExamEntry>(entry).exam.id));
        return list;
    }
};

TEST_F(DemoExercisesExamsTest, ExerciseOrderSolutionAndStatus) {
    const qint64 user = signIn();
    // Lesson 1's exercise, then lesson 2's, then the one without a lesson.
    EXPECT_EQ(idsOf(settle(api().unitExercises(2))), (QList<qint64>{6, 4, 5}));
    EXPECT_EQ(failure(api().unitExercises(99)).code(), ApiErrorCode::notFound);

    const QString key = DemoStore::userKey(QStringLiteral("exercise_status"), user);
    EXPECT_EQ(failure(api().exerciseSolution(4)).code(), ApiErrorCode::notFound);
    // The refused request must not record a view: exercise 4 has no solution, so nothing is stored
    // for the user yet.
    EXPECT_TRUE(stored(key).is_null());
    const ExerciseSolution first = settle(api().exerciseSolution(6));
    // Without this step both views would carry the same time anyway. With it, equal times show
    // that the first view's time is kept.
    m_clock.advance(std::chrono::seconds(90));
    const ExerciseSolution second = settle(api().exerciseSolution(6));
    ASSERT_TRUE(first.progress && second.progress);
    ASSERT_TRUE(second.progress->solutionViewedAt);
    EXPECT_EQ(first.progress->solutionViewedAt, second.progress->solutionViewedAt);

    EXPECT_TRUE(settle(api().setExerciseStatus(6, ExerciseStatus::solved)).solved);
    // Taking back "solved" leaves the viewed solution on record. In the stored entry "solved_at"
    // stays as a key with a null value instead of being removed.
    const ExerciseProgress unsolved = settle(api().setExerciseStatus(6, ExerciseStatus::unsolved));
    EXPECT_FALSE(unsolved.solved);
    EXPECT_TRUE(unsolved.solutionViewed);
    EXPECT_TRUE(stored(key)["6"].contains("solved_at"));
    EXPECT_TRUE(stored(key)["6"]["solved_at"].is_null());
}

TEST_F(DemoExercisesExamsTest, ExamListsFiltersAndFiles) {
    signIn();
    // The type filter is a comma-separated list. Exam 1 matches as a loose bac paper, and series 1
    // matches through exam 3, which is shown only as part of its series. Exam 2 is a test and
    // drops out.
    EXPECT_EQ(kinds(settle(api().exams(filter(QStringLiteral("exam,bac,bac_mock"))))),
              (QStringList{"exam 1", "series 1"}));
    EXPECT_EQ(kinds(settle(api().exams(filter(QStringLiteral("bac"), 1)))),
              QStringList{}); // the unit's bac is in a series
    EXPECT_EQ(kinds(settle(api().exams(filter(QStringLiteral("test"), 1)))), QStringList{"exam 2"});
    // The series filter lists that series' papers.
    EXPECT_EQ(kinds(settle(api().exams(filter(QStringLiteral("bac,prep"), std::nullopt, 1)))),
              (QStringList{"exam 3", "exam 4"}));
    // One bad part refuses the whole filter: an empty part at the end or in the middle, an unknown
    // name, or a different letter case.
    for (const char* bad : {"bac,", "quiz", "Bac", "bac,,test"}) {
        const core::ApiException error = failure(api().exams(filter(QString::fromLatin1(bad))));
        EXPECT_EQ(error.status(), 422) << bad;
        EXPECT_EQ(error.fieldError(u"type"), "نوع الامتحان غير صالح.") << bad;
    }
    // A unit's own list does include papers that belong to a series: exam 3 is here, although the
    // bac filter on the same unit above found nothing.
    EXPECT_EQ(kinds(settle(api().unitExams(1))), (QStringList{"exam 2", "exam 3"}));

    const Exam paper = settle(api().exam(1));
    // Both flags follow from the paths in the data: exam 1 names a paper and a solution file, exam
    // 2 names neither.
    EXPECT_TRUE(paper.hasFile);
    EXPECT_TRUE(paper.hasSolution);
    const Exam bare = settle(api().exam(2));
    EXPECT_FALSE(bare.hasFile);
    EXPECT_FALSE(bare.hasSolution);
    EXPECT_EQ(settle(api().examSeries(1)).exams.size(), 2);
    EXPECT_EQ(failure(api().examSeries(7)).code(), ApiErrorCode::notFound);
}

} // namespace
} // namespace orva::data::test
