/*
 * A file-local optional holds the id and stays empty until the setter first runs.
 */
#include "core/network/current_subject.h"

namespace orva::core {

namespace {
std::optional<qint64> g_subjectId;
} // namespace

std::optional<qint64> currentSubjectId() {
    return g_subjectId;
}

void setCurrentSubjectId(std::optional<qint64> id) {
    g_subjectId = id;
}

} // namespace orva::core
