#pragma once
// Password digests of the demo accounts. New passwords get a salted, slow digest; digests of
// the older fixed-prefix SHA-256 form, written by earlier versions, are still recognised.

#include <QByteArrayView>
#include <QString>

namespace orva::data {

struct DemoPasswordSettings {
    // The prefix that every digest of the older form starts its input with; changing it makes
    // those digests unusable.
    QString legacySaltPrefix = QStringLiteral("kilo-vantrebe-mock|");
    // PBKDF2 rounds given to new digests; a digest keeps the count it was made with.
    int iterations = 60000;
};

// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(QByteArrayView bytes);

// The older digest: SHA-256 of prefix + e-mail (trimmed, lower case) + "|" + password (as given).
QString legacyDemoPasswordDigest(const QString& email, const QString& password,
                                 const QString& saltPrefix);

// Whether `stored` has the older unsalted form (64 lower-case hexadecimal digits).
bool isLegacyDemoPasswordDigest(const QString& stored);

// A new digest with a fresh random salt:
// "pbkdf2_sha256$<iterations>$<salt, base64>$<key, base64>".
QString demoPasswordDigest(const QString& password, const DemoPasswordSettings& settings = {});

// Whether `password` is the one `stored` was made from, in either form; `email` is the
// account's address (the older form mixes it in). A damaged digest never matches.
bool demoPasswordMatches(const QString& stored, const QString& email, const QString& password,
                         const DemoPasswordSettings& settings = {});

} // namespace orva::data
