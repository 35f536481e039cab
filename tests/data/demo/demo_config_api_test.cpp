/*
 * Checks the app configuration and the subject list that the demo backend serves. Each test writes
 * its own settings, news and subjects before the first call and reads the results through
 * settle(), with the clock set to a fixed moment. The subject test takes one account through
 * several streams and stored preferences in turn, so its steps build on each other and cannot be
 * reordered freely.
 */
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// A fixed moment in UTC lets the news test place items exactly on the edge of their window.
const QDateTime kConfigNow(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// Subjects: physics (1, streams sci ×5 and let without a coefficient), chemistry (2, sci ×3),
// maths (3, no streams). Subjects carry no coefficient of their own.
const char* kSubjectYears = R"({
  "school_years": [{"slug": "1as", "streams": [{"slug": "sci"}, {"slug": "let"}, {"slug": "x"}]}],
  "subjects": [
    {"slug": "physics", "name": "P", "sort_order": 1,
     "streams": [{"school_year_slug": "1as", "stream_slug": "sci", "coefficient": 5},
                 {"school_year_slug": "1as", "stream_slug": "let"}]},
    {"slug": "chemistry", "name": "C", "sort_order": 2,
     "streams": [{"school_year_slug": "1as", "stream_slug": "sci", "coefficient": 3}]},
    {"slug": "maths", "name": "M", "sort_order": 3}]})";

class DemoConfigApiTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        m_clock.setNow(kConfigNow);
    }
    // The manifest names just these three files, so the units, exams and experiments written by
    // the base class are not listed in it.
    void writeConfigSeed(const Json& settings, const Json& news) {
        writeFile("years.json", Json::parse(kSubjectYears));
        writeFile("settings.json", Json{{"settings", settings}});
        writeFile("news.json", Json{{"news", news}});
        writeManifest(
            {{"settings.json", "settings"}, {"years.json", "school_years"}, {"news.json", "news"}});
    }
    // The fields are filled by position, so a change to the order in UpdateMeRequest matters here.
    // The id follows the seed order: 1 is sci, 2 is let, 3 is x.
    UpdateMeRequest stream(qint64 id) {
        return UpdateMeRequest{std::nullopt, 1, id, false, std::nullopt};
    }
};

TEST_F(DemoConfigApiTest, ConfigurationDefaultsAndForcedFlags) {
    writeConfigSeed(Json::object(), Json::array());
    const AppConfigData plain = settle(api().appConfig()); // nobody signed in
    EXPECT_EQ(plain.minVersion, "0.0.0");
    // The settings are empty, so this is the app's own version, as given in makeApi().
    EXPECT_EQ(plain.latestVersion, "1.0.3");
    EXPECT_FALSE(plain.storeUrls.android);
    EXPECT_FALSE(plain.links.supportEmail);
    EXPECT_TRUE(plain.features.googleLogin);
    EXPECT_TRUE(plain.features.lab);
    EXPECT_TRUE(plain.news.isEmpty());

    // Drops the backend built from the empty settings; the next api() call builds one from the new
    // files.
    m_api.reset();
    writeConfigSeed(
        Json{{"features", {{"lab", false}, {"google_login", false}, {"news_ticker", false}}},
             {"support_email", "help@x.dz"},
             {"store_url_android", "https://play.example/x"}},
        Json::array());
    const AppConfigData set = settle(api().appConfig());
    EXPECT_FALSE(set.features.lab);
    // All three flags were turned off in the seed, but only lab follows it: Google login and the
    // news ticker stay on regardless.
    EXPECT_TRUE(set.features.googleLogin);
    EXPECT_TRUE(set.features.newsTicker);
    EXPECT_EQ(set.links.supportEmail, "help@x.dz");
    EXPECT_EQ(set.storeUrls.android, "https://play.example/x");
}

