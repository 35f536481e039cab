// Plants for the literal-colour check: each line below that names a colour is caught.
// clang-format off
#include <QColor>
QColor plantHex() { return QColor(0xF59E0B); }
QColor plantName() { return QColor("#16A34A"); }
QColor plantFromRgb() { return QColor::fromRgb(220, 38, 38); }
QRgb plantQRgb() { return qRgb(1, 2, 3); }
QColor plantNamed() { return QColor(Qt::white); }
QColor plantChannels() { return QColor(12, 34, 56, 78); }
const QColor kPlantVariable(0xDC, 0x26, 0x26);
const QColor kPlantBraced{0x16, 0xA3, 0x4A};
QColor plantAssignedBraces() { QColor ink = {30, 42, 56}; return ink; }
const QColor kPlantVariableName(QStringLiteral("#A3B4CC"));
// The clean forms beside them are never named: a token, no colour at all, a colour in a
// comment or a string (Qt::black, QColor(0x000000), const QColor kInk(0x1E, 0x2A, 0x38)), a
// variable copied from a token and a function that returns a colour.
QColor cleanToken(const QColor& token) { return QColor(token); }
QColor cleanTransparent() { return QColor(Qt::transparent); }
const char* cleanString() { return "Qt::red QColor(0x112233) QColor k{1, 2, 3}"; }
QColor cleanVariable(const QColor& token) { QColor ink = token; QColor wash{token}; return wash; }
QColor cleanMix(const QColor& a, const QColor& b);
// clang-format on
