/*
 * Checks the rules for device identifiers of the form kind, colon, value. One validity test covers
 * them all, while the platform helpers turn raw ids into that form or give nothing when the id is
 * unusable. Generated UUIDs are run through the same validity test, so the generator and the
 * validator cannot drift apart.
 */
#include "core/device/device_id_format.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace orva::core;

TEST(DeviceIdFormat, ValidityTable) {
    // Shape alone is not enough: two of the refused android values have sixteen lower-case hex
    // digits and are excluded by value, as is the all-zero ios UUID. The row ending in a line feed
    // guards against a pattern whose "$" would match before it.
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20", true},
        {"web:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20", true},
        {"uuid:0F8E3A52-1B7C-4D2E-9A6F-3C5B7D9E1F20", false}, // upper case
        {"uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f2", false},
        {"uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20\n", false},
        {"android:0123456789abcdef", true},
        {"android:0123456789ABCDEF", false},
        {"android:9774d56d682e549c", false},
        {"android:0000000000000000", false},
        {"ios:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20", true},
        {"ios:00000000-0000-0000-0000-000000000000", false},
        {"other:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20", false},
        {"abcdefgh", false},      // no kind
        {":abcdefgh", false},     // empty kind
        {"uuid:ab", false},       // 7 characters
        {"uuid:a b-cdef", false}, // outside the character set
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceIdFormat::isValid(QString::fromLatin1(c.id)), c.valid) << c.id;
    EXPECT_FALSE(DeviceIdFormat::isValid(std::nullopt));
    // Over 128 characters.
    const QString longUuid =
        QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20") + QString(90, QLatin1Char('a'));
    // The prefix and UUID take 41 characters, so 90 more make 131.
    EXPECT_FALSE(DeviceIdFormat::isValid(longUuid));
}

TEST(DeviceIdFormat, NormalisesPlatformIds) {
    EXPECT_EQ(DeviceIdFormat::android(QStringLiteral(" 0123456789ABCDEF ")),
              QStringLiteral("android:0123456789abcdef"));
    // Lower-casing comes before the check for excluded values, so the upper-case spelling is
    // refused as well.
    EXPECT_FALSE(DeviceIdFormat::android(QStringLiteral("9774D56D682E549C")));
    EXPECT_FALSE(DeviceIdFormat::android(QStringLiteral("0123")));
    EXPECT_EQ(DeviceIdFormat::ios(QStringLiteral("0F8E3A52-1B7C-4D2E-9A6F-3C5B7D9E1F20")),
              QStringLiteral("ios:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
    EXPECT_FALSE(DeviceIdFormat::ios(QStringLiteral("00000000-0000-0000-0000-000000000000")));
}

TEST(DeviceIdFormat, UuidV4HasVersionAndVariantBits) {
    // The third group must start with 4 and the fourth with 8, 9, a or b.
    const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString uuid = DeviceIdFormat::uuidV4();
        ASSERT_TRUE(shape.match(uuid).hasMatch()) << uuid.toStdString();
        EXPECT_TRUE(DeviceIdFormat::isValid(QStringLiteral("uuid:") + uuid));
        seen.insert(uuid);
    }
    // The set drops repeats, so 200 entries mean that no two UUIDs were equal.
    EXPECT_EQ(seen.size(), 200);
}
