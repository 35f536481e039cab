#pragma once
// A piece of apparatus: a node tree plus screen-space overlays (scale lines, labels) kept in
// the part's own frame and re-projected into the world whenever the part moves.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orva::lab3d {
class Scene3D;
}

namespace orva::experiments {

struct KitLabelOptions {
    std::optional<quint32> color{}; // none: the renderer's colour for the style
    lab3d::LabelStyle style = lab3d::LabelStyle::plain;
};

struct KitPlaceOptions {
    double yawDeg = 0;
};

class KitPart {
public:
    explicit KitPart(lab3d::SceneNodePtr root);
    virtual ~KitPart();
    // Parts hand out shared nodes and overlays; a copy would be a second owner of the same
    // overlays, and a copy into a base would lose the subclass's own syncing.
    KitPart(const KitPart&) = delete;
    KitPart& operator=(const KitPart&) = delete;
    KitPart(KitPart&&) = default;
    KitPart& operator=(KitPart&&) = default;

    lab3d::SceneNodePtr root;
    QList<std::shared_ptr<lab3d::Lines3D>> lines;
    QList<std::shared_ptr<lab3d::Label3D>> labels;
    QList<std::vector<float>> localLines; // per entry of `lines`, in the part's frame
    QList<lab3d::Vec3> localAnchors;      // per entry of `labels`, in the part's frame

    // The label is not in any scene until `attach`.
    std::shared_ptr<lab3d::Label3D> addLabel(const lab3d::Vec3& localPos, const QString& text,
                                             double fontSize, KitLabelOptions options = {});
    // Segments as consecutive point pairs (x, y, z, x, y, z, …) in the part's frame.
    std::shared_ptr<lab3d::Lines3D> addLines(const std::vector<float>& localPairs, quint32 color,
                                             double width = 1);

    void place(double x, double y, double z, KitPlaceOptions options = {});
    virtual void attach(lab3d::Scene3D& scene);
    // The root's local matrix stands for its world matrix: parts hang directly under the
    // scene root.
    virtual void syncOverlays();
};

} // namespace orva::experiments
