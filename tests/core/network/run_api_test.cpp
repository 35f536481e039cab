/*
 * Covers how failures of a call become ApiException. ApiException::fromHttpError translates one
 * HttpFailure, and runApi runs a callable that returns a task and translates whatever it throws.
 * The failures are built by hand, so no server is involved. An ApiException that already exists,
 * whether thrown directly or attached to an HttpFailure, keeps its own code instead of being
 * classified again.
 */
#include "core/json/json.h"
#include "core/network/http_types.h"
#include "core/network/run_api.h"
#include "core/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orva::core;
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

// Carries no response, which is why the status and message of the resulting exception are expected
// to be empty.
HttpFailure failureOf(HttpFailureKind kind, std::exception_ptr error = nullptr) {
    return HttpFailure(kind, HttpRequest::get(QStringLiteral("/units/1")), std::nullopt, error);
}

HttpFailure badResponse(int status, QByteArray body, HttpHeaders headers = {}) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return HttpFailure(HttpFailureKind::badResponse, HttpRequest::get(QStringLiteral("/x")),
                       response);
}

// Hands back the ApiException by which the task ends. An exception of another type passes the
// catch and fails the test, and a task that succeeds ends in logic_error. The task is moved
// because it cannot be copied.
template <class T> ApiException apiErrorOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const ApiException& e) {
        return e;
    }
    throw std::logic_error("the call did not fail with ApiException");
}

} // namespace

TEST(FromHttpError, ClassifiesEveryFailureKind) {
    const auto socket = std::make_exception_ptr(SocketError(2, QStringLiteral("closed")));
    const auto other = std::make_exception_ptr(std::runtime_error("protocol"));
    // For the kind "other" the attached error decides: a SocketError gives network, while a
    // runtime_error or none gives unknown. A cancel also has the code unknown and differs only by
    // its flag.
    const struct {
        HttpFailureKind kind;
        std::exception_ptr error;
        ApiErrorCode code;
        bool cancelled;
    } cases[] = {
        {HttpFailureKind::cancel, nullptr, ApiErrorCode::unknown, true},
        {HttpFailureKind::connectionError, socket, ApiErrorCode::network, false},
        {HttpFailureKind::badCertificate, socket, ApiErrorCode::network, false},
        {HttpFailureKind::other, socket, ApiErrorCode::network, false},
        {HttpFailureKind::other, other, ApiErrorCode::unknown, false},
        {HttpFailureKind::other, nullptr, ApiErrorCode::unknown, false},
        {HttpFailureKind::connectTimeout, nullptr, ApiErrorCode::timeout, false},
        {HttpFailureKind::receiveTimeout, nullptr, ApiErrorCode::timeout, false},
    };
    for (const auto& c : cases) {
        const ApiException e = ApiException::fromHttpError(failureOf(c.kind, c.error));
        EXPECT_EQ(e.code(), c.code) << int(c.kind);
        EXPECT_EQ(e.cancelled(), c.cancelled) << int(c.kind);
        EXPECT_EQ(e.status(), std::nullopt);
        EXPECT_EQ(e.message(), std::nullopt);
        // Must hold before the next line, since rethrowing a null exception_ptr is undefined. The
        // cause is the HttpFailure itself, not the socket error inside it.
        ASSERT_TRUE(e.cause());
        EXPECT_THROW(std::rethrow_exception(e.cause()), HttpFailure);
    }
}

TEST(FromHttpError, BadResponseReadsStatusBodyAndHeader) {
    // The header is found despite its capitals, and "12 " is read as 12 seconds because the body
    // has no retry_after.
    const ApiException e = ApiException::fromHttpError(
        badResponse(503, R"({"code":"server_error","message":"Down"})", {{"RETRY-AFTER", "12 "}}));
    EXPECT_EQ(e.code(), ApiErrorCode::serverError);
    EXPECT_EQ(e.status(), 503);
    EXPECT_EQ(e.message(), QStringLiteral("Down"));
    EXPECT_EQ(e.retryAfter(), 12s);

    // A drained body replaces the response's own; an empty one leaves the status to decide.
    const HttpFailure html = badResponse(422, "<html>oops</html>");
    EXPECT_EQ(ApiException::fromHttpError(html, QByteArray(R"({"message":"Bad"})")).message(),
              QStringLiteral("Bad"));
    // An empty drained body still counts as given, so the "x" in the response is not read. Leaving
    // the argument out, as in the last check on html, uses the response's own body.
    EXPECT_EQ(
        ApiException::fromHttpError(badResponse(500, R"({"message":"x"})"), QByteArray()).message(),
        std::nullopt);
    EXPECT_EQ(ApiException::fromHttpError(html).code(), ApiErrorCode::validationFailed);

    // An exception already attached passes through unchanged.
    const ApiException attached(ApiErrorCode::deviceMismatch, {.status = 403});
    // The 500 alone would give serverError with status 500; the attached exception keeps its own
    // code and its 403.
    const ApiException passed = ApiException::fromHttpError(
        badResponse(500, {}).withError(std::make_exception_ptr(attached)));
    EXPECT_EQ(passed.code(), ApiErrorCode::deviceMismatch);
    EXPECT_EQ(passed.status(), 403);
}

TEST(RunApi, GivesTheResultAndTurnsEveryFailureIntoApiException) {
    EXPECT_EQ(runTask(runApi([]() -> QCoro::Task<int> { co_return 7; })), 7);
    // A task without a result is run on its own, since there is no value to compare; it must still
    // compile and end without throwing.
    runTask(runApi([]() -> QCoro::Task<void> { co_return; }));

    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception travels through the task instead of leaving the call directly.
    const ApiException kept = apiErrorOf(runApi([]() -> QCoro::Task<int> {
        throw ApiException(ApiErrorCode::otpExpired, {.message = QStringLiteral("late")});
        co_return 0;
    }));
    EXPECT_EQ(kept.code(), ApiErrorCode::otpExpired);
    EXPECT_EQ(kept.message(), QStringLiteral("late"));

    // The failure is a badResponse without a response, so the code can only come from the attached
    // exception.
    const ApiException attached = apiErrorOf(runApi([]() -> QCoro::Task<int> {
        throw failureOf(HttpFailureKind::badResponse)
            .withError(std::make_exception_ptr(ApiException(ApiErrorCode::accountDisabled)));
        co_return 0;
    }));
    EXPECT_EQ(attached.code(), ApiErrorCode::accountDisabled);

    const ApiException cancelled = apiErrorOf(runApi([]() -> QCoro::Task<void> {
        throw failureOf(HttpFailureKind::cancel);
        co_return;
    }));
    EXPECT_EQ(cancelled.code(), ApiErrorCode::unknown);
    // A caller that wants to treat a cancel apart has to ask this flag, because the code is the
    // same as for an unexpected exception.
    EXPECT_TRUE(cancelled.cancelled());

    const ApiException timedOut = apiErrorOf(runApi([]() -> QCoro::Task<int> {
        throw failureOf(HttpFailureKind::receiveTimeout);
        co_return 0;
    }));
    EXPECT_EQ(timedOut.code(), ApiErrorCode::timeout);

    const ApiException other = apiErrorOf(runApi([]() -> QCoro::Task<int> {
        throw std::out_of_range("index");
        co_return 0;
    }));
    EXPECT_EQ(other.code(), ApiErrorCode::unknown);
    EXPECT_FALSE(other.cancelled());
    // The original exception is kept as the cause with its type intact, so out_of_range can still
    // be caught from it.
    EXPECT_THROW(std::rethrow_exception(other.cause()), std::out_of_range);
}
