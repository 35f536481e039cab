#pragma once
// Rounding of every number in run results, and the slug hash that seeds cosmetic randomness.

#include "core/json/json_fwd.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orva::experiments {

// x in fixed notation with that many decimals, read back; none for NaN and infinities; a
// magnitude of 1e21 or more comes back unchanged.
std::optional<double> roundTo(int decimals, double x);
// x with that many significant digits (1 to 21), read back; none for NaN and infinities.
std::optional<double> roundSig(int digits, double x);
// A results number: the value, or null for none.
orva::Json resultNumber(std::optional<double> x);
// FNV-1a over the low 8 bits of each UTF-16 code unit.
quint32 fnv1a32(const QString& s);

} // namespace orva::experiments
