// The signed-in user, subjects and the remote app configuration.
#include "models/app_config_data.h"
#include "models/subject.h"
#include "models/user.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

// The JSON has no flat ids for the school year and stream, so 4 and 9 come from the nested
// objects.
TEST(AppUser, RoundTripsThroughItsJson) {
    const Json full = Json::parse(R"({
        "id": 7, "name": "Amina B", "email": "a@example.com", "email_verified": true,
        "avatar_url": "https://example.com/a.png", "has_password": false,
        "social_providers": ["google", 3], "school_year": {"id": 4, "slug": "y3", "name": "Y3", "shortName": "3"},
        "stream": {"id": 9, "slug": "sci", "name": "Sciences"}, "locale": "fr",
        "created_at": "2025-01-09T07:05:00.500Z", "last_login_at": "2025-01-10T08:00:00+01:00",
        "is_device_account": false, "phone": "0550", "birth_date": "2008-05-01"})");
    const AppUser user = AppUser::fromJson(full);
    // The number 3 in the list is dropped because it is not a string.
    EXPECT_EQ(user.providers, QStringList{QStringLiteral("google")});
    EXPECT_TRUE(user.hasGoogle());
    EXPECT_EQ(user.schoolYearId, 4);
    EXPECT_EQ(user.streamId, 9);
    EXPECT_EQ(user.schoolYear->shortName, QStringLiteral("3"));
    EXPECT_EQ(user.birthDate, QDate(2008, 5, 1));

    const Json written = user.toJson();
    EXPECT_EQ(written["birth_date"], "2008-05-01");
    // Times are written in UTC to whole seconds: the .500 is lost here, and 08:00 at +01:00
    // becomes 07:00Z below.
    EXPECT_EQ(written["created_at"], "2025-01-09T07:05:00Z");
    EXPECT_EQ(written["last_login_at"], "2025-01-10T07:00:00Z");
    // The comparison starts from the written JSON, not from the input, because the first pass has
    // already dropped the fraction of a second and the invalid provider.
    EXPECT_EQ(AppUser::fromJson(written).toJson(), written);

    // A default user writes every key, missing values as null, and reads back the same.
    const Json empty = AppUser{}.toJson();
    // Pins the number of keys, so adding or removing a written field means updating this count.
    EXPECT_EQ(empty.size(), 17u);
    EXPECT_TRUE(empty["birth_date"].is_null());
    EXPECT_TRUE(empty["school_year"].is_null());
    EXPECT_EQ(AppUser::fromJson(empty).toJson(), empty);
}

