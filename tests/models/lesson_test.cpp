/*
 * Pins how lesson rows, lesson pages and progress records are read from loosely shaped JSON and
 * written back. A row combines flat keys with nested video and progress objects; a page is read by
 * the same rules and adds sections, quizzes, experiments and documents. Progress then goes two
 * ways: an update is written as a partial body or expanded into a full record, and two records can
 * be merged into one. Percentages are held between 0 and 100 both on reading and when an update is
 * written.
 */
#include "models/lesson.h"

#include "core/json/json.h"
#include "fixture_json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;
using orva::test::utc;

TEST(Lessons, RowVideoProviderAndFlag) {
    struct Case {
        const char* json;
        VideoProvider provider;
        bool hasVideo;
    };
    // An explicit has_video decides the flag by itself, even against a url provider. Without it
    // the flag is derived: a provider other than none gives true, and so does a video object, even
    // an empty one. Provider text must match exactly, so "YouTube" becomes unknown, which still
    // counts as having a video, while empty text reads as none.
    for (const Case& c : {
             Case{R"({"video_provider": "none", "video": {"provider": "youtube"}})",
                  VideoProvider::youtube, true},
             Case{R"({})", VideoProvider::none, false},
             Case{R"({"has_video": true})", VideoProvider::none, true},
             Case{R"({"video_provider": "YouTube"})", VideoProvider::unknown, true},
             Case{R"({"video_provider": "url", "has_video": false})", VideoProvider::url, false},
             Case{R"({"video_provider": ""})", VideoProvider::none, false},
             Case{R"({"video": {}})", VideoProvider::none, true},
         }) {
        const auto row = LessonListItem::fromJson(Json::parse(c.json));
        EXPECT_EQ(row.provider, c.provider) << c.json;
        EXPECT_EQ(row.hasVideo, c.hasVideo) << c.json;
    }
    // A null flat key counts as missing, so the value inside the video object fills in.
    const auto nested = LessonListItem::fromJson(
        Json::parse(R"({"youtube_id": null, "video": {"youtube_id": "v"}})"));
    EXPECT_EQ(nested.youtubeId, QStringLiteral("v"));
}

TEST(Lessons, RowProgress) {
    // With no progress object the record is built from the row itself: 150 is cut to 100, and the
    // row's id 9 becomes the lesson id.
    const auto clamped =
        LessonListItem::fromJson(Json::parse(R"({"id": 9, "progress_percent": 150})"));
    EXPECT_EQ(clamped.progress.progressPercent, 100);
    EXPECT_EQ(clamped.progress.lessonId, 9);

    // With no completed key, the presence of completed_at is enough to mark the lesson completed.
    const auto completed = LessonListItem::fromJson(
        Json::parse(R"({"id": 9, "completed_at": "2025-01-09T07:00:00Z"})"));
    EXPECT_TRUE(completed.progress.completed);
    // utc(7) is 2025-01-09 07:00 UTC, the moment in the JSON above; a second argument adds
    // minutes.
    EXPECT_EQ(completed.progress.completedAt, utc(7));

    // An explicit completed value beats the one derived from the date.
    const auto explicitFalse = LessonListItem::fromJson(
        Json::parse(R"({"id": 9, "completed": false, "completed_at": "2025-01-09T07:00:00Z"})"));
    EXPECT_FALSE(explicitFalse.progress.completed);

    // A present key, even null, means the row carries its own progress.
    const auto nullKey =
        LessonListItem::fromJson(Json::parse(R"({"id": 9, "watched_seconds": null})"));
    EXPECT_EQ(nullKey.progress.lessonId, 9);

    // A row without a single progress key still yields a usable record: zero percent, not
    // completed, and tied to the row's id.
    const auto none = LessonListItem::fromJson(Json::parse(R"({"id": 9})"));
    EXPECT_EQ(none.progress.lessonId, 9);
    EXPECT_EQ(none.progress.progressPercent, 0);
    EXPECT_FALSE(none.progress.completed);
    EXPECT_EQ(none.progress.lastOpenedAt, std::nullopt);

    // Only the nested object counts when there is one.
    const auto nested = LessonListItem::fromJson(Json::parse(
        R"({"id": 9, "progress_percent": 80, "progress": {"lesson_id": 3, "progress_percent": -5}})"));
    EXPECT_EQ(nested.progress.lessonId, 3);
    // The nested -5 is raised to 0; the outer 80 does not serve as a fallback.
    EXPECT_EQ(nested.progress.progressPercent, 0);

    // hasPage has three states: null stays nullopt, while the number 0 below reads as false.
    // Counts also accept digits in a string, and a row without a download key is taken as
    // downloadable.
    const auto row =
        LessonListItem::fromJson(Json::parse(R"({"has_page": null, "documents_count": "2"})"));
    EXPECT_EQ(row.hasPage, std::nullopt);
    EXPECT_EQ(row.documentsCount, 2);
    EXPECT_TRUE(row.isDownloadable);
    EXPECT_EQ(LessonListItem::fromJson(Json::parse(R"({"has_page": 0})")).hasPage, false);
}

