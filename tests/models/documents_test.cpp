// Summaries, exercises and exams.
#include "models/exam.h"
#include "models/exercise.h"
#include "models/summary.h"

#include "core/json/json.h"
#include "fixture_json.h"
#include "models/model_json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;
using orva::test::utc;

TEST(Summaries, KindAndPdf) {
    // The kind is case-sensitive, unlike a difficulty: "Mindmap" is not recognised and falls back
    // to summary.
    EXPECT_EQ(SummaryListItem::fromJson(Json::parse(R"({"kind": "Mindmap"})")).kind,
              SummaryKind::summary);
    EXPECT_EQ(SummaryListItem::fromJson(Json::parse(R"({"kind": "mindmap"})")).kind,
              SummaryKind::mindmap);

    // With no has_pdf key, a row takes the answer from the address: a text means true and null
    // means false.
    EXPECT_TRUE(SummaryListItem::fromJson(Json::parse(R"({"pdf_url": "a.pdf"})")).hasPdf);
    EXPECT_FALSE(SummaryListItem::fromJson(Json::parse(R"({"pdf_url": null})")).hasPdf);
    // The keys disagree here. In a row an explicit has_pdf decides, so false stands; on the page
    // an address is enough to make it true. Sharing one rule between the two readers would break
    // one of the next two checks.
    const Json both = Json::parse(R"({"has_pdf": false, "pdf_url": "a.pdf"})");
    EXPECT_FALSE(SummaryListItem::fromJson(both).hasPdf); // the row rule
    EXPECT_TRUE(SummaryDetail::fromJson(both).hasPdf);    // the page rule
    EXPECT_FALSE(SummaryDetail::fromJson(Json::parse(R"({"has_pdf": false})")).hasPdf);

    const auto row = SummaryListItem::fromJson(Json::parse(
        R"({"id": 1, "lesson_id": "4", "unit": {"id": 2}, "lesson": [], "updated_at": "2025-01-09T09:00:00Z"})"));
    EXPECT_EQ(row.lessonId, 4);
    EXPECT_TRUE(row.unit);
    // An empty array is not an object, so there is no lesson reference, yet lessonId is still set
    // from its own key.
    EXPECT_FALSE(row.lesson);
    // The key is not sent, so a row counts as downloadable unless told otherwise.
    EXPECT_TRUE(row.isDownloadable);
    EXPECT_EQ(row.updatedAt, utc(9));
}

TEST(Summaries, FirstMindmap) {
    const auto page = SummaryDetail::fromJson(Json::parse(R"({"blocks": [
        {"type": "heading", "text": "h"},
        {"type": "mindmap", "root": {"label": "first"}},
        {"type": "mindmap", "root": {"label": "second"}}]})"));
    // The search goes in block order past the heading, so "first" is found and "second" is not
    // reached. A page without a mind map gives an empty result, which has to be checked before
    // use.
    ASSERT_TRUE(page.mindmap());
    EXPECT_EQ(page.mindmap()->root.label, QStringLiteral("first"));
    EXPECT_FALSE(
        SummaryDetail::fromJson(Json::parse(R"({"blocks": [{"type": "divider"}]})")).mindmap());
    EXPECT_FALSE(SummaryRefData::maybe(Json::parse("[]")));
}

TEST(Exercises, RowLessonAndProgress) {
    const auto fromRef =
        ExerciseListItem::fromJson(Json::parse(R"({"id": 8, "lesson": {"id": 4, "title": "L"}})"));
    // With no lesson_id or lesson_title keys, both values come from the nested lesson. When both
    // sources are there, the row's own keys win: 5 and "K" over 4 and "L".
    EXPECT_EQ(fromRef.lessonId, 4);
    EXPECT_EQ(fromRef.lessonTitle, QStringLiteral("L"));
    const auto keysFirst = ExerciseListItem::fromJson(
        Json::parse(R"({"lesson_id": 5, "lesson_title": "K", "lesson": {"id": 4, "title": "L"}})"));
    EXPECT_EQ(keysFirst.lessonId, 5);
    EXPECT_EQ(keysFirst.lessonTitle, QStringLiteral("K"));
    const auto none = ExerciseListItem::fromJson(Json::parse(R"({"id": 8})"));
    EXPECT_EQ(none.lessonId, std::nullopt);
    EXPECT_EQ(none.lessonTitle, std::nullopt);
    EXPECT_EQ(none.difficulty, Difficulty::medium);
    EXPECT_TRUE(none.hasSolution);
    // Progress carries the row's id even when the JSON says nothing about progress.
    EXPECT_EQ(none.progress.exerciseId, 8);

    const auto solved = ExerciseListItem::fromJson(
        Json::parse(R"({"id": 8, "solved_at": "2025-01-09T07:00:00Z"})"));
    // No "solved" flag is sent; the time alone makes the exercise solved.
    EXPECT_TRUE(solved.progress.solved);
    EXPECT_EQ(solved.progress.solvedAt, utc(7));
    EXPECT_FALSE(solved.progress.solutionViewed);

    // The nested object is the only source once present.
    const auto nested = ExerciseListItem::fromJson(Json::parse(
        R"({"id": 8, "difficulty": " HARD", "solved": true, "progress": {"solution_viewed_at": "2025-01-09T08:00:00Z"}})"));
    // The outer "solved": true is ignored because a progress object is there, even though that
    // object does not mention solving.
    EXPECT_FALSE(nested.progress.solved);
    EXPECT_TRUE(nested.progress.solutionViewed);
    // The nested object names no exercise, so the row's id 8 is filled in.
    EXPECT_EQ(nested.progress.exerciseId, 8);
    EXPECT_EQ(nested.difficulty, Difficulty::hard);
}

