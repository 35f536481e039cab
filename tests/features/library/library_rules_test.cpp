// What the library computes without its screens: the recent activity, the size of a saved
// document, and how a favourite looks and where it opens.
#include "features/library/library_rules.h"

#include "l10n/tr.h"
#include "ui/cards/unit_rules.h"

#include <gtest/gtest.h>

namespace orva::features::library {
namespace {

using models::FavoriteType;
using models::LabRunSummary;
using models::QuizAttemptSummary;

// Minutes count from one fixed instant in UTC, so equal arguments give equal times and larger ones
// later times, whatever clock or zone the machine has.
QDateTime at(int minute) {
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + minute * 60, Qt::UTC);
}

// An attempt without a quiz id passes std::nullopt for `quiz`; the cases below then tell such
// attempts apart by `source` instead.
QuizAttemptSummary attempt(qint64 id, std::optional<qint64> quiz, int minute,
                           const char* title = "Quiz", const char* source = "quiz") {
    QuizAttemptSummary a;
    a.id = id;
    a.quizId = quiz;
    a.source = QString::fromLatin1(source);
    a.title = QString::fromLatin1(title);
    a.submittedAt = at(minute);
    return a;
}

// Takes the experiment id and the slug separately, because the cases below leave the slug empty
// and expect runs to be grouped by experiment all the same.
LabRunSummary run(qint64 id, qint64 experiment, const char* slug, std::optional<int> minute,
                  bool finished = false, const char* title = "Run") {
    LabRunSummary r;
    r.id = id;
    r.experimentId = experiment;
    r.slug = QString::fromLatin1(slug);
    r.title = QString::fromLatin1(title);
    r.finished = finished;
    // Without a minute createdAt keeps its default, which is what the case of the undated run is
    // about.
    if (minute)
        r.createdAt = at(*minute);
    return r;
}

// "q<attempt id>" and "r<run id>" in list order.
QStringList idsOf(const QList<ContinueActivity>& list) {
    QStringList out;
    for (const auto& a : list) {
        // get_if gives null for the other alternative, and std::get in the else branch throws
        // unless the entry is an ExperimentActivity, so an entry can't be labelled as the wrong
        // kind.
        if (const auto* q = std::get_if<QuizActivity>(&a))
            out << QStringLiteral("q%1").arg(q->attempt.id);
        else
            out << QStringLiteral("r%1").arg(std::get<ExperimentActivity>(a).run.id);
    }
    return out;
}

// Each row feeds attempts and runs through recentActivity and compares the names and their order
// at once. In the case of six entries the times are minutes 1 to 6, so q1 at minute 1 is the one
// that drops out. The cases of equal times pin the tie rules: kind first, then title, and the
// first listed within one quiz.
TEST(RecentActivity, KeepsTheLatestPerQuizAndExperimentNewestFirstAtMostFive) {
    const struct {
        const char* name;
        QList<QuizAttemptSummary> attempts;
        QList<LabRunSummary> runs;
        QStringList expected;
    } cases[] = {
        {"three attempts of one quiz",
         {attempt(1, 7, 1), attempt(2, 7, 3), attempt(3, 7, 2)},
         {},
         {"q2"}},
        {"same instant: the one listed first", {attempt(1, 7, 5), attempt(2, 7, 5)}, {}, {"q1"}},
        {"practice attempts share their source",
         {attempt(1, std::nullopt, 1, "P", "practice"),
          attempt(2, std::nullopt, 2, "P", "practice")},
         {},
         {"q2"}},
        {"a quiz beside practice",
         {attempt(1, std::nullopt, 1, "P", "practice"), attempt(2, 7, 2)},
         {},
         {"q2", "q1"}},
        {"runs without slug of two experiments",
         {},
         {run(1, 3, "", 1), run(2, 4, "", 2)},
         {"r2", "r1"}},
        {"runs without slug of one experiment", {}, {run(1, 3, "", 1), run(2, 3, "", 2)}, {"r2"}},
        {"an undated run comes last",
         {attempt(1, 7, 1)},
         {run(1, 3, "a", std::nullopt)},
         {"q1", "r1"}},
        {"a quiz before a run of the same instant",
         {attempt(1, 7, 4)},
         {run(1, 3, "a", 4)},
         {"q1", "r1"}},
        {"one kind at one instant by title",
         {attempt(1, 7, 4, "b"), attempt(2, 8, 4, "a")},
         {},
         {"q2", "q1"}},
        {"six entries: the five newest",
         {attempt(1, 1, 1), attempt(2, 2, 2), attempt(3, 3, 3)},
         {run(4, 4, "a", 4), run(5, 5, "b", 5), run(6, 6, "c", 6)},
         {"r6", "r5", "r4", "q3", "q2"}},
        {"nothing", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        models::LibraryData data;
        data.recentAttempts = c.attempts;
        data.labRuns = c.runs;
        EXPECT_EQ(idsOf(recentActivity(data)), c.expected);
    }
}

// Run 2 at minute 2 stands for experiment 3 though it is unfinished, while run 1 at minute 1 only
// passes on that the experiment was once finished. Run 3 belongs to experiment 4 and shows that
// this doesn't spread to another experiment.
TEST(RecentActivity, ANewestUnfinishedRunCountsAsFinishedWhenAnOlderOneWas) {
    models::LibraryData data;
    data.labRuns = {run(1, 3, "a", 1, true), run(2, 3, "a", 2, false), run(3, 4, "b", 0, false)};
    const auto list = recentActivity(data);
    // An ASSERT, since the lines after it index the list and would read past its end if an entry
    // were absent.
    ASSERT_EQ(idsOf(list), (QStringList{"r2", "r3"}));
    EXPECT_TRUE(std::get<ExperimentActivity>(list[0]).everFinished);
    EXPECT_FALSE(std::get<ExperimentActivity>(list[1]).everFinished);
}

// The values sit at the unit borders. 1536 bytes are 1.5 KB and read "2 KB", as kilobytes are
// whole numbers; 1572864 bytes are 1.5 MB and keep their decimal. One byte below a megabyte still
// counts in kilobytes and rounds up to "1024 KB".
TEST(DownloadSizeLabel, BytesKilobytesAndMegabytes) {
    const l10n::ScopedLanguage english(u"en");
    const struct {
        qint64 bytes;
        const char* label;
    } cases[] = {{0, "0 B"},           {1023, "1023 B"},  {1024, "1 KB"},     {1536, "2 KB"},
                 {1048575, "1024 KB"}, {1048576, "1 MB"}, {1572864, "1.5 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(downloadSizeLabel(c.bytes), QString::fromLatin1(c.label)) << c.bytes;
}

// `item` carries the details that depend on the type, such as difficulty or category. Id and title
// are the same for each favourite, so a difference in the result comes from the type, the item or
// the slug.
models::FavoriteItem favorite(FavoriteType type, Json item = Json::object(),
                              std::optional<QString> slug = std::nullopt) {
    models::FavoriteItem f;
    f.type = type;
    f.id = 9;
    f.title = QStringLiteral("T");
    f.slug = std::move(slug);
    f.item = std::move(item);
    return f;
}

// A null badge means that no badge is expected. The two experiment cases differ only in the
// capital of "Optics": the category is matched by exact case, and one that isn't recognised gets
// the general glyph and hue.
TEST(SavedItems, LookByTypeAndItemDetails) {
    const struct {
        models::FavoriteItem favorite;
        const char* glyph;
        const char* hue;
        const char* badge;
    } cases[] = {
        {favorite(FavoriteType::lesson), "lesson", "blue", nullptr},
        {favorite(FavoriteType::summary), "summary", "sky", "pink"},
        {favorite(FavoriteType::exercise, Json{{"difficulty", "easy"}}), "exercise", "blue",
         nullptr},
        {favorite(FavoriteType::exercise, Json{{"difficulty", "medium"}}), "exercise", "violet",
         nullptr},
        {favorite(FavoriteType::exam, Json{{"type", "prep"}}), "exam", "blue", nullptr},
        {favorite(FavoriteType::exam, Json{{"type", "bac"}}), "exam", "red", nullptr},
        {favorite(FavoriteType::experiment, Json{{"category", "optics"}}), "prism", "indigo",
         nullptr},
        {favorite(FavoriteType::experiment, Json{{"category", "Optics"}}), "experiment", "violet",
         nullptr},
        {favorite(FavoriteType::quiz), "quiz", "indigo", nullptr},
    };
    for (const auto& c : cases) {
        const SavedLook look = savedLook(c.favorite);
        SCOPED_TRACE(c.favorite.item.dump());
        EXPECT_EQ(look.glyph, QString::fromLatin1(c.glyph));
        EXPECT_EQ(look.hue, QString::fromLatin1(c.hue));
        EXPECT_EQ(look.badgeHue,
                  c.badge ? std::optional(QString::fromLatin1(c.badge)) : std::nullopt);
    }
}

// QString() makes the optional hold an empty slug, which is not the same as std::nullopt. The exam
// at the end has no slug at all and still gets its link, with the title carried along.
TEST(SavedItems, AnExperimentWithoutSlugLeadsNowhere) {
    EXPECT_TRUE(std::holds_alternative<models::NoLink>(
        savedItemLink(favorite(FavoriteType::experiment, Json::object(), QString()))));
    const auto link = savedItemLink(
        favorite(FavoriteType::experiment, Json::object(), QStringLiteral("prism-1")));
    ASSERT_TRUE(std::holds_alternative<models::ExperimentLink>(link));
    EXPECT_EQ(std::get<models::ExperimentLink>(link).slug, QStringLiteral("prism-1"));
    const auto exam = savedItemLink(favorite(FavoriteType::exam));
    ASSERT_TRUE(std::holds_alternative<models::ExamLink>(exam));
    EXPECT_EQ(std::get<models::ExamLink>(exam).title, QStringLiteral("T"));
}

} // namespace
} // namespace orva::features::library
