#pragma once
// Fixtures of the models tests, parsed.

#include "core/json/json.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QString>

namespace orva::test {

inline Json fixtureJson(const char* name) {
    const QByteArray bytes =
        readFixture(QStringLiteral(ORVA_TEST_FIXTURES), QString::fromLatin1(name));
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

// An hour of the models tests' day, 9 January 2025, in UTC.
inline QDateTime utc(int h, int m = 0) {
    return QDateTime(QDate(2025, 1, 9), QTime(h, m), Qt::UTC);
}

} // namespace orva::test
