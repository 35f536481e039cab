#pragma once
// The id of the active subject, one value for the whole process: written by the subject
// providers, read by the API client ("subject_id") and the backends' cache keys.

#include <QtGlobal>

#include <optional>

namespace orva::core {

std::optional<qint64> currentSubjectId();
void setCurrentSubjectId(std::optional<qint64> id);

} // namespace orva::core
