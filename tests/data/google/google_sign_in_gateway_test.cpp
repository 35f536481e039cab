// Readiness once per gateway, sign-in outcomes and the silent sign-out and disconnect.
#include "data/google/google_sign_in_component.h"
#include "data/google/google_sign_in_gateway.h"

#include "core/network/api_exception.h"
#include "core/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva::data;
using orva::core::ApiErrorCode;
using orva::core::ApiException;
using orva::core::SharedFuture;
using orva::core::SharedPromise;
using orva::test::runTask;

namespace {

// Stands in for a component in working order unless a test changes a field: it starts, supports
// interactive sign-in and yields "id-token". The counters let a test tell a call that reached the
// component from one the gateway answered by itself.
struct FakeComponent final : GoogleSignInComponent {
    int initializeCalls = 0;
    int signOutCalls = 0;
    int disconnectCalls = 0;
    QString initializedWith;
    bool initializeFails = false;
    bool supports = true;
    std::optional<QString> idToken = QStringLiteral("id-token");
    // Takes precedence over idToken: when set, authenticate() rethrows it and no token is looked
    // at.
    std::exception_ptr authenticateError;

    QCoro::Task<void> initialize(QString id) override {
        // Counted and recorded before the possible throw, so a start that fails still shows up as
        // an attempt.
        ++initializeCalls;
        initializedWith = id;
        if (initializeFails)
            throw std::runtime_error("no component");
        co_return;
    }
    bool supportsAuthenticate() const override { return supports; }
    QCoro::Task<std::optional<QString>> authenticate() override {
        if (authenticateError)
            std::rethrow_exception(authenticateError);
        co_return idToken;
    }
    QCoro::Task<void> signOut() override {
        ++signOutCalls;
        throw std::runtime_error("sign-out failed"); // must be swallowed
        // Never reached, but a co_return in the body is what makes it a coroutine. The exception
        // is therefore kept in the task and surfaces when the gateway awaits it.
        co_return;
    }
    QCoro::Task<void> disconnect() override {
        ++disconnectCalls;
        co_return;
    }
};

GoogleSignInGateway::ServerClientIdSource fixedId(std::optional<QString> id) {
    // The coroutine reads id from the lambda object, not from a copy of its own. That holds
    // because it finishes without suspending.
    return [id]() -> QCoro::Task<std::optional<QString>> { co_return id; };
}

// Catches ApiException alone, so an exception of another type escapes and fails the test. If
// signIn() returns normally, the failure is recorded here and unknown is returned just to give the
// caller a value.
ApiErrorCode signInError(GoogleSignInGateway& gateway) {
    try {
        runTask(gateway.signIn());
    } catch (const ApiException& e) {
        return e.code();
    }
    ADD_FAILURE() << "signIn did not fail";
    return ApiErrorCode::unknown;
}

TEST(GoogleSignInGatewayTest, WithoutAComponentGoogleIsUnavailable) {
    GoogleSignInGateway gateway(fixedId(QStringLiteral("client.apps")));
    EXPECT_FALSE(runTask(gateway.isAvailable()));
    EXPECT_EQ(signInError(gateway), ApiErrorCode::googleConfig);
    // With no component to reach, both calls must simply finish; an exception from either would
    // fail the test.
    runTask(gateway.signOut());
    runTask(gateway.disconnect());
}

TEST(GoogleSignInGatewayTest, NotReadyCasesFailSignInWithGoogleConfig) {
    struct Case {
        const char* name;
        std::optional<QString> id;
        bool initializeFails;
        bool supports;
        // Kept apart from the sign-in result because the last row differs: the component starts,
        // so Google counts as available, yet signIn() still fails since supportsAuthenticate() is
        // false.
        bool available;
    };
    const Case cases[] = {
        {"no configuration", std::nullopt, false, true, false},
        {"empty client id", QString(), false, true, false},
        {"component fails to start", QStringLiteral("id"), true, true, false},
        {"no interactive sign-in", QStringLiteral("id"), false, false, true},
    };
    for (const auto& c : cases) {
        auto component = std::make_shared<FakeComponent>();
        component->initializeFails = c.initializeFails;
        component->supports = c.supports;
        // A new gateway for each row, because a gateway keeps its first readiness result.
        GoogleSignInGateway gateway(fixedId(c.id), component);
        EXPECT_EQ(runTask(gateway.isAvailable()), c.available) << c.name;
        EXPECT_EQ(signInError(gateway), ApiErrorCode::googleConfig) << c.name;
    }
}

TEST(GoogleSignInGatewayTest, ReadinessIsComputedOnceAndSharedByConcurrentCallers) {
    auto component = std::make_shared<FakeComponent>();
    int asked = 0;
    // Left unset so that readiness stays pending while both callers below arrive.
    SharedPromise<std::optional<QString>> config;
    GoogleSignInGateway gateway(
        [&]() -> QCoro::Task<std::optional<QString>> {
            ++asked;
            co_return co_await config.future();
        },
        component);
    const auto first = SharedFuture<bool>::fromTask(gateway.isAvailable());
    const auto second = SharedFuture<bool>::fromTask(gateway.isAvailable());
    EXPECT_FALSE(first.isReady());
    // Set only after both calls have started; set earlier, the second call could find a finished
    // result and the sharing would go untested.
    config.setValue(QStringLiteral("client.apps"));
    EXPECT_TRUE(runTask(first.task()));
    EXPECT_TRUE(runTask(second.task()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(component->initializeCalls, 1);
    EXPECT_EQ(component->initializedWith, QStringLiteral("client.apps"));
}

TEST(GoogleSignInGatewayTest, AFirstAnswerWithoutClientIdIsKeptForGood) {
    auto component = std::make_shared<FakeComponent>();
    std::optional<QString> id;
    // Captures id by reference, so the source would give the new value if it were asked again. The
    // second false shows that it is not.
    GoogleSignInGateway gateway([&]() -> QCoro::Task<std::optional<QString>> { co_return id; },
                                component);
    EXPECT_FALSE(runTask(gateway.isAvailable()));
    id = QStringLiteral("arrived later");
    EXPECT_FALSE(runTask(gateway.isAvailable()));
    EXPECT_EQ(component->initializeCalls, 0);
}

TEST(GoogleSignInGatewayTest, SignInGivesTheTokenNoneWhenCancelledAndPassesErrorsOn) {
    auto component = std::make_shared<FakeComponent>();
    GoogleSignInGateway gateway(fixedId(QStringLiteral("id")), component);
    EXPECT_EQ(runTask(gateway.signIn()), GoogleCredential{QStringLiteral("id-token")});

    // An empty token from the component stands for a cancelled sign-in, which is an empty result
    // and not an error.
    component->idToken.reset();
    EXPECT_EQ(runTask(gateway.signIn()), std::nullopt);

    // googleFailed differs from the googleConfig that the gateway reports for missing readiness,
    // so the check shows the component's own code coming through.
    component->authenticateError =
        std::make_exception_ptr(ApiException(ApiErrorCode::googleFailed));
    EXPECT_EQ(signInError(gateway), ApiErrorCode::googleFailed);
}

TEST(GoogleSignInGatewayTest, SignOutAndDisconnectReachTheComponentOnlyOnceReady) {
    auto component = std::make_shared<FakeComponent>();
    GoogleSignInGateway gateway(fixedId(QStringLiteral("id")), component);
    runTask(gateway.signOut());
    runTask(gateway.disconnect());
    EXPECT_EQ(component->initializeCalls, 0); // never starts the readiness itself
    EXPECT_EQ(component->signOutCalls + component->disconnectCalls, 0);

    // Asserted, since the counts below mean nothing unless readiness was reached.
    ASSERT_TRUE(runTask(gateway.isAvailable()));
    // The fake's signOut() throws each time, so passing here means the gateway absorbed the error,
    // and the count of 1 below proves that the component was really called.
    EXPECT_NO_THROW(runTask(gateway.signOut()));
    runTask(gateway.disconnect());
    EXPECT_EQ(component->signOutCalls, 1);
    EXPECT_EQ(component->disconnectCalls, 1);
}

} // namespace
