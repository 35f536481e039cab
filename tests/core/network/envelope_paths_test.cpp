/*
 * Covers the helpers around a request: unwrapping the data envelope and page numbers of a
 * response, building and resolving API paths, and comparing version texts. They work on the values
 * passed in, except that resolving a path without a base reads the one held by AppConfig. That
 * setting outlives a single test, so the test that changes it also resets it.
 */
#include "core/config/app_config.h"
#include "core/config/version.h"
#include "core/network/api_paths.h"
#include "core/network/envelope.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;

TEST(Envelope, DataMapAndDataList) {
    // Only an object under "data" is unwrapped. Here it is a list, so the whole body comes back,
    // "x" included.
    const Json numbers = Json::parse(R"({"data":[1,2],"x":1})");
    EXPECT_EQ(dataMap(numbers), numbers);
    EXPECT_TRUE(dataMap(Json::parse("[1]")).empty());
    EXPECT_EQ(dataMap(Json::parse(R"({"data":{"id":3}})")), Json::parse(R"({"id":3})"));

    // Entries that are not objects are left out: of {"id":1}, 7 and "t" only the first remains.
    const auto list = dataList(Json::parse(R"({"data":[{"id":1},7,"t"]})"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]["id"], 1);
    EXPECT_EQ(dataList(Json::parse(R"([{"id":1},{"id":2}])")).size(), 2);
}

TEST(Envelope, PageMetaRules) {
    struct Case {
        const char* body;
        PageMeta expected;
    };
    // The 12 passed to pageMeta fills in for a missing page size and total. A last_page that is
    // missing or below current_page takes the value of current_page: 3 alone gives 3/3, and 4 with
    // a last page of 2 gives 4/4. Numbers sent as text are read too.
    const Case cases[] = {
        {R"({"data":[]})", {1, 1, 12, 12}},
        {R"({"meta":[]})", {1, 1, 12, 12}},
        {R"({"meta":{"current_page":3}})", {3, 3, 12, 12}},
        {R"({"meta":{"current_page":4,"last_page":2}})", {4, 4, 12, 12}},
        {R"({"meta":{"current_page":0}})", {1, 0, 12, 12}},
        {R"({"meta":{"current_page":"2","last_page":5,"per_page":20,"total":93}})", {2, 5, 20, 93}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageMeta(Json::parse(c.body), 12), c.expected) << c.body;
    EXPECT_EQ(PageMeta({2, 5, 20, 93}).toString(),
              QStringLiteral("PageMeta(2/5, per 20, total 93)"));
    // Equal values must hash alike, or a QHash keyed by PageMeta could miss its own entries.
    EXPECT_EQ(qHash(PageMeta{1, 1, 12, 12}), qHash(PageMeta{1, 1, 12, 12}));
}

TEST(ApiPaths, BuildersAndEncoding) {
    EXPECT_EQ(ApiPaths::unitLessons(3), QStringLiteral("/units/3/lessons"));
    EXPECT_EQ(ApiPaths::examSolutionFile(9), QStringLiteral("/exams/9/solution-file"));
    EXPECT_EQ(ApiPaths::lessonDocumentFile(4), QStringLiteral("/lesson-documents/4/file"));
    EXPECT_EQ(ApiPaths::favorite(QStringLiteral("lesson"), 5),
              QStringLiteral("/favorites/lesson/5"));
    EXPECT_EQ(ApiPaths::labRuns(QStringLiteral("rc circuit")),
              QStringLiteral("/lab/experiments/rc%20circuit/runs"));
    // The text is encoded as one path segment: the slash becomes %2F so that it cannot start
    // another, and é becomes its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(ApiPaths::labExperiment(QStringLiteral("a!b'(c)*~é/")),
              QStringLiteral("/lab/experiments/a!b'(c)*~%C3%A9%2F"));
}

TEST(ApiPaths, AbsoluteResolvesAgainstTheBase) {
    const QString base = QStringLiteral("https://api.example.test/api/v1");
    auto abs = [&](const char* p) {
        return ApiPaths::absolute(QString::fromUtf8(p), base).toString();
    };
    EXPECT_EQ(abs("units/3"), QStringLiteral("https://api.example.test/api/v1/units/3"));
    // Outer blanks are trimmed, and a path that already starts with the base's own /api/v1 does
    // not get it twice.
    EXPECT_EQ(abs(" /api/v1/units/3 "), QStringLiteral("https://api.example.test/api/v1/units/3"));
    // Storage paths hang off the host root, not off /api/v1.
    EXPECT_EQ(abs("/storage/img/a.png"),
              QStringLiteral("https://api.example.test/storage/img/a.png"));
    EXPECT_EQ(abs("https://cdn.example.test/x.png?a=1"),
              QStringLiteral("https://cdn.example.test/x.png?a=1"));
    // The query is kept and the fragment dropped.
    EXPECT_EQ(abs("/files/x.pdf?v=2#top"),
              QStringLiteral("https://api.example.test/api/v1/files/x.pdf?v=2"));
    EXPECT_EQ(abs("/api/v1"), QStringLiteral("https://api.example.test/api/v1"));
    // Dot segments are resolved; whatever leaves both the base path and the storage is refused.
    EXPECT_EQ(abs("/api/v1/units/../lessons/4"),
              QStringLiteral("https://api.example.test/api/v1/lessons/4"));
    // Climbing out of /api/v1 is accepted here because the resolved path lands in /storage: the
    // result is judged, not the spelling.
    EXPECT_EQ(abs("/api/v1/../../storage/img/a.png"),
              QStringLiteral("https://api.example.test/storage/img/a.png"));
    // Encoded dots count as dots in either letter case. "../admin" resolves to /api/admin and
    // "/storage/../x" to /x, both outside, and the refusal is an invalid QUrl.
    for (const char* outside : {"/api/v1/../../x.png", "../admin", "/api/v1/%2e%2e/%2E%2E/x.png",
                                "/storage/../x", "/api/v1/./../v2/me"}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(ApiPaths::absolute(QString::fromUtf8(outside), base).isValid());
    }
    EXPECT_EQ(ApiPaths::absolute(QStringLiteral("a/b"), QStringLiteral("http://h:8080")).toString(),
              QStringLiteral("http://h:8080/a/b"));

    // The trailing slash of the configured base must not lead to a double slash in the result.
    AppConfig::setApiBaseUrl(QStringLiteral("https://svc.test/api/v1/"));
    EXPECT_EQ(ApiPaths::absolute(QStringLiteral("units/3")).toString(),
              QStringLiteral("https://svc.test/api/v1/units/3"));
    AppConfig::setApiBaseUrl(QString());
}

TEST(Versions, CompareVersions) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts are compared as numbers, so 3 is below 10 although the text sorts the other way.
    // Missing parts and a part such as "x" count as 0, a leading v in either case and outer blanks
    // are skipped, and a suffix such as -beta+5 has no weight.
    const Case cases[] = {
        {"1.0.3", "1.0.10", -1}, {"v1.2", "1.2.0", 0}, {"1.2.0-beta+5", "1.2", 0},
        {"", "0.0.0", 0},        {"1.x", "1.0", 0},    {"2.0", "1.99.99", 1},
        {" V3 ", "3.0.0.1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected)
            << c.a << " vs " << c.b;
    EXPECT_EQ(AppConfig::deviceName(), QStringLiteral("windows"));
}
