/*
 * Pins how API failures become ApiException values: the wire names of the error codes, the text
 * form, and how a status, a JSON body and an optional retry header give the code, message, field
 * errors and wait time. Most cases go through ApiException::fromResponse, which takes a body that
 * is already parsed; decodeErrorBody is the step before it and turns raw bytes into JSON or null.
 * The tests share no state, so their order does not matter.
 */
#include "core/json/json.h"
#include "core/network/api_exception.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using namespace std::chrono_literals;

TEST(ApiErrorCode, WireTextsBothWays) {
    EXPECT_EQ(wire(ApiErrorCode::accountDisabled), QStringLiteral("account_disabled"));
    EXPECT_EQ(wire(ApiErrorCode::notDownloadable), QStringLiteral("not_downloadable"));
    // Casts every integer from 0 up to notDownloadable, so a code declared after that enumerator
    // would go unchecked until this bound is moved.
    for (int i = 0; i <= int(ApiErrorCode::notDownloadable); ++i)
        EXPECT_EQ(apiErrorCodeFromWire(wire(ApiErrorCode(i))), ApiErrorCode(i));
    // The match is exact: a different letter case gives nullopt, not notFound.
    EXPECT_EQ(apiErrorCodeFromWire(u"Not_Found"), std::nullopt);
    EXPECT_EQ(apiErrorCodeFromWire(u""), std::nullopt);
    EXPECT_TRUE(isServerCode(ApiErrorCode::maintenance));
    EXPECT_FALSE(isServerCode(ApiErrorCode::network));
}

TEST(ApiException, TextFormAndFieldError) {
    EXPECT_EQ(ApiException::of(ApiErrorCode::notFound, 404).toString(),
              QStringLiteral("ApiException(not_found, 404)"));
    const ApiException network(ApiErrorCode::network);
    EXPECT_STREQ(network.what(), "ApiException(network, null)");
    EXPECT_FALSE(network.cancelled());
    EXPECT_TRUE(network.fieldErrors().isEmpty());

    // With several texts for one field, fieldError gives the first: "taken" out of taken and bad.
    // A field without an entry gives nullopt rather than an empty text.
    const ApiException v(ApiErrorCode::validationFailed,
                         {.fieldErrors = {{QStringLiteral("email"),
                                           {QStringLiteral("taken"), QStringLiteral("bad")}}}});
    EXPECT_EQ(v.fieldError(u"email"), QStringLiteral("taken"));
    EXPECT_EQ(v.fieldError(u"name"), std::nullopt);
}

TEST(ApiException, FromResponseCodeClassification) {
    // A server code in the body wins over the status, but a client-side one such as "network" does
    // not, so the 500 row falls back to serverError. Without a usable code the status decides. The
    // same errors object is dropped under 409, which stays unknown, and kept under 422, which
    // means validation_failed.
    const struct {
        int status;
        const char* body;
        ApiErrorCode code;
        qsizetype fieldErrors;
    } cases[] = {
        {503, R"({"code":"server_error"})", ApiErrorCode::serverError, 0},
        {500, R"({"code":"network"})", ApiErrorCode::serverError, 0},
        {409, R"({"errors":{"email":["taken"]}})", ApiErrorCode::unknown, 0},
        {422, R"({"errors":{"email":["taken"]}})", ApiErrorCode::validationFailed, 1},
        {400, R"({"code":"validation_failed","errors":{"email":["taken"]}})",
         ApiErrorCode::validationFailed, 1},
        {403, R"({"code":"device_mismatch","errors":{"x":["y"]}})", ApiErrorCode::deviceMismatch,
         1},
        {401, "null", ApiErrorCode::unauthenticated, 0},
        {403, "null", ApiErrorCode::forbidden, 0},
        {404, "null", ApiErrorCode::notFound, 0},
        {405, "null", ApiErrorCode::methodNotAllowed, 0},
        {429, "null", ApiErrorCode::tooManyRequests, 0},
        {502, "null", ApiErrorCode::serverError, 0},
        {418, "[1,2]", ApiErrorCode::unknown, 0},
    };
    for (const auto& c : cases) {
        const ApiException e = ApiException::fromResponse(c.status, Json::parse(c.body));
        // All rows run through these same checks, so the status and body are printed to tell which
        // one failed.
        EXPECT_EQ(e.code(), c.code) << c.status << " " << c.body;
        EXPECT_EQ(e.fieldErrors().size(), c.fieldErrors) << c.status << " " << c.body;
        EXPECT_EQ(e.status(), c.status);
    }
    EXPECT_EQ(ApiException::fromResponse(std::nullopt, nullptr).code(), ApiErrorCode::unknown);
}

