#include "data/demo/demo_password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace orva::data {

namespace {

const QString kScheme = QStringLiteral("pbkdf2_sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count above this is damage, not a setting: checking it would stall the UI.
constexpr int kMaxIterations = 5'000'000;

QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool matchesPbkdf2(const QString& stored, const QString& password) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return sameBytes(pbkdf2(password, salt.decoded, iterations), key.decoded);
}

} // namespace

bool isLegacyDemoPasswordDigest(const QString& stored) {
    if (stored.size() != 64)
        return false;
    for (const QChar c : stored)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

QString sha256Hex(QByteArrayView bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString legacyDemoPasswordDigest(const QString& email, const QString& password,
                                 const QString& saltPrefix) {
    const QString input = saltPrefix + email.trimmed().toLower() + u'|' + password;
    return sha256Hex(input.toUtf8());
}

QString demoPasswordDigest(const QString& password, const DemoPasswordSettings& settings) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    const int iterations = std::clamp(settings.iterations, 1, kMaxIterations);
    return kScheme + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(pbkdf2(password, salt, iterations).toBase64());
}

bool demoPasswordMatches(const QString& stored, const QString& email, const QString& password,
                         const DemoPasswordSettings& settings) {
    if (isLegacyDemoPasswordDigest(stored))
        return sameBytes(
            stored.toLatin1(),
            legacyDemoPasswordDigest(email, password, settings.legacySaltPrefix).toLatin1());
    return matchesPbkdf2(stored, password);
}

} // namespace orva::data