TEST(AppUser, LenientFields) {
    // Only a JSON boolean counts as "email_verified".
    EXPECT_FALSE(AppUser::fromJson(Json::parse(R"({"email_verified": "1"})")).emailVerified);
    // With no boolean given, a verification time is enough to count as verified; the next case
    // shows that an explicit false wins over it.
    EXPECT_TRUE(AppUser::fromJson(Json::parse(R"({"email_verified_at": "2025-01-09T07:00:00Z"})"))
                    .emailVerified);
    EXPECT_FALSE(AppUser::fromJson(
                     Json::parse(R"({"email_verified": false, "email_verified_at": "2025-01-09"})"))
                     .emailVerified);

    // An email of blanks counts as none, which makes this a device account unless
    // is_device_account says otherwise, as the later case with false does.
    const AppUser bare = AppUser::fromJson(Json::parse(R"({"email": "   "})"));
    EXPECT_TRUE(bare.isDeviceAccount);
    EXPECT_TRUE(bare.hasPassword);
    EXPECT_EQ(bare.locale, QStringLiteral("ar"));
    EXPECT_FALSE(AppUser::fromJson(Json::parse(R"({"email": "", "is_device_account": false})"))
                     .isDeviceAccount);
    EXPECT_FALSE(AppUser::fromJson(Json::parse(R"({"email": "a@b.c"})")).isDeviceAccount);

    // The flat year_id wins over the id inside school_year, which is used only when the flat one
    // is absent.
    EXPECT_EQ(
        AppUser::fromJson(Json::parse(R"({"year_id": 3, "school_year": {"id": 4}})")).schoolYearId,
        3);
    EXPECT_EQ(AppUser::fromJson(Json::parse(R"({"school_year": {"id": 4}})")).schoolYearId, 4);
    EXPECT_EQ(AppUser::fromJson(Json::parse(R"({"stream": {"id": 5}})")).streamId, 5);
    // A school_year that is text instead of an object gives no id, and the read does not fail.
    EXPECT_EQ(AppUser::fromJson(Json::parse(R"({"school_year": "y3"})")).schoolYearId,
              std::nullopt);

    // An unreadable date becomes no value and is written back as null, so the bad text does not
    // survive a round trip.
    const AppUser badDay = AppUser::fromJson(Json::parse(R"({"birth_date": "soon"})"));
    EXPECT_EQ(badDay.birthDate, std::nullopt);
    EXPECT_TRUE(badDay.toJson()["birth_date"].is_null());

    auto firstName = [](const char* name) {
        AppUser u;
        u.name = QString::fromUtf8(name);
        return u.firstName();
    };
    EXPECT_EQ(firstName("   "), QString());
    // Leading blanks are skipped and a tab ends the first name just as a space does.
    EXPECT_EQ(firstName(" Amina\tBen "), QStringLiteral("Amina"));

    // A reply without a user still gives a usable result: a default user with id 0 and an empty
    // name.
    const AuthResult noUser = AuthResult::fromJson(Json::parse(R"({"token": "t"})"));
    EXPECT_EQ(noUser.user.id, 0);
    EXPECT_TRUE(noUser.user.name.isEmpty());
    EXPECT_FALSE(noUser.isNewUser);
}

TEST(AccountRequests, Bodies) {
    // Name and email lose their outer blanks, but both passwords keep theirs, since a blank can be
    // part of a password.
    const RegisterRequest reg{QStringLiteral(" Amina "), QStringLiteral(" a@b.c "),
                              QStringLiteral(" pw "), QStringLiteral(" pw ")};
    // Comparing the dumped text pins the order of the keys as well as their values.
    EXPECT_EQ(
        reg.toJson(QStringLiteral("windows")).dump(),
        R"({"name":"Amina","email":"a@b.c","password":" pw ","password_confirmation":" pw ","device_name":"windows"})");

    DeviceLoginRequest device;
    EXPECT_EQ(device.toJson(QStringLiteral("windows")).dump(), R"({"device_name":"windows"})");
    device.name = QStringLiteral("  ");
    device.phone = QStringLiteral("  ");
    device.birthDate = QDate(812, 3, 4);
    // A blank name is sent as an empty string while a blank phone is left out altogether. The year
    // 812 is padded to four digits.
    EXPECT_EQ(device.toJson(QStringLiteral("windows")).dump(),
              R"({"device_name":"windows","name":"","birth_date":"0812-03-04"})");

    UpdateMeRequest update;
    // An untouched request sends no keys. For the stream, an absent key, a null and a number are
    // three different messages.
    EXPECT_EQ(update.toJson().dump(), "{}");
    update.clearStream = true;
    EXPECT_EQ(update.toJson().dump(), R"({"stream_id":null})");
    // clearStream is still true here, so this shows that a given id wins over clearing.
    update.streamId = 4;
    EXPECT_EQ(update.toJson().dump(), R"({"stream_id":4})");
}

