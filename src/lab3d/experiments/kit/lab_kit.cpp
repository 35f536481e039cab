/*
 * Builds the floor, its grid and soft shadows, and recolours the first two when the theme changes.
 * floor() stores a FloorTheme in the node's tag, and applyBrightness() later finds the node by its
 * id and reads that tag to reach the grid and learn which colours it may touch. The id and the tag
 * type therefore have to stay in step between the two methods.
 */
#include "lab3d/experiments/kit/lab_kit.h"

#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"

namespace orva::experiments {

using namespace lab3d;

namespace {

// Common starting point for the floor and the blob shadow, which then overrides the opacity and
// shading.
constexpr LabMaterial floorMaterial(quint32 color) {
    return LabMaterial{.color = color,
                       .opacity = 1,
                       .doubleSided = false,
                       .shading = Shading::flat,
                       .rimStrength = 0.12,
                       .specular = 0,
                       .shininess = 24,
                       .fresnel = 0};
}

} // namespace

SceneNodePtr LabKit::floor(Scene3D& scene, FloorOptions options) {
    const double cx = options.centerXZ.x();
    const double cz = options.centerXZ.y();
    auto node = SceneNode::create({.id = QStringLiteral("floor"),
                                   .mesh = MeshBuilder::plane(8, 8, options.width, options.depth),
                                   .material = floorMaterial(options.color.value_or(floorLight)),
                                   .layer = RenderLayer::background,
                                   .depthBias = 1000});
    node->setPosition(cx, 0, cz);

    std::vector<float> grid =
        MeshBuilder::gridSegments(options.width, options.depth, options.gridStep);
    // Positions are packed as x, y, z, so k is a point's x and k + 2 its z. The lines are not
    // children of the floor node and do not get its position, so the offset is added to the points
    // themselves.
    for (std::size_t k = 0; k + 2 < grid.size(); k += 3) {
        grid[k] = static_cast<float>(grid[k] + cx);
        grid[k + 2] = static_cast<float>(grid[k + 2] + cz);
    }
    auto lines = std::make_shared<Lines3D>(Lines3D{.positions = std::move(grid),
                                                   .color = options.gridColor.value_or(gridLight),
                                                   .width = 1,
                                                   .layer = RenderLayer::background});

    // The tag shares ownership of the same lines the scene draws, so a colour written through it
    // shows in the scene. An explicitly chosen colour switches off theme following for that part
    // alone.
    node->tag = FloorTheme{.grid = lines,
                           .floorFollowsTheme = !options.color.has_value(),
                           .gridFollowsTheme = !options.gridColor.has_value()};
    scene.root->children.append(node);
    scene.lines.append(lines);
    return node;
}

SceneNodePtr LabKit::blobShadow(SceneNode& parent, double scaleX, double scaleZ, double x,
                                double z) {
    LabMaterial material = floorMaterial(0xFF000000);
    material.opacity = 0.16;
    material.shading = Shading::smooth;
    material.unlit = true;
    auto node = SceneNode::create(
        {.mesh = MeshBuilder::disc(24, 1), .material = material, .layer = RenderLayer::background});
    // The disc has radius 1, so the scales become its semi-axes. The 0.003 lift keeps it from
    // lying in the same plane as a floor at height 0, where the two surfaces would compete in the
    // depth test.
    node->setTRS({.position = {x, 0.003, z}, .scale = {scaleX, 1, scaleZ}});
    parent.children.append(node);
    return node;
}

void LabKit::applyBrightness(Scene3D& scene, Brightness brightness) {
    const SceneNodePtr node = scene.maybeNode(QStringLiteral("floor"));
    // The pointer form of any_cast gives null for a tag of another type, so a scene without this
    // floor is left unchanged.
    const FloorTheme* theme = node ? std::any_cast<FloorTheme>(&node->tag) : nullptr;
    if (!theme) {
        return;
    }
    const bool dark = brightness == Brightness::dark;
    if (theme->floorFollowsTheme && node->material) {
        node->material = node->material->copyWith({.color = dark ? floorDark : floorLight});
    }
    if (theme->gridFollowsTheme && theme->grid) {
        theme->grid->color = dark ? gridDark : gridLight;
    }
}

} // namespace orva::experiments
