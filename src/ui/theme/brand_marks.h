#pragma once
// Colours fixed by a mark or a surface outside the theme: they stay the same whatever the
// brand, and take the brightness only where the mark itself has two looks.

#include <QColor>

namespace orva::ui {

// The Google sign-in button in Google's own colours, the same when disabled.
struct GoogleButtonColors {
    QColor fill, ink, border;
};
inline GoogleButtonColors googleButtonLight() {
    return {QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0x1F1F1F), QColor::fromRgb(0x747775)};
}
inline GoogleButtonColors googleButtonDark() {
    return {QColor::fromRgb(0x131314), QColor::fromRgb(0xE3E3E3), QColor::fromRgb(0x8E918F)};
}

// The splash ground: light in both brightnesses, painted before any theme is known.
inline QColor splashBackground() {
    return QColor::fromRgb(0xF7FBFE);
}

} // namespace orva::ui
