// Renders every experiment's default scene to PNG files, for looking at the benches by eye:
// each experiment as its cover shows it (reset, then the cover's pre-roll), through the run
// camera (<slug>.png) and the cover camera (<slug>_cover.png), light and dark (…_dark.png).
//
// Scene labels that are text keys read in the language given (Arabic by default).
//
//   lab_gallery --out DIR [--size 960x640] [--only SLUG] [--lang ar|fr|en]
#include "l10n/tr.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

// Draws one picture with a fresh renderer and camera, so nothing carries over from the picture
// before.
QImage render(const Scene3D& scene, const CameraPreset& preset, Brightness brightness, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; zero makes them transparent.
    image.fill(0);
    LabRenderer renderer;
    OrbitCamera camera(preset);
    RenderOptions options;
    // Looks keys up in the current language, so main has to call setLanguage before the first
    // render.
    options.translate = [](const QString& key) { return orva::l10n::Tr::tr(key); };
    renderer.render(image, QSizeF(size), scene, camera, brightness, {}, options);
    return image;
}

// Reports a failed write and returns false instead of stopping, so main can go on with the
// remaining pictures.
bool save(const QImage& image, const QDir& out, const QString& name) {
    const QString file = out.filePath(name + QStringLiteral(".png"));
    if (image.save(file))
        return true;
    std::fprintf(stderr, "lab_gallery: cannot write %s\n", qPrintable(file));
    return false;
}

} // namespace

// Returns 2 for a missing --out or unusable --size, 1 when the folder, the slug or a picture
// fails, and 0 otherwise.
int main(int argc, char** argv) {
    // Has to come before the QGuiApplication, which picks its platform plugin on construction.
    // Offscreen needs no display, and a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOptions({
        {"out", "Folder for the pictures (created when missing).", "dir"},
        {"size", "Picture size in pixels.", "WxH", "960x640"},
        {"only", "Render this experiment only.", "slug"},
        {"lang", "Language of the scene labels.", "code", "ar"},
    });
    // Exits the program itself for --help and for options it does not know.
    args.process(app);
    orva::l10n::Tr::setLanguage(args.value("lang"));

    if (!args.isSet("out")) {
        std::fprintf(stderr, "lab_gallery: --out DIR is required\n");
        return 2;
    }
    // A missing or non-numeric part becomes 0, so "960" alone gives height 0 and is refused below.
    const QStringList wh = args.value("size").split(QLatin1Char('x'));
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    if (size.width() <= 0 || size.height() <= 0) {
        std::fprintf(stderr, "lab_gallery: --size wants WxH, e.g. 960x640\n");
        return 2;
    }
    const QDir out(args.value("out"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "lab_gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    int written = 0;
    bool ok = true;
    for (const ExperimentFactory& entry : ExperimentRegistry::entries()) {
        const QString slug = entry.slug.toString();
        if (args.isSet("only") && args.value("only") != slug)
            continue;
        const std::unique_ptr<LabExperiment> experiment = entry.create();
        // The experiment reaches its cover state before its stage and scene are read.
        experiment->prepareThumbnail();
        Scene3D scene({.stage = experiment->stage()});
        experiment->buildScene(scene);
        experiment->updateScene(0);
        // The scene is built once and only recoloured here, so the light and dark pictures show
        // the same moment.
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            LabKit::applyBrightness(scene, brightness);
            const QString suffix = brightness == Brightness::dark ? QStringLiteral("_dark") : "";
            // The &= still calls save after an earlier failure, where a short-circuiting && could
            // skip it.
            ok &= save(render(scene, experiment->cameraPreset(), brightness, size), out,
                       slug + suffix);
            ok &= save(render(scene, experiment->thumbnailCamera(), brightness, size), out,
                       slug + QStringLiteral("_cover") + suffix);
            written += 2;
        }
    }
    // Each rendered experiment adds four, so with a filled registry zero means that --only matched
    // no slug.
    if (written == 0) {
        std::fprintf(stderr, "lab_gallery: no experiment %s\n", qPrintable(args.value("only")));
        return 1;
    }
    std::printf("lab_gallery: %d pictures in %s\n", written, qPrintable(out.path()));
    return ok ? 0 : 1;
}
