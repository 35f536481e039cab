#pragma once
// The main of a benchmark that builds widgets: an offscreen application unless a platform is
// named, the shipped fonts, pictures and assets read from the source tree, then the benchmarks.

#include "ui/pictures/app_glyph.h"
#include "ui/platform/app_fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace orva::bench {

// `prepare` runs once the application exists, before the first benchmark.
inline int runWidgetBenchmarks(int argc, char** argv, std::function<void()> prepare = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    QApplication app(argc, argv);
    ui::registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    ui::GlyphDrawings::setSharedRoot(QStringLiteral(ORVA_SOURCE_DIR));
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace orva::bench