TEST(Lessons, PageFromFixture) {
    const LessonDetail page = LessonDetail::fromJson(test::fixtureJson("lesson_page.json"));
    EXPECT_EQ(page.id, 31);
    // ASSERT stops the test here if the optional is empty; EXPECT would carry on into the
    // dereferences below. The size checks further down guard the indexing in the same way.
    ASSERT_TRUE(page.video);
    EXPECT_EQ(page.provider, VideoProvider::youtube);
    EXPECT_TRUE(page.hasVideo);
    EXPECT_EQ(page.durationSeconds, 610); // completed from the video
    EXPECT_EQ(page.youtubeId, QStringLiteral("abc_123"));
    EXPECT_EQ(page.video->posterUrl(),
              QStringLiteral("https://img.youtube.com/vi/abc_123/hqdefault.jpg"));
    EXPECT_EQ(page.hasPage, false); // empty html_url wins over has_page
    EXPECT_EQ(page.progress.watchedSeconds, 120);
    EXPECT_EQ(page.progress.lastOpenedAt, utc(7, 5));
    ASSERT_TRUE(page.unit);
    EXPECT_EQ(page.unit->id, 11);

    ASSERT_EQ(page.sections.size(), 2);
    EXPECT_EQ(page.sections[0].blocks.size(), 2);
    EXPECT_TRUE(page.sections[1].title.isEmpty());
    EXPECT_TRUE(page.sections[1].blocks.isEmpty());

    EXPECT_TRUE(page.summary.has_value()); // from has_summary + summary_id
    EXPECT_EQ(page.exercisesCount, 3);
    ASSERT_EQ(page.quizzes.size(), 1);
    EXPECT_EQ(page.quizzes[0].revealPolicy, RevealPolicy::afterSubmit);
    EXPECT_EQ(page.quizzes[0].timeLimitSeconds, std::nullopt);
    EXPECT_EQ(page.quizzes[0].passPercent, 50);
    EXPECT_EQ(page.quizzes[0].progress.attemptsCount, 2);
    ASSERT_EQ(page.experiments.size(), 1); // the capitalised category is skipped
    EXPECT_EQ(page.experiments[0].slug, QStringLiteral("reaction-kinetics"));
    ASSERT_TRUE(page.next);
    EXPECT_EQ(page.next->id, 32);

    ASSERT_EQ(page.documents.size(), 2);
    EXPECT_EQ(page.documents[0].kind, QStringLiteral("laws"));
    EXPECT_TRUE(page.documents[0].isDownloadable);
    EXPECT_EQ(page.documents[1].id, 6);
    EXPECT_FALSE(page.documents[1].isDownloadable);

    // A page stands wherever a row is expected.
    const LessonListItem& row = page;
    EXPECT_EQ(row.title, page.title);
}

TEST(Lessons, PageVideoFromFlatKeysAndSummaryReference) {
    // No video object is sent here, so one is assembled from the flat keys.
    const auto withUrl =
        LessonDetail::fromJson(Json::parse(R"({"video_provider": "url", "video_url": "v.mp4"})"));
    ASSERT_TRUE(withUrl.video);
    EXPECT_EQ(withUrl.video->videoUrl, QStringLiteral("v.mp4"));
    EXPECT_EQ(withUrl.provider, VideoProvider::url);

    // At page level a bare url key is not taken as the video's address: the provider alone creates
    // the video, and its videoUrl stays empty.
    const auto plainUrl =
        LessonDetail::fromJson(Json::parse(R"({"video_provider": "url", "url": "v.mp4"})"));
    ASSERT_TRUE(plainUrl.video);
    EXPECT_EQ(plainUrl.video->videoUrl, std::nullopt);

    // Provider none suppresses the video even though an address is present.
    const auto noVideo =
        LessonDetail::fromJson(Json::parse(R"({"video_provider": "none", "video_url": "v.mp4"})"));
    EXPECT_FALSE(noVideo.video);
    EXPECT_FALSE(noVideo.hasVideo);

    // Row values stand before the video's.
    const auto rowFirst = LessonDetail::fromJson(Json::parse(
        R"({"duration_seconds": 5, "video": {"url": "a", "video_url": "b", "duration_seconds": 9,
                  "video_provider": "url"}})"));
    EXPECT_EQ(rowFirst.durationSeconds, 5);
    // Inside the video object url is tried before video_url, so "a" wins over "b".
    EXPECT_EQ(rowFirst.video->videoUrl, QStringLiteral("a"));
    EXPECT_EQ(rowFirst.provider, VideoProvider::url);

    // The flag alone creates no summary, whereas a summary object does even when empty. In the
    // last case a non-empty html_url overrides has_page false.
    EXPECT_FALSE(LessonDetail::fromJson(Json::parse(R"({"has_summary": true})")).summary);
    EXPECT_TRUE(LessonDetail::fromJson(Json::parse(R"({"summary": {}})")).summary);
    EXPECT_TRUE(LessonDetail::fromJson(Json::parse(R"({"html_url": "p.html", "has_page": false})"))
                    .hasPage.value());
}

