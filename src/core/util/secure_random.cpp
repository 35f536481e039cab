/*
 * Draws whole 32-bit words from the system generator and copies out just the bytes asked for.
 */
#include "core/util/secure_random.h"

#include <QRandomGenerator>

#include <cstring>
#include <vector>

namespace orva::core {

QByteArray secureRandomBytes(int count) {
    if (count <= 0)
        return {};
    // Rounded up: 5 bytes take 2 words, and the 3 spare bytes are dropped.
    std::vector<quint32> words(static_cast<size_t>((count + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QByteArray bytes(count, Qt::Uninitialized);
    std::memcpy(bytes.data(), words.data(), static_cast<size_t>(count));
    return bytes;
}

QString secureRandomHex(int count) {
    return QString::fromLatin1(secureRandomBytes(count).toHex());
}

} // namespace orva::core
