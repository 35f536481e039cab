// The bottom-bar holds: coalesced within one turn of the event loop, voided by a rebuild.
#include "core/async/lifetime.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/navigation/nav_state.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

class NavBarHoldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        state::follow(lifetime, container, navBarHoldsProvider,
                      [this](const QList<const void*>&) { ++publications; });
        state::follow(lifetime, container, navBarHiddenProvider, [this](bool hidden) {
            barHidden = hidden;
            ++hiddenChanges;
        });
    }
    static void endTurn() { QCoreApplication::processEvents(); }

    state::ProviderContainer container;
    state::NotifierHandle<NavBarHolds> holds = container.notifierHandle(navBarHoldsProvider);
    int publications = 0;
    int hiddenChanges = 0;
    bool barHidden = false;
    int first = 0;
    int second = 0;
    core::Lifetime lifetime;
};

TEST_F(NavBarHoldsTest, HoldsAndReleasesOfOneTurnPublishAtMostOnce) {
    ASSERT_EQ(publications, 1); // the empty set, on subscribing
    holds->hold(&first);
    holds->release(&first);
    endTurn();
    EXPECT_EQ(publications, 1);

    holds->hold(&first);
    holds->hold(&second);
    holds->hold(&first);
    EXPECT_FALSE(barHidden); // not before the turn ends
    endTurn();
    EXPECT_EQ(publications, 2);
    EXPECT_TRUE(barHidden);

    holds->release(&first);
    endTurn();
    EXPECT_TRUE(barHidden);
    EXPECT_EQ(hiddenChanges, 2);

    holds->release(&second);
    holds->release(&second); // not held any more: nothing to do
    endTurn();
    EXPECT_FALSE(barHidden);
    EXPECT_EQ(hiddenChanges, 3);
    EXPECT_EQ(publications, 4);
}

TEST_F(NavBarHoldsTest, RebuildingVoidsAPendingPublication) {
    holds->hold(&first);
    container.invalidate(navBarHoldsProvider);
    endTurn();
    EXPECT_FALSE(barHidden);
    EXPECT_TRUE(container.read(navBarHoldsProvider).isEmpty());
    // The rebuilt registry works as new.
    holds->hold(&second);
    endTurn();
    EXPECT_TRUE(barHidden);
    EXPECT_EQ(container.read(navBarHoldsProvider), QList<const void*>{&second});
}

} // namespace
} // namespace orva::ui
