#pragma once

#include <QString>

namespace orva::core {

// Compares dotted version texts: -1, 0 or 1. Build ("+…") and pre-release ("-…") suffixes
// and one leading "v" are ignored; missing parts count as 0, unreadable parts as 0.
int compareVersions(const QString& a, const QString& b);

} // namespace orva::core
