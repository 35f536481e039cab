// Classifying content image strings, including the strings that must not reach a loader.
#include "ui/pictures/image_source_ref.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// The three helpers wrap the expected reference in an optional, so it compares directly with what
// parse returns. They keep the text exactly as given.
std::optional<ImageSourceRef> api(const char* p) {
    return ImageSourceRef{ApiImageRef{QString::fromUtf8(p)}};
}
std::optional<ImageSourceRef> web(const char* u) {
    return ImageSourceRef{NetworkImageRef{QString::fromUtf8(u)}};
}
std::optional<ImageSourceRef> asset(const char* p) {
    return ImageSourceRef{AssetImageRef{QString::fromUtf8(p)}};
}

TEST(ImageSourceRefTest, ParseTable) {
    const struct {
        std::optional<QString> text;
        std::optional<ImageSourceRef> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("demo://"), std::nullopt},
        {QStringLiteral("demo://a/b.png"), asset("assets/demo/a/b.png")},
        {QStringLiteral("asset:"), std::nullopt},
        {QStringLiteral("asset:images/x.png"), asset("images/x.png")},
        {QStringLiteral("assets/x.png"), asset("assets/x.png")},
        {QStringLiteral("https://h/x"), web("https://h/x")},
        {QStringLiteral("HTTPS://h/x"), web("HTTPS://h/x")},
        {QStringLiteral("http://h/x"), web("http://h/x")},
        {QStringLiteral(" /storage/a.png "), api("/storage/a.png")},
        {QStringLiteral("units/3/cover.png"), api("units/3/cover.png")},
        {QStringLiteral("file:///x"), std::nullopt},
        {QStringLiteral("ftp://h/x"), std::nullopt},
        {QStringLiteral("data:image/png;base64,AAAA"), std::nullopt},
        {QStringLiteral("Demo://a.png"), std::nullopt},
        {QStringLiteral("demo://../x"), std::nullopt},
        {QStringLiteral("demo://a/../../x"), std::nullopt},
        {QStringLiteral("asset:/x"), std::nullopt},
        {QStringLiteral("asset:a\\..\\x"), std::nullopt},
        {QStringLiteral("asset:C:/x.png"), std::nullopt},
        {QStringLiteral("assets/../secret"), std::nullopt},
        {QStringLiteral("assets/a..b.png"), asset("assets/a..b.png")},
    };
    // A failure prints the input text, since the rows have no names of their own.
    for (const auto& c : cases)
        EXPECT_EQ(ImageSourceRef::parse(c.text), c.expected)
            << c.text.value_or("<none>").toStdString();
}

} // namespace
} // namespace orva::ui
