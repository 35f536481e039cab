// What the unit's quiz and paper pages show, without widgets: the groups and their first
// heading, the quiz and paper texts, the saved flag of a paper and the quizzes page's value.
#include "core/format/numbers.h"
#include "core/network/api_exception.h"
#include "features/unit/unit_papers.h"
#include "l10n/tr.h"

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

// The default mode decides under which heading a quiz is listed. Attempts and time limit are left
// for the tests that need them.
models::QuizListItem paperQuizOf(qint64 id, models::QuizMode mode) {
    models::QuizListItem q;
    q.id = id;
    q.title = QStringLiteral("Quiz %1").arg(id);
    q.defaultMode = mode;
    return q;
}

models::Exam paperExamOf(qint64 id, models::ExamType type = models::ExamType::test) {
    models::Exam e;
    e.id = id;
    e.title = QStringLiteral("Paper %1").arg(id);
    e.type = type;
    // The update time is set on every paper made here, so tests may dereference it. It is also the
    // version that goes into a download's key.
    e.updatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return e;
}

models::ExamSeriesEntry paperSeriesOf(qint64 id) {
    models::ExamSeriesEntry s;
    s.id = id;
    s.title = QStringLiteral("Series %1").arg(id);
    // This count is what the series line shows later as "3 term tests".
    s.examsCount = 3;
    return s;
}

// Each row as a short code: "h:<key>*" (a first heading), "q<id>", "e<id>", "s<id>".
QStringList rowCodes(const QList<UnitExamsRow>& rows) {
    QStringList out;
    for (const UnitExamsRow& row : rows) {
        // The pointer form of get yields null for another alternative, so the chain finds the
        // row's type without exceptions. Of the heading's dotted key just the last part is kept.
        if (const auto* h = std::get_if<UnitGroupHeading>(&row))
            out << QStringLiteral("h:") + h->key.section(u'.', -1) +
                       (h->first ? QStringLiteral("*") : QString());
        else if (const auto* q = std::get_if<models::QuizListItem>(&row))
            out << QStringLiteral("q%1").arg(q->id);
        else if (const auto* e = std::get_if<models::Exam>(&row))
            out << QStringLiteral("e%1").arg(e->id);
        else if (const auto* s = std::get_if<models::ExamSeriesEntry>(&row))
            out << QStringLiteral("s%1").arg(s->id);
    }
    return out;
}