TEST(Exercises, PageAndSolution) {
    const auto page = ExerciseDetail::fromJson(Json::parse(
        R"({"id": 2, "unit": {"id": 1}, "statement": [{"type": "paragraph", "text": "s"}],
            "questions": ["q1", 2, null, "q2"]})"));
    // Entries that are not text are dropped, not converted: 2 and null go, and the two strings
    // close up.
    EXPECT_EQ(page.questions, (QStringList{QStringLiteral("q1"), QStringLiteral("q2")}));
    EXPECT_EQ(page.statement.size(), 1);
    EXPECT_TRUE(page.unit);

    // A null "blocks" counts as absent, so "solution" is read in its place. The trailing 2 is the
    // exercise id to use when the JSON gives none.
    const auto fallback = ExerciseSolution::fromJson(
        Json::parse(R"({"blocks": null, "solution": [{"type": "answer", "n": 1, "blocks": []}]})"),
        2);
    ASSERT_EQ(fallback.blocks.size(), 1);
    EXPECT_TRUE(std::holds_alternative<ExampleBlock>(fallback.blocks[0]));
    EXPECT_FALSE(fallback.progress);

    const auto withProgress = ExerciseSolution::fromJson(
        Json::parse(R"({"exercise_id": "7", "progress": {"solution_viewed": true}})"), 2);
    ASSERT_TRUE(withProgress.progress);
    // The id in the JSON, sent as text "7", wins over the argument 2. In the next check it is
    // missing, so 2 is used, and an empty progress object still counts as progress.
    EXPECT_EQ(withProgress.progress->exerciseId, 7);
    EXPECT_TRUE(withProgress.progress->solutionViewed);
    EXPECT_EQ(
        ExerciseSolution::fromJson(Json::parse(R"({"progress": {}})"), 2).progress->exerciseId, 2);
}

TEST(Exercises, WithStatus) {
    // Values go by member order: exercise id, solved, solved time 06:00, solution viewed, viewed
    // time 07:00.
    const ExerciseProgress solved{3, true, utc(6), true, utc(7)};
    // withStatus returns a changed copy. Unsolving drops the solved time and ignores the time
    // passed in, while the viewed flag and its time carry over; solving again takes the new time,
    // 09:00.
    const auto cleared = solved.withStatus(ExerciseStatus::unsolved, utc(9));
    EXPECT_FALSE(cleared.solved);
    EXPECT_EQ(cleared.solvedAt, std::nullopt);
    EXPECT_TRUE(cleared.solutionViewed);
    EXPECT_EQ(cleared.solutionViewedAt, utc(7));
    const auto again = cleared.withStatus(ExerciseStatus::solved, utc(9));
    EXPECT_TRUE(again.solved);
    EXPECT_EQ(again.solvedAt, utc(9));
    EXPECT_EQ(wire(ExerciseStatus::unsolved), QStringLiteral("unsolved"));
}

