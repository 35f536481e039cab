#pragma once
// The font files of the source tree's assets/fonts/ (scripts/setup.sh fetches them),
// registered for the tests that measure or shape text.

#include "ui/platform/app_fonts.h"

#include <QDir>

namespace orva::ui::test {

inline QString sourceFontsDir() {
    return QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts");
}

inline FontRegistration& appFontsOnce() {
    static FontRegistration once = registerAppFonts(sourceFontsDir());
    return once;
}

inline const FontRegistration& ensureAppFonts() {
    return appFontsOnce();
}

// After a test that unregistered them.
inline void reregisterAppFonts() {
    appFontsOnce(); // registered at least once, so that the assignment below is the last word
    unregisterAppFonts();
    appFontsOnce() = registerAppFonts(sourceFontsDir());
}

} // namespace orva::ui::test
