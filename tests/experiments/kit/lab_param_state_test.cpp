/*
 * Checks the store behind an experiment's parameters and the log behind its events. A new value is
 * converted, limited and snapped to its step before it is compared with the current one, and only
 * a real change is reported or raises a flag. The log keeps two records: a queue that is emptied
 * by reading, and a history of distinct ids that lasts until it is cleared.
 */
#include "lab3d/experiments/kit/lab_event_log.h"
#include "lab3d/experiments/kit/lab_param_state.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

using namespace orva::experiments;
using orva::Json;

namespace {

const QString length = QStringLiteral("length");
const QString damping = QStringLiteral("damping");
const QString drag = QStringLiteral("drag");

// The three parameters cover different cases: length is live and also listed as structural in the
// second argument, damping is just live, and drag is a toggle that is not live.
LabParamState pendulumLike() {
    return LabParamState(
        {
            LabParam{.key = length,
                     .defaultValue = 1.0,
                     .min = 0.2,
                     .max = 2.0,
                     .step = 0.05,
                     .decimals = 2,
                     .live = true},
            LabParam{.key = damping,
                     .defaultValue = 0.0,
                     .min = 0.0,
                     .max = 1.0,
                     .step = 0.01,
                     .decimals = 2,
                     .live = true},
            LabParam{.key = drag, .kind = LabParamKind::toggle, .defaultValue = false},
        },
        {length});
}

TEST(LabParamState, SeedsEveryKeyFromItsDefault) {
    const LabParamState state = pendulumLike();
    EXPECT_EQ(state.values().size(), 3);
    EXPECT_EQ(state.number(length), 1.0);
    EXPECT_FALSE(state.flag(drag));
    EXPECT_FALSE(state.needsRestart());
    EXPECT_FALSE(state.needsRebuild());
}

TEST(LabParamState, EqualValuesUnknownKeysAndBadInputChangeNothing) {
    LabParamState state = pendulumLike();
    EXPECT_TRUE(state.apply(Json{{"length", 1.0}, {"mass", 3}, {"drag", "maybe"}}).isEmpty());
    // The text is read as a number and snapped to steps of 0.05 from the minimum 0.2: (1.01 - 0.2)
    // / 0.05 = 16.2 rounds to 16, and 0.2 + 16 × 0.05 = 1.0, the current value.
    EXPECT_TRUE(state.apply(Json{{"length", "1.01"}}).isEmpty()); // snaps back to 1.0
    // Input that is not an object is ignored as a whole.
    EXPECT_TRUE(state.apply(Json::array({1, 2})).isEmpty());
    EXPECT_FALSE(state.needsRestart());
    EXPECT_FALSE(state.needsRebuild());
    EXPECT_EQ(state.values().size(), 3);
}

TEST(LabParamState, FlagsFollowLiveAndStructuralKeys) {
    LabParamState state = pendulumLike();
    EXPECT_EQ(state.apply(Json{{"damping", 0.5}}), QSet<QString>{damping});
    EXPECT_FALSE(state.needsRestart()); // live
    EXPECT_FALSE(state.needsRebuild());

    EXPECT_EQ(state.apply(Json{{"length", 1.5}}), QSet<QString>{length});
    EXPECT_FALSE(state.needsRestart());
    EXPECT_TRUE(state.needsRebuild()); // structural, even though live
    // The flag stays up until it is cleared; without this call the later check would still see the
    // rebuild asked for by length.
    state.clearRebuild();

    EXPECT_EQ(state.apply(Json{{"drag", true}, {"damping", 0.25}}), (QSet<QString>{drag, damping}));
    // One changed key that is not live is enough to ask for a restart, even when a live key
    // changes in the same call.
    EXPECT_TRUE(state.needsRestart());
    EXPECT_FALSE(state.needsRebuild());
    EXPECT_TRUE(state.flag(drag));
    EXPECT_EQ(state.number(damping), 0.25);
}

TEST(LabParamState, SetUsesTheSameRuleAndTypedReadsFallBack) {
    LabParamState state = pendulumLike();
    EXPECT_TRUE(state.set(length, 7.0));
    // 7.0 is limited to the maximum 2.0. The next set of 2.0 then equals the stored value and
    // returns false.
    EXPECT_EQ(state.number(length), 2.0);
    EXPECT_FALSE(state.set(length, 2.0));
    EXPECT_FALSE(state.set(QStringLiteral("nothing"), 1.0));
    // A read of the wrong type gives the caller's fallback: a toggle is not turned into 0 or 1,
    // nor a number into text.
    EXPECT_EQ(state.number(drag, -1), -1);
    EXPECT_EQ(state.text(length, QStringLiteral("x")), "x");
}

TEST(LabEventLog, DrainsOnceAndKeepsDistinctIdsInFirstRaiseOrder) {
    LabEventLog log;
    EXPECT_TRUE(log.drain().isEmpty());
    log.raise({QStringLiteral("release")});
    log.raise({QStringLiteral("swing"), {{QStringLiteral("n"), QStringLiteral("1")}}});
    log.raise({QStringLiteral("release")});
    log.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
    const QList<LabEvent> events = log.drain();
    // The queue keeps the repeated release, so four events come out, while distinctIds lists it
    // once at its first place.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[1].args.value(QStringLiteral("n")), "1");
    EXPECT_EQ(events[3].level, LabEventLevel::success);
    EXPECT_TRUE(log.drain().isEmpty());
    // The ids are still there after two drains; clear is what empties the history.
    EXPECT_EQ(log.distinctIds(), (QStringList{"release", "swing", "finished"}));
    log.clear();
    EXPECT_TRUE(log.distinctIds().isEmpty());
}

} // namespace
