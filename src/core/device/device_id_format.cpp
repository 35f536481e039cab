/*
 * Builds and checks device ids. The android and ios builders normalise a raw value and refuse
 * unusable ones, and isValid calls the same builders, so the two cannot disagree. The patterns are
 * compiled at first use and anchored, so they match a whole text and not a part of it.
 */
#include "core/device/device_id_format.h"

#include "core/util/secure_random.h"

#include <QRegularExpression>

namespace orva::core {

namespace {

const QRegularExpression& generalPattern() {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9:._-]{8,128}")));
    return re;
}

const QRegularExpression& uuidPattern() {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    return re;
}

const QRegularExpression& androidPattern() {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{16}")));
    return re;
}

} // namespace

bool DeviceIdFormat::isValid(const std::optional<QString>& id) {
    if (!id || !generalPattern().match(*id).hasMatch())
        return false;
    const qsizetype colon = id->indexOf(QLatin1Char(':'));
    // Covers both a missing colon (-1) and one at the very start (0), which would leave the kind
    // empty.
    if (colon <= 0)
        return false;
    const QString kind = id->left(colon);
    const QString value = id->mid(colon + 1);
    // Rebuilding the id and comparing demands the normal form: "android:ABCDEF0123456789" is
    // rebuilt in lower case, differs and is refused. A refusal by the builder is an empty
    // optional, which equals no text.
    if (kind == QStringLiteral("android"))
        return android(value) == *id;
    if (kind == QStringLiteral("ios"))
        return ios(value) == *id;
    if (kind == QStringLiteral("uuid") || kind == QStringLiteral("web"))
        return uuidPattern().match(value).hasMatch();
    return false;
}

std::optional<QString> DeviceIdFormat::android(const QString& raw) {
    const QString value = raw.trimmed().toLower();
    if (!androidPattern().match(value).hasMatch() || value == QStringLiteral("9774d56d682e549c") ||
        value == QStringLiteral("0000000000000000"))
        return std::nullopt;
    return QStringLiteral("android:") + value;
}

std::optional<QString> DeviceIdFormat::ios(const QString& raw) {
    const QString value = raw.trimmed().toLower();
    if (!uuidPattern().match(value).hasMatch())
        return std::nullopt;
    // The pattern has already matched, so the text is not empty and its dashes are only
    // separators; all_of would be true for an empty text.
    const bool onlyZeros = std::all_of(value.begin(), value.end(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('-');
    });
    if (onlyZeros)
        return std::nullopt;
    return QStringLiteral("ios:") + value;
}

QString DeviceIdFormat::uuidV4() {
    QByteArray bytes = secureRandomBytes(16);
    // Keeps the low four bits and sets the high four to version 4: 0xAB becomes 0x4B.
    bytes[6] = static_cast<char>((static_cast<quint8>(bytes[6]) & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF, so this digit
    // is 8, 9, a or b.
    bytes[8] = static_cast<char>((static_cast<quint8>(bytes[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex());
    // The 32 digits are grouped 8-4-4-4-12; bytes 6 and 8 begin at digits 12 and 16, so they open
    // the third and fourth groups.
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) +
           QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
}

} // namespace orva::core
