/*
 * Draws still pictures of experiments for views that may ask before the picture exists. A request
 * returns a shared notifier at once and queues the drawing; when the scheduler runs the task, the
 * scene is built, dressed for a small picture and rendered, and the notifier tells its views. The
 * cache orders its entries by last request and drops the oldest beyond its capacity. A task checks
 * that its entry is still cached before it draws and again before it delivers.
 */
#include "features/lab/widgets/lab_cover_art.h"

#include "core/async/post_frame.h"
#include "l10n/tr.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/light.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/settings_providers.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace orva::features::lab {

namespace {

constexpr qreal kLabCoverMargin = 32;
constexpr qreal kLabCoverMaxWidth = 640;
constexpr double kLabLabelReference = 331;
constexpr qreal kLabMaxDrawingScale = 2;

const char* labBrightnessName(lab3d::Brightness b) {
    return b == lab3d::Brightness::dark ? "dark" : "light";
}

// Only the LCD readouts stay, scaled to the picture; the floor goes so the backdrop shows.
void labDressForCover(lab3d::Scene3D& scene, const experiments::LabExperiment& experiment,
                      double labelScale) {
    if (const auto floor = scene.maybeNode(QStringLiteral("floor")); floor && floor->material)
        floor->material = floor->material->copyWith({.opacity = 0.0});
    for (const auto& label : scene.labels) {
        if (label->style == lab3d::LabelStyle::lcd)
            label->fontSize *= labelScale;
        else
            label->visible = false;
    }
    // Only optics covers keep their overlay lines; lines of other layers are left alone in every
    // category.
    if (experiment.category() != models::LabCategory::optics)
        for (const auto& polyline : scene.polylines)
            if (polyline->layer == lab3d::RenderLayer::overlay)
                polyline->visible = false;
}

} // namespace

// A 375 wide screen gives 343 × 192.94, a 1000 wide one 640 × 360; below 33 the width stays at 1.
QSizeF labCoverArtSize(qreal screenWidth) {
    const qreal width = std::clamp(screenWidth - kLabCoverMargin, 1.0, kLabCoverMaxWidth);
    return {width, width * 9 / 16};
}

// A thumbnail camera nearer than the preset one enlarges the labels: height 193 with distances 8
// and 6 gives 193 × 8 / (331 × 6) = 0.78. A zero thumbnail distance gives infinity or NaN, and NaN
// would pass through clamp, hence the check.
double labCoverLabelScale(double height, double presetDistance, double thumbnailDistance) {
    const double scale = height * presetDistance / (kLabLabelReference * thumbnailDistance);
    return std::isfinite(scale) ? std::clamp(scale, 0.3, 1.0) : 1.0;
}

