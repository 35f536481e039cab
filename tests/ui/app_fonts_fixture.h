#pragma once
// The font files of the source tree's assets/fonts/ (scripts/setup.sh fetches them),
// registered for the tests that measure or shape text.

#include "ui/platform/app_fonts.h"

#include <QDir>

namespace orva::ui::test {

inline QString sourceFontsDir() {
    return QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts");
}

inline const FontRegistration& ensureAppFonts() {
    static FontRegistration once = registerAppFonts(sourceFontsDir());
    return once;
}

inline void reregisterAppFonts() {
    unregisterAppFonts();
    const_cast<FontRegistration&>(ensureAppFonts()) = registerAppFonts(sourceFontsDir());
}

} // namespace orva::ui::test
