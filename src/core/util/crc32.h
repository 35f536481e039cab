#pragma once

#include <QByteArrayView>
#include <QString>

namespace orva::core {

// CRC-32 (ISO-HDLC / IEEE 802.3) of bytes, and of a text's UTF-8 bytes.
quint32 crc32Bytes(QByteArrayView bytes);
quint32 crc32(const QString& text);

} // namespace orva::core
