#pragma once
// Numbers as pupils type them: Arabic-Indic digits, decimal commas, "3.00×10⁸", "6.02E23",
// "10⁻³"; with the range of significant figures the typed digits can mean.

#include "core/json/json_fwd.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace orva::grading {

struct QuizTolerance;

struct PhysicsNumber {
    double value = 0; // always finite
    int minSigFigs = 1;
    int maxSigFigs = 1;
    QString canonical; // "3.00e8", "-0.5e0", "1e-3"

    // None for anything that is not a string or not a readable finite number.
    static std::optional<PhysicsNumber> parse(const Json& value);
    static std::optional<PhysicsNumber> parse(QStringView text);
    // A QString would convert to either of the above.
    static std::optional<PhysicsNumber> parse(const QString& text) {
        return parse(QStringView(text));
    }

    // |x - target| <= allowed, with a relative slack of 1e-12; any NaN is false.
    static bool within(double x, double target, double allowed);
    // The tolerance read from `tolerance` (or `fallback` when it gives none) around the target.
    static double allowedFor(const Json& tolerance, const QuizTolerance& fallback, double target);

    bool operator==(const PhysicsNumber&) const = default;
};

// Plain text for ordinary magnitudes, inline TeX "$m \times 10^{n}$" for very large or
// very small ones.
QString formatPhysicsNumber(double x);

} // namespace orva::grading
