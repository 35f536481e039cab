/*
 * Seeds the generator from a text's checksum, leaving a zero checksum to the constructor's
 * replacement.
 */
#include "core/util/seeded_random.h"

#include "core/util/crc32.h"

namespace orva::core {

XorShift32 XorShift32::fromText(const QString& seedText) {
    return XorShift32(crc32(seedText));
}

} // namespace orva::core
