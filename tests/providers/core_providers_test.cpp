// The root providers: the supplied local store, services built once, and the network status
// with the outbox replay on a return to online (virtual time).
#include "providers/core_providers.h"
#include "providers/network_status_notifier.h"

#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "core/util/debouncer.h"
#include "data/outbox.h"
#include "state/provider_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;

namespace {

TEST(CoreProvidersTest, TheLocalStoreMustBeSuppliedAndServicesAreBuiltOnce) {
    // Has no overrides at all, so the read reaches the provider's own body, which throws.
    state::ProviderContainer bare;
    try {
        bare.read(localStoreProvider);
        ADD_FAILURE() << "read without an override succeeded";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "localStoreProvider is overridden in main() and in tests");
    }

    auto store = std::make_shared<core::PrefsLocalStore>();
    state::ProviderContainer container({localStoreProvider.overrideWithValue(store)});
    const auto outbox = container.read(outboxProvider);
    ASSERT_TRUE(outbox);
    // The same outbox on a second read matters because its queue would otherwise be split between
    // two objects.
    EXPECT_EQ(container.read(outboxProvider), outbox);
}

// The members depend on their order: the container takes the clock's address, and onNetwork is
// built from both. The flush is replaced by a counter, so no outbox or client is involved.
struct NetworkStatusTest : ::testing::Test {
    core::ManualClock clock;
    state::ProviderContainer container{{clockProvider.overrideWithValue(&clock)}, &clock};
    int flushes = 0;
    std::function<void(bool)> onNetwork =
        networkCallback(container, std::make_shared<core::Debouncer>(clock, outboxFlushDelay),
                        [this] { ++flushes; });
};

TEST_F(NetworkStatusTest, StartsOnlineAndAFirstSuccessSchedulesNothing) {
    EXPECT_EQ(container.read(networkStatusProvider), NetworkState{});
    onNetwork(true);
    clock.advance(10s);
    EXPECT_EQ(flushes, 0);
    // An online report while already online is no change, so no time is stamped and no flush is
    // scheduled, even after ten seconds.
    EXPECT_EQ(container.read(networkStatusProvider).changedAt, std::nullopt);
}

TEST_F(NetworkStatusTest, OneFlushTwoSecondsAfterTheLastReturnOnline) {
    onNetwork(false);
    const auto offline = container.read(networkStatusProvider);
    EXPECT_FALSE(offline.online);
    EXPECT_EQ(offline.changedAt, clock.now());

    onNetwork(true);
    clock.advance(1s);
    // Going offline one second into the delay cancels the first flush, which was due at 2 s.
    onNetwork(false);
    const QDateTime wentOffline = clock.now();
    clock.advance(100ms);
    onNetwork(false); // no change, no new stamp
    EXPECT_EQ(container.read(networkStatusProvider).changedAt, wentOffline);
    onNetwork(true);
    onNetwork(true); // already online: restarts nothing
    // The last return online was at 1.1 s, so the flush is due at 3.1 s. This step stops at 3.099
    // s, past the cancelled time of 2 s, and the count must still be 0.
    clock.advance(1999ms);
    EXPECT_EQ(flushes, 0);
    clock.advance(1ms);
    EXPECT_EQ(flushes, 1);
    // A further minute shows that the two returns online led to one flush in total.
    clock.advance(1min);
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(container.read(networkStatusProvider).online);
}

} // namespace