TEST(Lessons, PosterUrl) {
    LessonVideo v;
    EXPECT_EQ(v.posterUrl(), std::nullopt);
    // Both optionals now hold a value, but an empty string counts the same as no value.
    v.thumbnailUrl = QString();
    v.youtubeId = QString();
    EXPECT_EQ(v.posterUrl(), std::nullopt);
    // The id is percent-encoded as one path segment: "/" becomes %2F and "?" becomes %3F, so
    // neither can change the path or start a query.
    v.youtubeId = QStringLiteral("../x?y");
    EXPECT_EQ(v.posterUrl(), QStringLiteral("https://img.youtube.com/vi/..%2Fx%3Fy/hqdefault.jpg"));
    // A non-empty thumbnail takes precedence over the address built from the id.
    v.thumbnailUrl = QStringLiteral("t.jpg");
    EXPECT_EQ(v.posterUrl(), QStringLiteral("t.jpg"));
}

TEST(Lessons, UpdateBody) {
    struct Case {
        // The braces below list watched seconds, percent and completed, in that order.
        LessonProgressUpdate update;
        const char* body;
    };
    // Absent fields are left out of the body instead of being written as null, and completed
    // appears only when true. Numbers are clamped on writing: -3 seconds gives 0, 125 percent
    // gives 100 and -1 percent gives 0.
    for (const Case& c : {
             Case{{-3, 125, false}, R"({"watched_seconds":0,"progress_percent":100})"},
             Case{{std::nullopt, std::nullopt, true}, R"({"completed":true})"},
             Case{{30, -1, true},
                  R"({"watched_seconds":30,"progress_percent":0,"completed":true})"},
             Case{{}, "{}"},
         })
        EXPECT_EQ(c.update.toJson().dump(), c.body);
}

TEST(Lessons, AsProgress) {
    const QDateTime at = utc(9);
    // 89 is the last percentage that does not complete a lesson. The time passed in still becomes
    // lastOpenedAt, but completedAt stays empty.
    const auto p89 = LessonProgressUpdate{std::nullopt, 89, false}.asProgress(4, at);
    EXPECT_FALSE(p89.completed);
    EXPECT_EQ(p89.completedAt, std::nullopt);
    EXPECT_EQ(p89.lastOpenedAt, at);
    EXPECT_EQ(p89.lessonId, 4);

    // From 90 percent the lesson counts as completed even with the flag false, and the percentage
    // stays 90 instead of jumping to 100.
    const auto p90 = LessonProgressUpdate{12, 90, false}.asProgress(4, at);
    EXPECT_TRUE(p90.completed);
    EXPECT_EQ(p90.progressPercent, 90);
    EXPECT_EQ(p90.completedAt, at);
    EXPECT_EQ(p90.watchedSeconds, 12);

    // The flag without a percentage fills in 100, and missing watched seconds become 0.
    const auto flag = LessonProgressUpdate{std::nullopt, std::nullopt, true}.asProgress(4, at);
    EXPECT_TRUE(flag.completed);
    EXPECT_EQ(flag.progressPercent, 100);
    EXPECT_EQ(flag.watchedSeconds, 0);
}

TEST(Lessons, Merge) {
    // The braces hold lesson id, watched seconds, percent, completed, completedAt and
    // lastOpenedAt.
    LessonProgress done{1, 10, 40, true, utc(6), utc(8)};
    LessonProgress local{1, 55, 70, false, std::nullopt, utc(9)};
    const auto m = done.merge(local);
    EXPECT_TRUE(m.completed);
    // One completed side makes the result completed, and that lifts the percentage to 100 instead
    // of the larger of 40 and 70. Watched seconds are the larger of 10 and 55.
    EXPECT_EQ(m.progressPercent, 100);
    EXPECT_EQ(m.watchedSeconds, 55);
    EXPECT_EQ(m.completedAt, utc(6));
    EXPECT_EQ(m.lastOpenedAt, utc(9)); // the later one

    LessonProgress a{1, 0, 40, false, std::nullopt, utc(10)};
    LessonProgress b{0, 0, 70, false, utc(7), std::nullopt};
    const auto ab = a.merge(b);
    EXPECT_FALSE(ab.completed);
    // Neither side is completed, so the larger of 40 and 70 stands.
    EXPECT_EQ(ab.progressPercent, 70);
    EXPECT_EQ(ab.lessonId, 1); // the other's id is 0
    // The date is carried over from the other record, yet completed stays false: merging does not
    // derive the flag from the date as reading JSON does.
    EXPECT_EQ(ab.completedAt, utc(7));
    EXPECT_EQ(ab.lastOpenedAt, utc(10)); // the only one present

    EXPECT_EQ(a.merge(local).lastOpenedAt, utc(10)); // this one is later
}

TEST(Lessons, ProgressWrites) {
    // The written record leaves out the lesson id, here 3, and writes a missing date as null,
    // unlike the update body, which drops absent fields.
    const LessonProgress p{3, 20, 50, true, utc(7, 5), std::nullopt};
    EXPECT_EQ(
        p.toJson().dump(),
        R"({"watched_seconds":20,"progress_percent":50,"completed":true,"completed_at":"2025-01-09T07:05:00Z","last_opened_at":null})");
}
