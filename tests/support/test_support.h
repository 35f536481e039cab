#pragma once
// Small helpers shared by the test programs.

#include <QByteArray>
#include <QString>

namespace orva::test {

// Pins the process time zone (TZ) for the lifetime of the object, restoring it after.
class TimeZonePin {
public:
    explicit TimeZonePin(const char* tz);
    ~TimeZonePin();
    TimeZonePin(const TimeZonePin&) = delete;
    TimeZonePin& operator=(const TimeZonePin&) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

inline QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Writes bytes to path, replacing the file; fails the current test when it cannot.
void writeRaw(const QString& path, const QByteArray& bytes);

// The whole file, or empty when it cannot be read.
QByteArray readWhole(const QString& path);

// Reads a file under a test folder's fixtures/ directory; empty when missing.
QByteArray readFixture(const QString& fixturesDir, const QString& name);

} // namespace orva::test
