#pragma once
// The bench every experiment but the orbit stands on: the floor with its grid, soft contact
// shadows, and the floor's recolouring for the light and dark themes.

#include "lab3d/engine/render_settings.h"
#include "lab3d/engine/scene_node.h"

#include <QPointF>

#include <memory>
#include <optional>

namespace orva::lab3d {
class Scene3D;
struct Lines3D;
} // namespace orva::lab3d

namespace orva::experiments {

// Kept in the floor node's tag so that a theme change can find the grid and knows which
// colours the experiment left to the theme.
struct FloorTheme {
    std::shared_ptr<lab3d::Lines3D> grid;
    bool floorFollowsTheme = true;
    bool gridFollowsTheme = true;
};

struct FloorOptions {
    QPointF centerXZ{}; // x, then z
    std::optional<quint32> color{};
    double depth = 6;
    std::optional<quint32> gridColor{};
    double gridStep = 0.5;
    double width = 8;
};

class LabKit {
public:
    LabKit() = delete;

    static constexpr quint32 floorLight = 0xFFE7ECF3;
    static constexpr quint32 floorDark = 0xFF13213A;
    static constexpr quint32 gridLight = 0x80B9C6D8;
    static constexpr quint32 gridDark = 0xFF22324D;

    // Appends the node "floor" to the scene root and its grid to the scene's lines.
    static lab3d::SceneNodePtr floor(lab3d::Scene3D& scene, FloorOptions options = {});
    // An ellipse of semi-axes scaleX and scaleZ just above the floor, appended to the parent.
    static lab3d::SceneNodePtr blobShadow(lab3d::SceneNode& parent, double scaleX, double scaleZ,
                                          double x, double z);
    // Recolours the floor and grid colours that the experiment left to the theme.
    static void applyBrightness(lab3d::Scene3D& scene, lab3d::Brightness brightness);
};

} // namespace orva::experiments
