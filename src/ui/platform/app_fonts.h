#pragma once
// Registers the application's font files (assets/fonts/, filled by scripts/setup.sh) once at
// start. A family whose files are missing is mapped to Debian's Noto (or the Material icon
// font) with one log line: a machine may lack a package's font, and the app still runs.

#include "ui/theme/app_icons.h"

#include <QFont>
#include <QStringList>

namespace orva::ui {

struct FontRegistration {
    QStringList registered;  // families now provided by files of the folder
    QStringList substituted; // families that fell back
};

// The seven text families, "Orva Symbols" and the three icon families.
QStringList appFontFamilies();
QString iconFontFamily(IconStyle style);

// fontsDir: the folder holding the .ttf files (usually <asset root>/assets/fonts).
FontRegistration registerAppFonts(const QString& fontsDir);
// Forgets every registered file and substitution (tests).
void unregisterAppFonts();

QFont iconFont(IconStyle style, qreal pixelSize);

} // namespace orva::ui
