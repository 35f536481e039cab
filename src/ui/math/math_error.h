#pragma once

#include <QString>

namespace orva::math {

// Why a formula cannot be set, and where in its source (UTF-16 offset).
struct MathError {
    QString message;
    int position = 0;

    bool operator==(const MathError&) const = default;
};

} // namespace orva::math