TEST_F(DemoConfigApiTest, NewsWindowOrderAndCap) {
    Json news = Json::array();
    // Twelve active items with falling sort orders: the ten smallest sort orders stay.
    for (int i = 0; i < 12; ++i)
        news.push_back(Json{{"text", "n" + std::to_string(i)}, {"sort_order", 100 - i}});
    // This item and the next one sit on the edge of the window at 10:00. The start belongs to the
    // window and the end does not, so only "starts-now" is shown.
    news.push_back(Json{{"text", "ends-now"}, {"ends_at", "2026-03-01T10:00:00Z"}});
    news.push_back(
        Json{{"text", "starts-now"}, {"starts_at", "2026-03-01T10:00:00Z"}, {"sort_order", -1}});
    news.push_back(Json{{"text", "later"}, {"starts_at", "2026-03-02T00:00:00Z"}});
    // With -5 it would come first if inactive items were not left out.
    news.push_back(Json{{"text", "off"}, {"is_active", false}, {"sort_order", -5}});
    writeConfigSeed(Json::object(), news);
    const AppConfigData config = settle(api().appConfig());
    QStringList texts;
    for (const auto& item : config.news)
        texts.append(item.text);
    // "starts-now" has sort order -1 and takes the first of ten places. Nine are left for n11 (89)
    // to n3 (97), so n2, n1 and n0 drop out.
    EXPECT_EQ(texts,
              (QStringList{"starts-now", "n11", "n10", "n9", "n8", "n7", "n6", "n5", "n4", "n3"}));
}

TEST_F(DemoConfigApiTest, SubjectsFollowStreamAndPreferences) {
    writeConfigSeed(Json::object(), Json::array());
    const qint64 id = signIn();
    const auto coefficients = [](const QList<Subject>& subjects) {
        QList<std::optional<qint64>> list;
        for (const Subject& s : subjects)
            list.append(s.coefficient);
        return list;
    };
    // Without a stream: every subject in seed order with its own (absent) coefficient.
    QList<Subject> all = settle(api().mySubjects());
    EXPECT_EQ(idsOf(all), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(coefficients(all),
              (QList<std::optional<qint64>>{std::nullopt, std::nullopt, std::nullopt}));

    // Stream sci is listed by physics and chemistry, so maths disappears and the coefficients 5
    // and 3 come from the stream entries.
    settle(api().updateMe(stream(1)));
    QList<Subject> sci = settle(api().mySubjects());
    EXPECT_EQ(idsOf(sci), (QList<qint64>{1, 2}));
    EXPECT_EQ(coefficients(sci), (QList<std::optional<qint64>>{5, 3}));
    // Only physics lists let, and that entry has no coefficient, so one subject with an absent
    // value remains.
    settle(api().updateMe(stream(2)));
    EXPECT_EQ(coefficients(settle(api().mySubjects())),
              (QList<std::optional<qint64>>{std::nullopt}));
    settle(api().updateMe(stream(3))); // a stream no subject lists
    // When no subject matches the stream, the full list comes back instead of an empty one.
    EXPECT_EQ(idsOf(settle(api().mySubjects())), (QList<qint64>{1, 2, 3}));

    // Subject 1 stands at index 1, subject 2 at index 3, and subject 3 at both 0 and 4, which
    // gives the order 1, 2, 3. The text "true" is not a boolean and does not hide subject 2.
    storeJson(DemoStore::subjectsKey(id),
              Json::parse(R"([{"id": 3}, {"id": 1, "is_hidden": true}, "junk",
                              {"id": 2, "is_hidden": "true"}, {"id": 3}])"));
    const QList<Subject> ordered = settle(api().mySubjects());
    EXPECT_EQ(idsOf(ordered), (QList<qint64>{1, 2, 3})); // later index of 3 counts
    EXPECT_TRUE(ordered.at(0).isHidden);
    EXPECT_FALSE(ordered.at(1).isHidden);
    storeJson(DemoStore::subjectsKey(id), Json::parse(R"([{"id": 3}, {"id": 1}])"));
    // Listed subjects come first in their stored order; subject 2 is not listed and follows them.
    EXPECT_EQ(idsOf(settle(api().mySubjects())), (QList<qint64>{3, 1, 2}));

    settle(api().logout());
    // Unlike the configuration, the subject list needs a session.
    EXPECT_EQ(failure(api().mySubjects()).code(), ApiErrorCode::unauthenticated);
}

} // namespace
} // namespace orva::data::test