std::optional<QImage> renderLabCoverArt(const QString& slug, const QSizeF& size, qreal pixelRatio,
                                        lab3d::Brightness brightness) {
    auto experiment = experiments::ExperimentRegistry::create(slug);
    if (!experiment)
        return std::nullopt;
    orva::Json defaults = orva::Json::object();
    for (const auto& p : experiment->params())
        defaults[p.key.toStdString()] = experiments::labValueToJson(p.defaultValue);
    experiment->applyParams(defaults);
    experiment->prepareThumbnail();
    experiment->seedCosmetic(1);

    lab3d::Scene3D scene({.lights = lab3d::LightRig::studio(), .stage = experiment->stage()});
    experiment->buildScene(scene, lab3d::MeshQuality::high);
    if (scene.triangleCount() == 0)
        return std::nullopt;
    experiments::LabKit::applyBrightness(scene, brightness);
    experiment->updateScene(0);
    experiment->updateScene(0);
    // Done after the last update, so no update can show a hidden label again or undo the scaling.
    // The label factor compares both cameras, while the picture is taken with the thumbnail one.
    labDressForCover(scene, *experiment,
                     labCoverLabelScale(size.height(), experiment->cameraPreset().distance,
                                        experiment->thumbnailCamera().distance));

    const lab3d::OrbitCamera camera(experiment->thumbnailCamera());
    // Size 343 × 192.94 at ratio 3 is drawn at scale 2, as 686 × 386 pixels; a tiny size still
    // gets one pixel each way.
    const qreal scale = std::clamp(pixelRatio, 1.0, kLabMaxDrawingScale);
    QImage image(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and with drawStage off the uncovered ones must let the
    // backdrop through.
    image.fill(Qt::transparent);
    lab3d::LabRenderer renderer;
    lab3d::LabRenderSettings settings;
    settings.drawStage = false;
    lab3d::RenderOptions options;
    options.translate = [](const QString& key) { return l10n::Tr::tr(key); };
    renderer.render(image, size, scene, camera, brightness, settings, options);
    return image;
}

void LabCoverArtNotifier::setImage(QImage image) {
    m_image = std::move(image);
    Q_EMIT changed();
}

LabCoverArtCache::LabCoverArtCache(Render render, Schedule schedule)
    : m_render(std::move(render))
    , m_schedule(std::move(schedule)) {}

LabCoverArtCache::~LabCoverArtCache() = default;

// Sizes are rounded to whole units: 343 × 192.94 and 343 × 193.2 share one entry, and with it the
// picture of whichever came first.
QString LabCoverArtCache::keyOf(const QString& slug, lab3d::Brightness brightness,
                                const QSizeF& size) {
    return QStringLiteral("%1|%2|%3x%4")
        .arg(slug, QLatin1String(labBrightnessName(brightness)))
        .arg(std::lround(size.width()))
        .arg(std::lround(size.height()));
}

std::shared_ptr<LabCoverArtNotifier> LabCoverArtCache::request(const QString& slug,
                                                               lab3d::Brightness brightness,
                                                               const QSizeF& size,
                                                               qreal pixelRatio) {
    if (m_disposed)
        return std::make_shared<LabCoverArtNotifier>();
    const QString key = keyOf(slug, brightness, size);
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.key == key; });
    if (it != m_entries.end()) {
        // Moved out before the erase, which closes the gap, then put back at the newest end. The
        // pixel ratio of this request is not looked at.
        Entry entry = std::move(*it);
        m_entries.erase(it);
        m_entries.push_back(std::move(entry));
        return m_entries.back().notifier;
    }
    auto notifier = std::make_shared<LabCoverArtNotifier>();
    m_entries.push_back({key, notifier});
    // Evicted entries leave the cache; views that still show one keep it.
    while (int(m_entries.size()) > capacity)
        m_entries.erase(m_entries.begin());
    // An entry that fails this test stays in the cache with an empty notifier.
    if (experiments::ExperimentRegistry::supports(slug) && size.width() >= 1 &&
        size.height() >= 1 && m_schedule) {
        // The weak pointer lets a waiting task outlast the cache and then do nothing. It needs a
        // cache owned by a shared_ptr; otherwise it is empty from the start and no task draws.
        m_schedule([weak = weak_from_this(), key, notifier, slug, size, brightness, pixelRatio] {
            if (const auto self = weak.lock())
                self->run(key, notifier, slug, size, brightness, pixelRatio);
        });
    }
    return notifier;
}

const LabCoverArtCache::Entry* LabCoverArtCache::find(const QString& key) const {
    for (const auto& e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

void LabCoverArtCache::run(const QString& key, const std::shared_ptr<LabCoverArtNotifier>& notifier,
                           const QString& slug, const QSizeF& size, lab3d::Brightness brightness,
                           qreal pixelRatio) {
    // The notifier is compared too: after an eviction the same key may belong to a newer entry
    // with its own task.
    const auto current = [&] {
        const Entry* entry = find(key);
        return !m_disposed && entry && entry->notifier == notifier;
    };
    if (!current())
        return;
    try {
        auto image = m_render(slug, size, pixelRatio, brightness);
        if (image && current())
            notifier->setImage(std::move(*image));
    } catch (const std::exception& e) {
        // A failure leaves the notifier empty and the entry in place, so later requests don't try
        // again while it is cached.
        qDebug().noquote() << QStringLiteral("[lab] cover art of %1 failed: %2")
                                  .arg(slug, QString::fromUtf8(e.what()));
    }
}

void LabCoverArtCache::dispose() {
    if (m_disposed)
        return;
    // Waiting tasks see the flag and stop; views keep the notifiers they hold.
    m_disposed = true;
    m_entries.clear();
}

QStringList LabCoverArtCache::keys() const {
    QStringList out;
    for (const auto& e : m_entries)
        out << e.key;
    return out;
}

const state::Provider<bool> labThumbnailsEnabledProvider([](state::Ref&) { return true; });

const state::Provider<std::shared_ptr<LabCoverArtCache>>
    labCoverArtCacheProvider([](state::Ref& ref) {
        core::PostFrameScheduler* frames = ref.read(providers::postFrameSchedulerProvider);
        auto cache = std::make_shared<LabCoverArtCache>(
            &renderLabCoverArt, [frames](std::function<void()> task) {
                // Without a scheduler the task is dropped and the covers stay empty.
                if (frames)
                    frames->addPostFrameCallback(std::move(task));
            });
        ref.onDispose([cache] { cache->dispose(); });
        return cache;
    });

} // namespace orva::features::lab