TEST(ApiException, FromResponseMessageAndFieldErrors) {
    // A single text becomes a list of one, while null and an empty list drop the field, so four
    // keys leave two entries. Elements that are not strings are kept as their JSON text. Entries
    // follow the order of the body, email before age, not the alphabet.
    const Json body = Json::parse(R"({"message":"Bad","errors":{
        "email":"one text","name":null,"phone":[],"age":[5,null,true]}})");
    const ApiException e = ApiException::fromResponse(422, body);
    EXPECT_EQ(e.message(), QStringLiteral("Bad"));
    ASSERT_EQ(e.fieldErrors().size(), 2);
    EXPECT_EQ(e.fieldErrors()[0].first, QStringLiteral("email"));
    EXPECT_EQ(e.fieldErrors()[0].second, QStringList{QStringLiteral("one text")});
    EXPECT_EQ(e.fieldErrors()[1].second,
              (QStringList{QStringLiteral("5"), QStringLiteral("null"), QStringLiteral("true")}));

    EXPECT_EQ(ApiException::fromResponse(400, Json::parse(R"({"message":""})")).message(),
              std::nullopt);
    EXPECT_EQ(ApiException::fromResponse(400, Json::parse(R"({"message":7})")).message(),
              std::nullopt);
}

TEST(ApiException, RetryAfterFromBodyThenHeader) {
    const auto retry = [](const char* body, std::optional<QString> header) {
        return ApiException::fromResponse(429, Json::parse(body), nullptr, header).retryAfter();
    };
    // The wait may arrive as a number or as text holding one.
    EXPECT_EQ(retry(R"({"retry_after":"30"})", std::nullopt), 30s);
    EXPECT_EQ(retry("{}", QStringLiteral("12 ")), 12s);
    // Only a count of seconds is read from the header; the date form gives no wait.
    EXPECT_EQ(retry("{}", QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT")), std::nullopt);
    // A retry_after in the body shuts out the header even when its value is unusable: -5 gives
    // nullopt, not 12s.
    EXPECT_EQ(retry(R"({"retry_after":-5})", QStringLiteral("12")), std::nullopt);
    // Zero is a real wait and stays distinct from nullopt.
    EXPECT_EQ(retry(R"({"retry_after":0})", std::nullopt), 0s);
    EXPECT_EQ(retry("{}", std::nullopt), std::nullopt);
}

TEST(ApiException, DecodeErrorBody) {
    EXPECT_TRUE(decodeErrorBody("").is_null());
    EXPECT_TRUE(decodeErrorBody("<html>401</html>").is_null());
    EXPECT_EQ(decodeErrorBody(R"({"code":"forbidden"})")["code"], "forbidden");
    // Malformed UTF-8 inside a string is replaced, the body still reads.
    const Json replaced = decodeErrorBody("{\"message\":\"a\xff\"}");
    ASSERT_TRUE(replaced.is_object());
    // These three bytes are U+FFFD in UTF-8, so the lone ff byte costs one character and the "a"
    // before it survives.
    EXPECT_EQ(replaced["message"], "a\xEF\xBF\xBD");
    const ApiException html = ApiException::fromResponse(401, decodeErrorBody("<html></html>"));
    EXPECT_EQ(html.code(), ApiErrorCode::unauthenticated);
    EXPECT_EQ(html.message(), std::nullopt);
}
