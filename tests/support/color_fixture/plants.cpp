// Plants for the literal-colour check: each line below that names a colour is caught.
// clang-format off
#include <QColor>
QColor plantHex() { return QColor(0xF59E0B); }
QColor plantName() { return QColor("#16A34A"); }
QColor plantFromRgb() { return QColor::fromRgb(220, 38, 38); }
QRgb plantQRgb() { return qRgb(1, 2, 3); }
QColor plantNamed() { return QColor(Qt::white); }
QColor plantChannels() { return QColor(12, 34, 56, 78); }
// The clean forms beside them are never named: a token, no colour at all, a colour in a
// comment or a string (Qt::black, QColor(0x000000)).
QColor cleanToken(const QColor& token) { return QColor(token); }
QColor cleanTransparent() { return QColor(Qt::transparent); }
const char* cleanString() { return "Qt::red QColor(0x112233)"; }
// clang-format on
