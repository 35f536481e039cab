// The small texts of the exam lists in each language, which papers the download-all control
// counts as missing, and how a series and a paper are labelled.
#include "exams_graph.h"

#include "core/format/numbers.h"
#include "features/exams/exam_actions.h"
#include "features/exams/exam_cards.h"
#include "features/exams/exam_series_screen.h"
#include "features/exams/exam_texts.h"
#include "features/exams/papers_download_all.h"
#include "l10n/tr.h"

#include <gtest/gtest.h>

namespace orva::features::exams {
namespace {

using l10n::ScopedLanguage;
using l10n::Tr;
using models::DownloadKind;
using models::ExamType;
using test::exams::paper;

// The duration line is left out when the minutes are null, zero or negative. Otherwise hours and
// minutes are split, 150 giving 2 hours 30 minutes, and a part that is zero is dropped, so 60 is
// just "1 hour". The French case of 61 checks that both words stay singular.
TEST(ExamTexts, DurationLineInEachLanguage) {
    struct Case {
        const char* language;
        std::optional<qint64> minutes;
        std::optional<const char*> expected; // none: no meta line
    };
    const Case cases[] = {
        {"en", std::nullopt, std::nullopt},
        {"en", 0, std::nullopt},
        {"en", -5, std::nullopt},
        {"en", 45, "Duration: 45 minutes"},
        {"en", 60, "Duration: 1 hour"},
        {"en", 90, "Duration: 1 hour 30 minutes"},
        {"en", 150, "Duration: 2 hours 30 minutes"},
        {"fr", 120, "Durée : 2 heures"},
        {"fr", 61, "Durée : 1 heure 1 minute"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that it lasts for one case; the language must be set before
        // examMeta builds its text.
        const ScopedLanguage language(QString::fromLatin1(c.language));
        models::Exam exam = paper(1);
        exam.durationMinutes = c.minutes;
        const auto meta = examMeta(exam);
        // A null duration is traced as -1, which no case uses as a real value, so a failure
        // message points to a single row.
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.minutes.value_or(-1)));
        if (!c.expected)
            EXPECT_FALSE(meta.has_value());
        else
            EXPECT_EQ(meta, QString::fromUtf8(*c.expected));
    }
}

TEST(ExamTexts, ArabicDurationsAreTheArabicWordsOfTheSeconds) {
    const ScopedLanguage arabic(u"ar");
    models::Exam exam = paper(1);
    // The exam holds minutes but the Arabic formatter takes seconds: 90 × 60 = 5400, and for the
    // bare text below 60 × 60 = 3600.
    exam.durationMinutes = 90;
    EXPECT_EQ(examMeta(exam),
              Tr::tr(u"exams.duration", {{QStringLiteral("d"), core::formatDurationAr(5400)}}));
    EXPECT_EQ(examDurationText(60), core::formatDurationAr(3600));
}

TEST(ExamTexts, QuizMetaRoundsTheTimeLimitUpToWholeMinutes) {
    const ScopedLanguage english(u"en");
    struct Case {
        std::optional<qint64> seconds;
        const char* expected;
    };
    // A started minute counts as a whole one: 60 seconds give 1 minute, 61 give 2, and 1500 give
    // exactly 25. A limit of zero reads like no limit, leaving just the number of questions.
    const Case cases[] = {
        {std::nullopt, "12 questions"},      {0, "12 questions"},
        {60, "12 questions • 1 minute"},     {61, "12 questions • 2 minutes"},
        {1500, "12 questions • 25 minutes"},
    };
    for (const Case& c : cases) {
        models::QuizListItem quiz;
        quiz.questionsCount = 12;
        quiz.timeLimitSeconds = c.seconds;
        EXPECT_EQ(quizMeta(quiz), QString::fromUtf8(c.expected)) << c.seconds.value_or(-1);
    }
}

TEST(ExamTexts, SeriesWordingFollowsTheTab) {
    const ScopedLanguage english(u"en");
    EXPECT_EQ(seriesCountLabel(ui::ExamsSegment::devoirs, 3), Tr::trCount(u"tests", 3));
    EXPECT_EQ(seriesCountLabel(ui::ExamsSegment::compositions, 1), Tr::trCount(u"compositions", 1));
    // Guards the two checks above: if both words were the same text, they would pass even when the
    // tab was ignored.
    EXPECT_NE(Tr::trCount(u"tests", 3), Tr::trCount(u"compositions", 3));
    EXPECT_EQ(seriesFallbackSubtitle(ui::ExamsSegment::compositions),
              Tr::tr(u"exams.series.subtitle_compositions"));
    EXPECT_EQ(seriesFallbackSubtitle(ui::ExamsSegment::devoirs), Tr::tr(u"exams.series.subtitle"));

    // A series page says compositions only when it holds papers and none is a test.
    models::ExamSeries series;
    // An empty series has no test in it either, yet it must fall to devoirs; "no paper is a test"
    // is not enough for compositions.
    EXPECT_EQ(examSeriesSegment(series), ui::ExamsSegment::devoirs);
    series.exams = {paper(1, ExamType::bac), paper(2, ExamType::exam)};
    EXPECT_EQ(examSeriesSegment(series), ui::ExamsSegment::compositions);
    // One test among three papers is enough to turn the wording back.
    series.exams << paper(3, ExamType::test);
    EXPECT_EQ(examSeriesSegment(series), ui::ExamsSegment::devoirs);
}

TEST(ExamTexts, AnUnknownTypeLooksLikeAnExam) {
    struct Case {
        ExamType type;
        ExamType shown;
        const char16_t* hue;
    };
    // Unknown is the one type here that is shown as another: it becomes exam and takes the red
    // hue. The other rows must come back as themselves.
    const Case cases[] = {
        {ExamType::unknown, ExamType::exam, u"red"},
        {ExamType::test, ExamType::test, u"orange"},
        {ExamType::bacMock, ExamType::bacMock, u"red"},
        {ExamType::prep, ExamType::prep, u"blue"},
        {ExamType::exerciseSeries, ExamType::exerciseSeries, u"blue"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownExamType(c.type), c.shown);
        EXPECT_EQ(examTypeHueName(c.type), QStringView(c.hue));
    }
}

// Turns the missing items into their download keys, so that one list comparison checks the paper,
// the kind and the order together. A null state is passed on as it is and stands for saved
// documents that are not known yet.
QStringList missingKeys(const QList<models::Exam>& exams, const models::DownloadsState* state) {
    QStringList out;
    for (const MissingDownload& m : missingDownloads(exams, state))
        out << (m.kind == DownloadKind::examSolution ? examSolutionDownloadKey(m.exam)
                                                     : examDownloadKey(m.exam));
    return out;
}

// Files are recorded with the kind exam even when the key is a solution's. The last check of the
// test below therefore rests on the key being enough to recognise a saved solution.
models::DownloadsState savedState(const QStringList& keys) {
    models::DownloadsState state;
    for (const QString& key : keys)
        state.files << models::DownloadedFile{key, DownloadKind::exam};
    return state;
}

TEST(MissingDownloads, PapersThenTheirSolutionsInListOrderLeavingWhatIsSavedOrClosed) {
    models::Exam closed = paper(4);
    closed.isDownloadable = false;
    // This paper has a solution but no file of its own. It must add nothing to the list, not even
    // the solution.
    models::Exam noFile = paper(5, ExamType::test, true);
    noFile.hasFile = false;
    const QList<models::Exam> list{paper(1, ExamType::test, true), paper(2), paper(3), closed,
                                   noFile};
    // Three open papers, one with a solution, one saved: three items.
    const models::DownloadsState saved = savedState({"exam-3-100"});
    // Papers 1, 2 and 3 are open. Paper 3 counts although it is saved: being open and being
    // missing are separate questions.
    EXPECT_EQ(openPapers(list).size(), 3);
    EXPECT_EQ(missingKeys(list, &saved),
              QStringList({"exam-1-100", "examSolution-1-100", "exam-2-100"}));
    // Before the saved documents are known, everything is missing.
    EXPECT_EQ(missingKeys(list, nullptr),
              QStringList({"exam-1-100", "examSolution-1-100", "exam-2-100", "exam-3-100"}));
    // A copy of an older version does not count.
    const models::DownloadsState older = savedState({"exam-2-50", "exam-1-100"});
    EXPECT_EQ(missingKeys({paper(2), paper(1)}, &older), QStringList({"exam-2-100"}));
    const models::DownloadsState all = savedState({"exam-1-100", "examSolution-1-100"});
    EXPECT_TRUE(missingKeys({paper(1, ExamType::test, true)}, &all).isEmpty());
}

} // namespace
} // namespace orva::features::exams