TEST(Exams, TypesAndFlags) {
    struct Case {
        const char* wireText;
        ExamType type;
    };
    for (const Case& c :
         {Case{"test", ExamType::test}, Case{"exam", ExamType::exam}, Case{"bac", ExamType::bac},
          Case{"bac_mock", ExamType::bacMock}, Case{"prep", ExamType::prep},
          Case{"exercise_series", ExamType::exerciseSeries}, Case{"unknown", ExamType::unknown},
          Case{"BAC", ExamType::unknown}, Case{" bac", ExamType::unknown}}) {
        EXPECT_EQ(examTypeFromWire(QString::fromLatin1(c.wireText)), c.type) << c.wireText;
        // Different texts read as unknown, so just the known types can be expected to give back
        // the text they came from.
        if (c.type != ExamType::unknown) {
            EXPECT_EQ(wire(c.type), QString::fromLatin1(c.wireText));
        }
    }
    EXPECT_EQ(examTypeFromWire(std::nullopt), ExamType::unknown);
    EXPECT_EQ(labelKey(ExamType::bacMock), QStringLiteral("widgets.exam_type.bac_mock"));

    // The defaults point opposite ways: with nothing sent, an exam is taken to have a file but no
    // solution.
    const auto bare = Exam::fromJson(Json::parse("{}"));
    EXPECT_TRUE(bare.hasFile);
    EXPECT_FALSE(bare.hasSolution);
    EXPECT_EQ(bare.type, ExamType::unknown);
    // A null in the first address key does not end the search, and the second key makes
    // hasSolution true. An explicit has_solution of false outweighs the address in the check after
    // it.
    EXPECT_TRUE(
        Exam::fromJson(Json::parse(R"({"solution_file_url": null, "solution_url": "s.pdf"})"))
            .hasSolution);
    EXPECT_FALSE(Exam::fromJson(Json::parse(R"({"has_solution": false, "solution_url": "s.pdf"})"))
                     .hasSolution);
}

TEST(Exams, ListEntriesAndStreamFilter) {
    const auto entries = parseList(test::fixtureJson("exam_list.json"), &ExamListEntry::fromJson);
    ASSERT_EQ(entries.size(), 4);
    const auto* series = std::get_if<ExamSeriesEntry>(&entries[0]);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->examsCount, 4);
    EXPECT_TRUE(std::holds_alternative<ExamEntry>(entries[1])); // "Series" is not "series"
    const auto& mock = std::get<ExamEntry>(entries[2]).exam;
    EXPECT_EQ(mock.type, ExamType::bacMock);
    EXPECT_TRUE(mock.hasSolution);
    EXPECT_FALSE(std::get<ExamEntry>(entries[3]).exam.hasFile);

    // An exam entry keeps its id one level down, in exam, while a series has its own. With if
    // constexpr just the branch that fits the type is compiled, and both must yield the same type
    // because std::visit needs a single return type.
    auto ids = [](const QList<ExamListEntry>& list) {
        QList<qint64> out;
        for (const auto& e : list)
            out.append(std::visit(
                [](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ExamEntry>)
                        return v.exam.id;
                    else
                        return v.id;
                },
                e));
        return out;
    };
    // Stream 1 drops entry 4 and stream 2 drops entry 5, while 3 and 6 pass both. Without a stream
    // nothing is filtered, and the order is kept throughout.
    EXPECT_EQ(ids(ExamListEntry::forStream(entries, 1)), (QList<qint64>{3, 5, 6}));
    EXPECT_EQ(ids(ExamListEntry::forStream(entries, 2)), (QList<qint64>{3, 4, 6}));
    EXPECT_EQ(ids(ExamListEntry::forStream(entries, std::nullopt)), (QList<qint64>{3, 4, 5, 6}));
}

TEST(Exams, SeriesForStream) {
    const auto series = ExamSeries::fromJson(Json::parse(
        R"({"id": 1, "school_year_id": 3, "title": "S", "description": "d", "exams_count": 9,
            "exams": [{"id": 1, "stream_id": 1}, {"id": 2, "stream_id": 2}, {"id": 3}]})"));
    EXPECT_EQ(series.examsCount, 9);
    // Filtering recounts: exam 1 matches and exam 3 has no stream_id, so both stay and examsCount
    // goes from the sent 9 to 2.
    const auto one = series.forStream(1);
    EXPECT_EQ(one.exams.size(), 2);
    EXPECT_EQ(one.examsCount, 2);
    EXPECT_EQ(one.description, QStringLiteral("d"));
    EXPECT_EQ(one.schoolYearId, 3);
    const auto all = series.forStream(std::nullopt);
    EXPECT_EQ(all.exams.size(), 3);
    EXPECT_EQ(all.examsCount, 9); // unchanged, as read

    // With no exams_count sent, the count comes from the exams read: five entries less the number
    // 1 give 4.
    EXPECT_EQ(ExamSeries::fromJson(Json::parse(R"({"exams": [{}, {}, 1, {}, {}]})")).examsCount, 4);
}
