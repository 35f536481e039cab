// The video progress recorder on virtual time: what each tick, the end and the disposal report
// for the positions and durations the player sends.
#include "features/lesson/video/video_progress_recorder.h"

#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orva::features::lesson {
namespace {

using std::chrono::milliseconds;
using Update = models::LessonProgressUpdate;
// What a report says: watched seconds, percent, completed.
using Row = std::tuple<std::optional<qint64>, std::optional<qint64>, bool>;

Row rowOf(const Update& u) {
    return {u.watchedSeconds, u.progressPercent, u.completed};
}

platform::VideoSample sampleAt(qint64 positionMs, qint64 durationMs) {
    return {milliseconds(durationMs), milliseconds(positionMs)};
}

class RecorderTest : public ::testing::Test {
protected:
    void tick() { clock.advance(VideoProgressRecorder::defaultInterval); }

    core::ManualClock clock;
    std::optional<platform::VideoSample> latest;
    std::vector<Row> saves;
    VideoProgressRecorder recorder{[this] { return latest; },
                                   [this](Update update) { saves.push_back(rowOf(update)); },
                                   clock};
};

TEST_F(RecorderTest, TicksReportWholeSecondsOnlyWhenThePositionMoves) {
    recorder.start();
    recorder.start(); // a second start adds no second timer
    EXPECT_EQ(clock.pendingTimers(), 1);
    tick();
    EXPECT_TRUE(saves.empty()) << "no sample yet";
    latest = sampleAt(900, 60000);
    tick();
    EXPECT_TRUE(saves.empty()) << "0.9 s is 0 whole seconds";
    latest = sampleAt(33400, 60000);
    tick();
    latest = sampleAt(33900, 60000); // the same whole second
    tick();
    EXPECT_EQ(saves, (std::vector<Row>{{33, 56, false}}));
    latest = sampleAt(34000, 60000);
    clock.advance(milliseconds(14999));
    EXPECT_EQ(saves.size(), 1u) << "nothing before the interval";
    clock.advance(milliseconds(1));
    EXPECT_EQ(saves.back(), (Row{34, 57, false}));
}

TEST_F(RecorderTest, CompletionComesOnceFromNinetyPercentOrFromTheEnd) {
    struct Case {
        platform::VideoSample sample;
        std::vector<Row> expected; // a tick, then the end
    } cases[] = {
        // 90 % completes on the tick; the end adds nothing.
        {sampleAt(54000, 60000), {{54, 90, true}}},
        // 83 % does not; the end reports 100 % with the end position.
        {sampleAt(50000, 60000), {{50, 83, false}, {50, 100, true}}},
        // An unknown length reports seconds only and completes only at the end.
        {sampleAt(50000, 0), {{50, std::nullopt, false}, {50, 100, true}}},
    };
    for (const Case& c : cases) {
        VideoProgressRecorder r([&c] { return std::optional(c.sample); },
                                [this](Update update) { saves.push_back(rowOf(update)); }, clock);
        saves.clear();
        r.start();
        tick();
        r.complete();
        r.complete();
        EXPECT_EQ(saves, c.expected)
            << c.sample.position.count() << "/" << c.sample.duration.count();
        EXPECT_TRUE(r.isCompleted());
    }
}

TEST_F(RecorderTest, AfterCompletionAMovedPositionIsStillReported) {
    latest = sampleAt(54000, 60000);
    recorder.flush();
    recorder.complete();
    latest = sampleAt(58000, 60000);
    recorder.flush();
    EXPECT_EQ(saves, (std::vector<Row>{{54, 90, true}, {58, 97, true}}));
}

TEST_F(RecorderTest, TheEndWithoutASampleReportsNoSeconds) {
    recorder.complete();
    EXPECT_EQ(saves, (std::vector<Row>{{std::nullopt, 100, true}}));
}

TEST_F(RecorderTest, DisposalStopsTheTicksAndReportsTheLastPositionOnce) {
    recorder.start();
    latest = sampleAt(20000, 60000);
    tick();
    latest = sampleAt(26500, 60000);
    recorder.dispose();
    recorder.dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
    latest = sampleAt(40000, 60000);
    tick();
    recorder.start();
    EXPECT_EQ(clock.pendingTimers(), 0) << "a disposed recorder does not start again";
    EXPECT_EQ(saves, (std::vector<Row>{{20, 33, false}, {26, 44, false}}));

    // An unchanged position sends nothing more.
    VideoProgressRecorder same([this] { return latest; },
                               [this](Update update) { saves.push_back(rowOf(update)); }, clock);
    saves.clear();
    same.flush();
    same.dispose();
    EXPECT_EQ(saves.size(), 1u);
}

TEST(VideoProgressPercent, RoundsHalvesUpAndStaysWithinAHundred) {
    EXPECT_EQ(VideoProgressRecorder::percentOf(sampleAt(1000, 200000)), 1);   // 0.5 %
    EXPECT_EQ(VideoProgressRecorder::percentOf(sampleAt(999, 200000)), 0);    // 0.4995 %
    EXPECT_EQ(VideoProgressRecorder::percentOf(sampleAt(70000, 60000)), 100); // past the end
    EXPECT_EQ(VideoProgressRecorder::percentOf(sampleAt(5000, 0)), std::nullopt);
}

} // namespace
} // namespace orva::features::lesson
