/*
 * Switches the process time zone for a scope and moves whole files between disk and byte arrays.
 */
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ctime>

namespace orva::test {

TimeZonePin::TimeZonePin(const char* tz)
    : m_previous(qgetenv("TZ"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", tz);
    // The C library may go on using the zone it has already loaded until tzset rereads TZ.
    tzset();
}

TimeZonePin::~TimeZonePin() {
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open returns from this function only; the calling test runs on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readFixture(const QString& fixturesDir, const QString& name) {
    QFile f(fixturesDir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace orva::test
