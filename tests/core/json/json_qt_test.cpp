#include "core/json/json.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orva;

TEST(JsonQt, WritesTextsAndNoneDirectly) {
    Json out = Json::object();
    out["name"] = QStringLiteral("الفيزياء é");
    out["icon"] = std::optional<QString>();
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
    const Case cases[] = {
        {R"("الطاقة")", "الطاقة"}, {"3", "3"},   {"3.0", "3.0"},
        {"true", "true"},          {"null", ""}, {"[1]", "[1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json::parse(c.json).get<QString>(), QString::fromUtf8(c.text)) << c.json;
}
