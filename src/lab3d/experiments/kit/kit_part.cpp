/*
 * Keeps a part's overlays in step with its node tree. Each label or line set is stored twice: the
 * local coordinates stay as given, while the shared overlay object holds the world coordinates
 * derived from them. Placing or attaching the part recomputes the latter from the root's matrix;
 * code that moves the root directly has to call syncOverlays itself.
 */
#include "lab3d/experiments/kit/kit_part.h"

#include "lab3d/engine/scene.h"

#include <algorithm>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

KitPart::KitPart(SceneNodePtr root)
    : root(std::move(root)) {}

KitPart::~KitPart() = default;

std::shared_ptr<Label3D> KitPart::addLabel(const Vec3& localPos, const QString& text,
                                           double fontSize, KitLabelOptions options) {
    auto label = std::make_shared<Label3D>(Label3D{.anchor = localPos,
                                                   .text = text,
                                                   .style = options.style,
                                                   .offset = {},
                                                   .direction = Qt::LeftToRight,
                                                   .visible = true,
                                                   .occludable = false,
                                                   .fontSize = fontSize,
                                                   .color = options.color});
    // Anchor and label are appended together because syncOverlays pairs them by index. Until the
    // next sync the label's own anchor still holds local coordinates.
    localAnchors.append(localPos);
    labels.append(label);
    return label;
}

std::shared_ptr<Lines3D> KitPart::addLines(const std::vector<float>& localPairs, quint32 color,
                                           double width) {
    auto set = std::make_shared<Lines3D>(Lines3D{
        .positions = localPairs, .color = color, .width = width, .layer = RenderLayer::world});
    localLines.append(localPairs);
    lines.append(set);
    return set;
}

void KitPart::place(double x, double y, double z, KitPlaceOptions options) {
    root->setTRS({.position = {x, y, z}, .yaw = options.yawDeg * std::numbers::pi / 180});
    syncOverlays();
}

void KitPart::attach(Scene3D& scene) {
    // The scene receives the overlays present at this moment, so labels and lines are added before
    // attaching. A second call would append everything again.
    scene.root->children.append(root);
    scene.lines.append(lines);
    scene.labels.append(labels);
    syncOverlays();
}

void KitPart::syncOverlays() {
    const Mat4& m = root->local;
    const qsizetype lineCount = std::min(lines.size(), localLines.size());
    for (qsizetype i = 0; i < lineCount; ++i) {
        // World points are always computed from the untouched local copy; transforming the
        // previous result would add up the moves.
        const std::vector<float>& local = localLines[i];
        std::vector<float>& world = lines[i]->positions;
        world.resize(local.size());
        // Steps point by point through x, y, z triples; the bound skips an incomplete triple at
        // the end.
        for (std::size_t k = 0; k + 2 < local.size(); k += 3) {
            const Vec3 p = m.transformPoint({local[k], local[k + 1], local[k + 2]});
            world[k] = static_cast<float>(p.x);
            world[k + 1] = static_cast<float>(p.y);
            world[k + 2] = static_cast<float>(p.z);
        }
    }
    const qsizetype labelCount = std::min(labels.size(), localAnchors.size());
    for (qsizetype i = 0; i < labelCount; ++i) {
        labels[i]->anchor = m.transformPoint(localAnchors[i]);
    }
}

} // namespace orva::experiments
