// Seeded random sequences of offline writes, faults, pupil switches and restarts over the
// loopback service (helpers/outbox_faults.h); outbox_soak runs the same sequences by the
// thousand.

#include "core/network/current_subject.h"
#include "helpers/outbox_faults.h"

#include <gtest/gtest.h>

using namespace orva::test::outbox_faults;

namespace {

class OutboxFaults : public ::testing::Test {
protected:
    OutboxFaults() { orva::core::setCurrentSubjectId(1); }
    ~OutboxFaults() override { orva::core::setCurrentSubjectId(std::nullopt); }
};

} // namespace

TEST_F(OutboxFaults, RandomSequencesLoseNothingAndLeaveNothingQueued) {
    constexpr unsigned seed = 95;
    constexpr int sequences = 300;
    Findings all;
    for (int i = 0; i < sequences; ++i) {
        QStringList trace;
        const Findings one = runSequence(seed, i, &trace);
        all += one;
        if (!one.clean())
            ADD_FAILURE() << "sequence " << i << " of seed " << seed << ":\n  "
                          << trace.join(QStringLiteral("\n  ")).toStdString();
    }
    RecordProperty("findings", all.summary().toStdString());
    EXPECT_TRUE(all.clean()) << all.summary().toStdString();
    // The sequences reach what they are for.
    EXPECT_GT(all.restarts, 0);
    EXPECT_GT(all.endedWithSession, 0);
    EXPECT_GT(all.requests, all.writes);
}

TEST_F(OutboxFaults, ASequenceIsDecidedByItsSeedAlone) {
    for (const int index : {3, 11, 40}) {
        QStringList first;
        QStringList second;
        runSequence(95, index, &first);
        runSequence(95, index, &second);
        EXPECT_FALSE(first.isEmpty());
        EXPECT_EQ(first, second) << "sequence " << index;
    }
}
