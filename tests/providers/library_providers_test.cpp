// The session link of the library, favourites and notification providers: signed out they
// fail `unauthenticated` without a request; a new user or epoch loads them again, a new year
// or subject only the library.
#include "providers/favorites_notifier.h"
#include "providers/library_providers.h"
#include "providers/notifications_notifier.h"
#include "providers/subject_providers.h"

#include "core/run_task.h"

#include "library_test_fixture.h"

#include <functional>

using namespace orva;
using namespace orva::providers;

namespace {

// Wraps a provider in functions that take only the container, so that four providers with
// different result types fit in one list and one loop.
struct SessionCase {
    const char* name;
    const char* call; // the one service operation
    std::function<std::optional<core::ApiErrorCode>(state::ProviderContainer&)> readError;
    std::function<core::Subscription(state::ProviderContainer&)> listen;
};

// Both lambdas keep a reference to `provider`, so pass only an object that outlives the returned
// case, not a temporary.
template <class P> SessionCase sessionCase(const char* name, const char* call, const P& provider) {
    return {name, call,
            [&provider](state::ProviderContainer& c) { return test::apiErrorOf(c.read(provider)); },
            [&provider](state::ProviderContainer& c) {
                return c.listen(provider, [](const auto&) {});
            }};
}

// The order matters: the count lists in the tests below stand for library, favorites, unread count
// and notifications, in that order.
const QList<SessionCase>& sessionCases() {
    static const QList<SessionCase> cases = {
        sessionCase("library", "library", libraryProvider),
        sessionCase("favorites", "favorites", favoritesProvider),
        sessionCase("unread count", "unreadNotificationsCount", unreadCountProvider),
        sessionCase("notifications", "notifications", notificationsProvider),
    };
    return cases;
}

class SessionLinkTest : public test::SignedInTest {
protected:
    // The opening bracket ends the name, so an operation whose name merely begins with `name` is
    // not counted.
    int callsOf(const QString& name) { return int(api->calls.filter(name + "(").size()); }
};

TEST_F(SessionLinkTest, SignedOutFailsUnauthenticatedWithoutARequest) {
    setUser(std::nullopt);
    for (const SessionCase& c : sessionCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.readError(container), core::ApiErrorCode::unauthenticated);
    }
    EXPECT_TRUE(api->calls.isEmpty()) << api->calls.join(' ').toStdString();
}

TEST_F(SessionLinkTest, ANewUserOrEpochLoadsAgain) {
    std::vector<core::Subscription> listening;
    // The counts are taken without reading the providers again, so these subscriptions must stay
    // held for a change to load them by itself.
    for (const SessionCase& c : sessionCases())
        listening.push_back(c.listen(container));
    const auto countAll = [&] {
        QList<int> counts;
        for (const SessionCase& c : sessionCases())
            counts << callsOf(c.call);
        return counts;
    };
    EXPECT_EQ(countAll(), QList<int>({1, 1, 1, 1}));

    auto renamed = test::pupil();
    renamed.name = "Salma B.";
    setUser(renamed);
    EXPECT_EQ(countAll(), QList<int>({1, 1, 1, 1})) << "a new name is no new session";

    // Year 4 replaces the default 3. The name goes back to the default in the same step, which
    // again loads nothing by itself.
    auto moved = test::pupil();
    moved.schoolYearId = 4;
    setUser(moved);
    EXPECT_EQ(countAll(), QList<int>({2, 1, 1, 1})) << "only the library follows the year";

    test::runTask(container.notifierHandle(activeSubjectIdProvider)->set(2));
    EXPECT_EQ(countAll(), QList<int>({3, 1, 1, 1})) << "only the library follows the subject";

    container.notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
    EXPECT_EQ(countAll(), QList<int>({4, 2, 2, 2}));

    // The id changes from 7 to 8 and the year goes back from 4 to 3 at once, yet the library loads
    // a single time more, from 4 to 5.
    setUser(test::pupil(8));
    EXPECT_EQ(countAll(), QList<int>({5, 3, 3, 3}));
}

} // namespace
