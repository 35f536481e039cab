#pragma once
// Randomness that must not be guessable: page tokens, temporary file names, device ids.

#include <QByteArray>
#include <QString>

namespace orva::core {

// `count` bytes from the system's cryptographically secure generator.
QByteArray secureRandomBytes(int count);
// `count` secure random bytes written as 2 lower-case hexadecimal digits each.
QString secureRandomHex(int count);

} // namespace orva::core
