/*
 * Checks the conversions between Json and the Qt and optional types: QString, QStringList, and
 * std::optional of text, numbers and Json. Writing happens by plain assignment or construction,
 * reading through get<T>(). An empty optional is null in JSON both ways, while a null QString is
 * written as an empty string, so the two stay apart.
 */
#include "core/json/json.h"
#include "core/json/json_qt.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orva;

TEST(JsonQt, WritesTextsAndNoneDirectly) {
    Json out = Json::object();
    out["name"] = QStringLiteral("الفيزياء é");
    out["icon"] = std::optional<QString>();
    // This optional holds a value, a null QString, so it is written as "". The icon above holds
    // nothing and becomes null.
    out["short"] = std::optional<QString>(QString());
    out["coefficient"] = std::optional<qint64>(3);
    out["weight"] = std::optional<double>(3.0);
    out["tags"] = QStringList{QStringLiteral("a"), QStringLiteral("ب")};
    out["answer"] = std::optional<Json>(Json{{"k", 1}});
    EXPECT_EQ(out.dump(), "{\"name\":\"الفيزياء é\",\"icon\":null,\"short\":\"\","
                          "\"coefficient\":3,\"weight\":3.0,\"tags\":[\"a\",\"ب\"],"
                          "\"answer\":{\"k\":1}}");
    // Into the sorted JSON type as well.
    EXPECT_EQ(nlohmann::json(QStringLiteral("x")).dump(), "\"x\"");
}

TEST(JsonQt, ReadsTextsLeniently) {
    struct Case {
        const char* json;
        const char* text;
    };
    // A value that is not a string is read as its JSON text, where get<std::string>() would throw.
    // Null gives an empty text, and 3.0 keeps its fraction.
    const Case cases[] = {
        {R"("الطاقة")", "الطاقة"}, {"3", "3"},   {"3.0", "3.0"},
        {"true", "true"},          {"null", ""}, {"[1]", "[1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json::parse(c.json).get<QString>(), QString::fromUtf8(c.text)) << c.json;
}

TEST(JsonQt, TextsRoundTripThroughUtf8) {
    // Arabic with diacritics, a character outside the BMP (a surrogate pair in UTF-16), empty.
    const QString texts[] = {QStringLiteral("الطَّاقَةُ الحركية ½mv²"), QStringLiteral("𝑚 = 2 kg"),
                             QString()};
    for (const QString& text : texts) {
        const Json written = text;
        // get_ref throws unless the value is stored as a string, so this checks the stored type as
        // well as its UTF-8 bytes.
        EXPECT_EQ(written.get_ref<const std::string&>(), text.toStdString());
        EXPECT_EQ(Json::parse(written.dump()).get<QString>(), text);
        const Json optional = std::optional<QString>(text);
        EXPECT_EQ(optional.get<std::optional<QString>>(), text);
    }
}

TEST(JsonQt, NullReadsAsNoneAndValuesAsThemselves) {
    // Asking for an optional keeps null apart from an empty text; asking for a plain QString, as
    // above, does not.
    EXPECT_EQ(Json(nullptr).get<std::optional<QString>>(), std::nullopt);
    EXPECT_EQ(Json(nullptr).get<std::optional<qint64>>(), std::nullopt);
    EXPECT_EQ(Json(nullptr).get<std::optional<double>>(), std::nullopt);
    EXPECT_EQ(Json("ب").get<std::optional<QString>>(), QStringLiteral("ب"));
    EXPECT_EQ(Json(7).get<std::optional<qint64>>(), 7);
    EXPECT_EQ(Json(2.5).get<std::optional<double>>(), 2.5);
    // Written and read back, none stays none.
    const Json none = std::optional<qint64>();
    EXPECT_TRUE(none.is_null());
    EXPECT_EQ(none.get<std::optional<qint64>>(), std::nullopt);
}
