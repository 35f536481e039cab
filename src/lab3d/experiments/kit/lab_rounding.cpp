/*
 * Rounds numbers by printing them in decimal and reading the text back, and hashes strings to 32
 * bits.
 */
#include "lab3d/experiments/kit/lab_rounding.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/kit/lab_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orva::experiments {

std::optional<double> roundTo(int decimals, double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    // Doubles this large are already whole numbers, so there are no decimals to round.
    if (std::abs(x) >= 1e21)
        return x;
    return LabFormat::fixed(decimals, x).toDouble();
}

std::optional<double> roundSig(int digits, double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    char buffer[64];
    // The format prints one digit before the point, hence the minus 1: 1234.5 at 3 digits prints
    // 1.23e+03 and reads back as 1230.
    std::snprintf(buffer, sizeof buffer, "%.*e", std::clamp(digits, 1, 21) - 1, x);
    return std::strtod(buffer, nullptr);
}

orva::Json resultNumber(std::optional<double> x) {
    return x;
}

quint32 fnv1a32(const QString& s) {
    quint32 hash = 0x811C9DC5U;
    for (const QChar c : s) {
        hash ^= c.unicode() & 0xFFU;
        hash *= 16777619U;
    }
    return hash;
}

} // namespace orva::experiments
