/*
 * Chains each filter's fields into one hash, every result seeding the next, so equal filters hash
 * alike.
 */
#include "data/physics_api.h"

namespace orva::data {

namespace {
size_t hashOf(const std::optional<qint64>& value, size_t seed) {
    // Unset gets an altered seed, so it and a stored -1 hash from different inputs.
    return value ? ::qHash(*value, seed) : ::qHash(-1, seed ^ 0x9e37);
}
} // namespace

size_t qHash(const ExamsFilter& filter, size_t seed) {
    size_t h = hashOf(filter.schoolYearId, seed);
    h = hashOf(filter.seriesId, h);
    h = filter.type ? ::qHash(*filter.type, h) : ::qHash(0, h ^ 0x51);
    return hashOf(filter.unitId, h);
}

size_t qHash(const QuizzesFilter& filter, size_t seed) {
    return hashOf(filter.unitId, hashOf(filter.schoolYearId, hashOf(filter.lessonId, seed)));
}

} // namespace orva::data