TEST(Subject, ReadsWritesAndCompares) {
    // In streams, the bare 3 is skipped and the object is kept, with its coefficient read from the
    // text "5".
    const Subject s = Subject::fromJson(Json::parse(
        R"({"id": 2, "slug": "physics", "name": "Physique", "streams": [3, {"stream_id": 4, "coefficient": "5"}]})"));
    // The JSON has no short name, so the full name stands in; palette and isDefault below also
    // show their defaults.
    EXPECT_EQ(s.shortName, QStringLiteral("Physique"));
    EXPECT_EQ(s.palette, QStringLiteral("blue"));
    EXPECT_TRUE(s.isDefault());
    ASSERT_EQ(s.streams.size(), 1);
    EXPECT_EQ(s.streams[0].coefficient, 5);
    // Streams are read but not written, so a subject loses them when it goes through its own JSON.
    EXPECT_FALSE(s.toJson().contains("streams"));
    EXPECT_EQ(Subject::fromJson(s.toJson()).shortName, QStringLiteral("Physique"));

    Subject renamed = s;
    renamed.name = QStringLiteral("Other");
    // A changed name leaves two subjects equal, so their hashes must match too; a changed isHidden
    // makes them differ.
    EXPECT_TRUE(renamed == s);
    EXPECT_EQ(qHash(renamed), qHash(s));
    Subject hidden = s;
    hidden.isHidden = true;
    EXPECT_FALSE(hidden == s);
}

TEST(AppConfigData, DefaultsAndTrimming) {
    const AppConfigData empty = AppConfigData::fromJson(Json::object());
    EXPECT_EQ(empty.minVersion, QStringLiteral("0.0.0"));
    EXPECT_EQ(empty.latestVersion, std::nullopt);
    EXPECT_FALSE(empty.maintenance.active);
    const FeatureFlags& f = empty.features;
    // Each listed feature is on unless the configuration turns it off, so an empty reply disables
    // none of them.
    for (bool on : {f.googleLogin, f.emailLogin, f.deviceLogin, f.lab, f.search, f.flashcards,
                    f.newsTicker, f.usageTracking, f.unitDownload})
        EXPECT_TRUE(on);
    EXPECT_TRUE(empty.news.isEmpty());
    EXPECT_EQ(empty.links.privacy, std::nullopt);

    const AppConfigData c = AppConfigData::fromJson(Json::parse(R"({
        "min_version": "  ", "latest_version": "  ", "features": {"lab": false, "search": "0"},
        "store_urls": {"windows": "  ", "android": " https://store/a "},
        "google": {"server_client_id": "  "}, "subjects": {"sheet_title": " T "},
        "news": [{"text": "  ", "url": "https://x"}, {"text": "Hello"}, "x",
                 {"text": "a", "url": " HTTPS://example.com/n "}, {"text": "b", "url": "mailto:a@b.c"}]})"));
    // A blank version counts as missing: the minimum falls back to 0.0.0 and the latest has no
    // value.
    EXPECT_EQ(c.minVersion, QStringLiteral("0.0.0"));
    EXPECT_EQ(c.latestVersion, std::nullopt);
    EXPECT_FALSE(c.features.lab);
    // Flags are read leniently, so the text "0" turns search off just as false does for lab.
    EXPECT_FALSE(c.features.search);
    EXPECT_TRUE(c.features.flashcards);
    EXPECT_EQ(c.storeUrlFor(TargetPlatform::windows), std::nullopt);
    EXPECT_EQ(c.storeUrlFor(TargetPlatform::android), QStringLiteral("https://store/a"));
    EXPECT_EQ(c.storeUrlFor(TargetPlatform::desktopLinux), std::nullopt);
    EXPECT_EQ(c.google.serverClientId, std::nullopt);
    EXPECT_EQ(c.subjects.sheetTitle, QStringLiteral("T"));
    // Three of the five entries remain: the one with blank text and the bare "x" are dropped. An
    // unusable address does not drop an item; only its uri() is empty.
    ASSERT_EQ(c.news.size(), 3);
    EXPECT_EQ(c.news[0].uri(), std::nullopt);
    // The address is trimmed, and QUrl lowers the scheme, so HTTPS matches https.
    EXPECT_EQ(c.news[1].uri(), QUrl(QStringLiteral("https://example.com/n")));
    EXPECT_EQ(c.news[2].uri(), std::nullopt); // only http and https
    // ... with a host.
    for (const char* hostless : {"http:/x", "https:news", "http:///x"})
        EXPECT_EQ((NewsItem{QStringLiteral("t"), QString::fromLatin1(hostless)}.uri()),
                  std::nullopt)
            << hostless;
}

} // namespace