// Practice quizzes come first, then exam quizzes, then papers and series, whatever order they were
// given in. A group without items has no heading, so the first mark moves to whichever group opens
// the page: exam quizzes alone give "h:exam*". In the mixed case quiz 3 is listed before quiz 1
// but shown after it, and quizzes 3 and 4 keep their order.
TEST(UnitExamsRows, GroupsInOrderWithOnlyTheFirstHeadingMarkedFirst) {
    using models::QuizMode;
    const auto practice = [](qint64 id) { return paperQuizOf(id, QuizMode::practice); };
    const auto exam = [](qint64 id) { return paperQuizOf(id, QuizMode::exam); };
    const struct {
        const char* name;
        QList<models::QuizListItem> quizzes;
        QList<models::ExamListEntry> entries;
        QStringList rows;
    } cases[] = {
        {"practice only", {practice(1), practice(2)}, {}, {"h:practice*", "q1", "q2"}},
        {"exams only", {exam(3)}, {}, {"h:exam*", "q3"}},
        {"one series only", {}, {models::ExamSeriesEntry(paperSeriesOf(9))}, {"h:papers*", "s9"}},
        {"mixed, exam quizzes listed first",
         {exam(3), practice(1), exam(4)},
         {models::ExamEntry{paperExamOf(5)}, models::ExamSeriesEntry(paperSeriesOf(9))},
         {"h:practice*", "q1", "h:exam", "q3", "q4", "h:papers", "e5", "s9"}},
        {"nothing", {}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowCodes(unitExamsRows({c.quizzes, c.entries})), c.rows) << c.name;
}

TEST(UnitExamsRows, PaperListsKeepThePapersOnly) {
    const QList<models::ExamListEntry> entries{models::ExamSeriesEntry(paperSeriesOf(9)),
                                               models::ExamEntry{paperExamOf(5)},
                                               models::ExamEntry{paperExamOf(6)}};
    // The series is dropped and the two papers keep their order.
    const auto papers = papersOf(entries);
    ASSERT_EQ(papers.size(), 2);
    EXPECT_EQ(papers[0].id, 5);
    EXPECT_EQ(papers[1].id, 6);
}

// A limit is given in seconds and shown in whole minutes, rounded up so that 61 seconds reads as 2
// minutes. A limit of 0 reads the same as no limit: that part is left out, separator included.
TEST(UnitQuizTexts, MetaLineRoundsTheTimeLimitUpAndBestNeedsAnAttempt) {
    l10n::ScopedLanguage en(u"en");
    const struct {
        std::optional<qint64> limit;
        const char* meta;
    } metas[] = {
        {61, "10 questions • 2 minutes"},
        {60, "10 questions • 1 minute"},
        {0, "10 questions"},
        {std::nullopt, "10 questions"},
    };
    for (const auto& m : metas) {
        auto q = paperQuizOf(1, models::QuizMode::exam);
        q.questionsCount = 10;
        q.timeLimitSeconds = m.limit;
        // The -1 appears just in the failure message, to tell a missing limit from a limit of 0.
        EXPECT_EQ(quizMeta(q), QString::fromUtf8(m.meta)) << m.limit.value_or(-1);
    }

    auto q = paperQuizOf(1, models::QuizMode::practice);
    q.progress.bestPercent = 66.5;
    EXPECT_EQ(quizBestPercent(q), std::nullopt); // a stored best without an attempt
    // The stored best is unchanged. The attempt alone makes it count, and it comes back unrounded.
    q.progress.attemptsCount = 1;
    EXPECT_EQ(quizBestPercent(q), 66.5);
}

TEST(UnitPaperTexts, TypeLookDurationAndSeriesLines) {
    using models::ExamType;
    l10n::ScopedLanguage en(u"en");
    // An unknown type shares the hue and text of an ordinary test, so a type the program cannot
    // name still has something to show.
    const struct {
        ExamType type;
        const char16_t* hue;
        const char* typeText;
    } looks[] = {
        {ExamType::unknown, u"orange", "Term test"},
        {ExamType::test, u"orange", "Term test"},
        {ExamType::exam, u"red", "Exam"},
        {ExamType::bac, u"red", "Baccalaureate"},
        {ExamType::bacMock, u"red", "Mock baccalaureate"},
        {ExamType::prep, u"blue", "Practice paper"},
        {ExamType::exerciseSeries, u"blue", "Exercise series"},
    };
    for (const auto& l : looks) {
        const ExamTypeLook look = examTypeLook(l.type);
        // The hues are pointers to characters. Wrapping them in views compares the text, where
        // comparing the pointers would compare addresses.
        EXPECT_EQ(QStringView(look.hue), QStringView(l.hue)) << l.typeText;
        EXPECT_EQ(l10n::Tr::tr(look.typeKey), QString::fromUtf8(l.typeText));
    }

    auto exam = paperExamOf(1, ExamType::unknown);
    // A duration of 0 and a missing one both leave the type alone on the line, without a
    // separator.
    for (const std::optional<qint64> none : {std::optional<qint64>(0), std::optional<qint64>()}) {
        exam.durationMinutes = none;
        EXPECT_EQ(examMeta(exam), QStringLiteral("Term test"));
    }
    exam.durationMinutes = 90;
    EXPECT_EQ(examMeta(exam), QStringLiteral("Term test • Duration: 90 minutes"));

    auto series = paperSeriesOf(1);
    // Without a description the line ends with a general phrase, which the series' own description
    // replaces once it is set.
    EXPECT_EQ(seriesMeta(series), QStringLiteral("3 term tests • Several tests"));
    series.description = QStringLiteral("Mechanics");
    EXPECT_EQ(seriesMeta(series), QStringLiteral("3 term tests • Mechanics"));
}

TEST(UnitPaperTexts, DurationIsInArabicWordsOnlyInArabic) {
    {
        l10n::ScopedLanguage ar(u"ar");
        // The Arabic formatter takes seconds while durationText takes minutes, hence the factor of
        // 60: 90 minutes is passed as 5400.
        EXPECT_EQ(durationText(90), core::formatDurationAr(90 * 60));
    }
    for (const char16_t* language : {u"fr", u"en"}) {
        l10n::ScopedLanguage scope(language);
        // Other languages use the counted form of minutes, so 90 stays 90 minutes and is not split
        // into hours.
        EXPECT_EQ(durationText(90), l10n::Tr::trCount(u"minutes", 90));
    }
}

TEST(UnitPaperSaved, OnlyTheCurrentVersionOfADownloadablePaperCounts) {
    const models::Exam exam = paperExamOf(4);
    // Builds a saved state with one file for paper 4. The version is part of the key, so the same
    // paper saved at another version has a different key.
    const auto savedAt = [](const std::optional<QDateTime>& version) {
        models::DownloadsState s;
        models::DownloadedFile f;
        f.key = models::DownloadRequest::keyFor(models::DownloadKind::exam, 4, version);
        f.kind = models::DownloadKind::exam;
        s.files << f;
        return s;
    };
    const QDateTime older = exam.updatedAt->addSecs(-60);
    const models::DownloadsState current = savedAt(exam.updatedAt);
    const models::DownloadsState stale = savedAt(older);
    models::Exam locked = exam;
    // The current file is still present for this paper. The flag alone makes it count as not
    // saved.
    locked.isDownloadable = false;
    models::DownloadsState solutionOnly = current;
    // Just the key changes to that of the solution, while the file's kind still says exam. The
    // paper must not count as saved, so the key is what decides.
    solutionOnly.files[0].key =
        models::DownloadRequest::keyFor(models::DownloadKind::examSolution, 4, exam.updatedAt);

    EXPECT_TRUE(examSaved(exam, &current));
    EXPECT_FALSE(examSaved(exam, &stale));
    EXPECT_FALSE(examSaved(locked, &current));
    EXPECT_FALSE(examSaved(exam, &solutionOnly));
    EXPECT_FALSE(examSaved(exam, nullptr)); // the saved state not loaded
}

TEST(UnitExamsValue, DataNeedsBothListsAndTheQuizErrorComesFirst) {
    using Quizzes = state::AsyncValue<QList<models::QuizListItem>>;
    using Entries = state::AsyncValue<QList<models::ExamListEntry>>;
    const auto failure = [](core::ApiErrorCode code) {
        return std::make_exception_ptr(core::ApiException(code));
    };
    // Two exception pointers are equal when they refer to the same exception object, so the
    // comparisons below tell which list's error was passed on, not merely that there was one.
    const auto quizFailure = failure(core::ApiErrorCode::network);
    const auto examFailure = failure(core::ApiErrorCode::notFound);
    const Quizzes quizzes = Quizzes::data({paperQuizOf(1, models::QuizMode::practice)});
    const Entries entries = Entries::data({models::ExamEntry{paperExamOf(2)}});

    // Exams loaded, quizzes still loading.
    const auto waiting = combineUnitExams(Quizzes::loading(), entries);
    EXPECT_TRUE(waiting.isLoading());
    EXPECT_FALSE(waiting.hasValue());

    // An error in one list is enough, even with the other list loaded. When both fail, the
    // quizzes' error is the one reported.
    EXPECT_EQ(combineUnitExams(Quizzes::error(quizFailure), entries).error(), quizFailure);
    EXPECT_EQ(combineUnitExams(Quizzes::error(quizFailure), Entries::error(examFailure)).error(),
              quizFailure);
    // An error outranks loading: the failed papers are reported at once instead of waiting for the
    // quizzes.
    EXPECT_EQ(combineUnitExams(Quizzes::loading(), Entries::error(examFailure)).error(),
              examFailure);

    // A reloading list keeps its last data.
    const auto both = combineUnitExams(quizzes.asLoading(true), entries);
    ASSERT_TRUE(both.hasValue());
    EXPECT_FALSE(both.hasError());
    EXPECT_EQ(both.valueOrNull()->quizzes.size(), 1);
    EXPECT_EQ(both.valueOrNull()->entries.size(), 1);
}

} // namespace
} // namespace orva::features::unit
