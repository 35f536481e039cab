// The banner of a form that talks to the service: which errors hold the form, and the
// rate-limit countdown on virtual time.

#include "core/network/api_exception.h"
#include "core/time/manual_clock.h"
#include "l10n/tr.h"
#include "ui/kit/auth_error_banner.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using core::ApiErrorCode;
using core::ApiException;
using std::chrono::seconds;

// Checks which errors hold a form back and how the banner counts the wait down. rateLimited()
// builds a new exception object at each call, which lets a test repeat an equal error that is not
// the same object. The banner runs on a ManualClock, so time passes only when a test advances it.
std::exception_ptr rateLimited(std::optional<seconds> retryAfter) {
    return std::make_exception_ptr(
        ApiException(ApiErrorCode::tooManyRequests, {.retryAfter = retryAfter}));
}

// Goes through the same translation key as the banner's text, so the expectations don't depend on
// the wording.
QString waitText(int n) {
    return l10n::Tr::tr(u"auth.error.too_many_wait", {{QStringLiteral("n"), n}});
}

TEST(AuthErrorBanner, OnlyARateLimitOfAWholeSecondOrMoreHoldsTheForm) {
    struct Case {
        std::exception_ptr error;
        std::optional<seconds> expected;
    };
    const Case cases[] = {
        {rateLimited(seconds(3)), seconds(3)},
        {rateLimited(seconds(0)), std::nullopt},
        {rateLimited(std::nullopt), std::nullopt},
        {std::make_exception_ptr(
             ApiException(ApiErrorCode::serverError, {.retryAfter = seconds(5)})),
         std::nullopt},
        {std::make_exception_ptr(std::runtime_error("x")), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cooldownOf(c.error), c.expected);
}

TEST(AuthErrorBanner, CountsDownDownOnVirtualTimeAndAnnouncesTheWaitOnce) {
    core::ManualClock clock;
    AuthErrorBanner banner(clock);
    int ends = 0;
    banner.setOnCooldownEnd([&] { ++ends; });
    banner.setError(rateLimited(seconds(3)));
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // The visible text is read before the clock moves, which gives 3, 2, 1, while the
        // accessible name stays at the first number so the wait isn't announced each second.
        seen << banner.visibleText();
        EXPECT_EQ(banner.accessibleName(), waitText(3));
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(seen, QStringList({waitText(3), waitText(2), waitText(1)}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(ends, 1);

    // An equal error, but a new object: the count starts again.
    banner.setError(rateLimited(seconds(2)));
    clock.advance(std::chrono::seconds(1));
    // One second of the first wait is left when the second error arrives. The count goes back to
    // 2, and the replaced countdown must not report an end of its own, so the total below is 2 and
    // not 3.
    banner.setError(rateLimited(seconds(2)));
    EXPECT_EQ(banner.visibleText(), waitText(2));
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(banner.visibleText(), l10n::Tr::tr(u"errors.too_many_requests"));
}

} // namespace
} // namespace orva::ui
