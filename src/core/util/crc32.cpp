/*
 * Computes the checksum by table lookup, one byte per step, with the table built on first use.
 */
#include "core/util/crc32.h"

#include <array>

namespace orva::core {
namespace {

const std::array<quint32, 256>& table() {
    static const std::array<quint32, 256> t = [] {
        std::array<quint32, 256> out{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            // One step per bit, lowest bit first, hence the reversed form of the polynomial.
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) ? (c >> 1) ^ 0xEDB88320U : c >> 1;
            out[i] = c;
        }
        return out;
    }();
    return t;
}

} // namespace

quint32 crc32Bytes(QByteArrayView bytes) {
    const auto& t = table();
    quint32 crc = 0xFFFFFFFFU;
    for (const char ch : bytes)
        crc = t[(crc ^ static_cast<quint8>(ch)) & 0xFFU] ^ (crc >> 8);
    // Undoes the all-ones start value for empty input, which gives 0.
    return crc ^ 0xFFFFFFFFU;
}

quint32 crc32(const QString& text) {
    return crc32Bytes(text.toUtf8());
}

} // namespace orva::core
