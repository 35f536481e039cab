#pragma once
// Number texts of the virtual lab: Western digits, a point as decimal separator, and the em
// dash for NaN and infinities.

#include <QString>

namespace orva::experiments {

class LabFormat {
public:
    LabFormat() = delete;

    static inline const QString dash = QStringLiteral("\u2014");

    // Fixed decimals (negative counts as 0), rounded from the exact double; "-0.00" loses its
    // minus.
    static QString fixed(int decimals, double x);
    // Scientific notation with `digits` significant digits: "1.23×10⁻⁴".
    static QString sci(int digits, double x);
    // A duration in the first fitting band: ms, s, min, h, then Arabic day and year words.
    static QString duration(double seconds);
    // Nearest integer, halves away from zero.
    static QString integer(double x);
    // x is already in percent.
    static QString percent(double x, int decimals = 1);
    // x is in degrees.
    static QString angle(double x, int decimals = 1);
    static QString withUnit(const QString& unit, int decimals, double x);
};

} // namespace orva::experiments
