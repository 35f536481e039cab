/*
 * Checks how a kit part keeps its labels and lines in step with its node, and how the kit builds
 * and recolours the bench. A part stores its overlays twice: as coordinates in its own frame, and
 * as shared objects that a scene can hold. Placing or attaching the part recomputes the shared
 * objects from the local coordinates and the root's transform. The bench tests cover the floor
 * with its grid, the change of brightness and the blob shadow, with positions worked out by hand.
 */
#include "kit_test_support.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_part.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/lab3d_test_support.h"

#include <gtest/gtest.h>

using namespace orva::lab3d;
using namespace orva::experiments;
using orva::experiments::test::segmentPoint;
using orva::lab3d::test::nearVec;

namespace {

// A part with one label and one line segment in its own frame.
KitPart markedPart() {
    KitPart part(SceneNode::create({.id = QStringLiteral("part")}));
    // The anchor and the line's end lie off the Y axis, so a yaw moves them and a missing rotation
    // shows.
    part.addLabel({0.2, 1, 0}, QStringLiteral("A"), 9);
    part.addLines({0, 0, 0, 1, 0, 0}, 0xFF112233, 2);
    return part;
}

// Counts the calls and then hands on to the base, so the overlays are still updated. An override
// that left out the base call would leave them where they were.
struct CountingPart : KitPart {
    using KitPart::KitPart;
    int syncs = 0;
    void syncOverlays() override {
        ++syncs;
        KitPart::syncOverlays();
    }
};

} // namespace

TEST(KitPart, PlaceMovesOverlaysIntoTheWorld) {
    KitPart part = markedPart();
    // A yaw of 90° takes (x, y, z) to (z, y, -x), and the shift follows the rotation. The anchor
    // (0.2, 1, 0) becomes (0, 1, -0.2) and then (1, 1, -0.2); the line's end (1, 0, 0) becomes (1,
    // 0, -1).
    part.place(1, 0, 0, {.yawDeg = 90});

    EXPECT_TRUE(nearVec(part.labels[0]->anchor, {1, 1, -0.2}));
    EXPECT_TRUE(nearVec(segmentPoint(*part.lines[0], 0, 0), {1, 0, 0}, 1e-6));
    EXPECT_TRUE(nearVec(segmentPoint(*part.lines[0], 0, 1), {1, 0, -1}, 1e-6));
    // The part's own copies stay in its frame.
    EXPECT_TRUE(nearVec(part.localAnchors[0], {0.2, 1, 0}));
    // Each sync starts from these unchanged copies. Were they overwritten with world positions, a
    // second place would add its transform to the first.
    EXPECT_EQ(part.localLines[0], (std::vector<float>{0, 0, 0, 1, 0, 0}));
}

TEST(KitPart, AttachSharesOverlaysThatFollowALaterPlace) {
    Scene3D scene;
    KitPart part = markedPart();
    part.attach(scene);

    ASSERT_EQ(scene.root->children.size(), 1);
    EXPECT_EQ(scene.root->children[0], part.root);
    ASSERT_EQ(scene.labels.size(), 1);
    ASSERT_EQ(scene.lines.size(), 1);
    // The scene holds the same objects as the part, not copies. A sync therefore has to change
    // them in place; replacing the pointers in the part would leave the scene drawing the old
    // ones.
    EXPECT_EQ(scene.labels[0], part.labels[0]);
    EXPECT_EQ(scene.lines[0], part.lines[0]);

    part.place(2, 0.5, -1);
    EXPECT_TRUE(nearVec(scene.labels[0]->anchor, {2.2, 1.5, -1}));
    EXPECT_TRUE(nearVec(segmentPoint(*scene.lines[0], 0, 1), {3, 0.5, -1}, 1e-6));

    // Moving the root by hand takes effect on the next sync.
    part.root->setPosition(0, 0, 0);
    // Setting the root's position does not run a sync by itself. Back at the origin the anchor
    // equals its local value again, with nothing left of the earlier (2, 0.5, -1).
    part.syncOverlays();
    EXPECT_TRUE(nearVec(scene.labels[0]->anchor, {0.2, 1, 0}));
}

TEST(KitPart, AddedOverlaysCarryTheirSettings) {
    KitPart part(SceneNode::create());
    const auto plain = part.addLabel({0, 0, 0}, QStringLiteral("x"), 9);
    const auto lcd = part.addLabel({0, 0, 0}, QStringLiteral("y"), 20,
                                   {.color = 0xFF21B997, .style = LabelStyle::lcd});
    EXPECT_EQ(plain->style, LabelStyle::plain);
    // Without a colour of its own the label's field stays empty, which differs from any set
    // colour, black included.
    EXPECT_FALSE(plain->color.has_value());
    EXPECT_EQ(plain->fontSize, 9);
    EXPECT_EQ(plain->direction, Qt::LeftToRight);
    EXPECT_TRUE(plain->visible);
    EXPECT_FALSE(plain->occludable);
    EXPECT_EQ(plain->offset, QPointF());
    EXPECT_EQ(lcd->style, LabelStyle::lcd);
    EXPECT_EQ(lcd->color, 0xFF21B997);

    const auto lines = part.addLines({0, 0, 0, 0, 1, 0}, 0xB3FFFFFF);
    EXPECT_EQ(lines->width, 1);
    EXPECT_EQ(lines->layer, RenderLayer::world);
    EXPECT_EQ(lines->color, 0xB3FFFFFF);
    EXPECT_EQ(part.labels.size(), 2);
    // Labels and local anchors grow together, so the same index refers to the same label in both
    // lists.
    EXPECT_EQ(part.localAnchors.size(), 2);
    EXPECT_EQ(part.lines.size(), 1);
}

TEST(KitPart, SubclassSyncRunsOnPlaceAndAttach) {
    Scene3D scene;
    CountingPart part(SceneNode::create());
    part.attach(scene);
    part.place(0, 0, 0);
    // One call comes from attach and one from place, both through the virtual function, so a
    // subclass can keep further state in step there.
    EXPECT_EQ(part.syncs, 2);
}

TEST(LabKit, FloorIsABackgroundPlaneWithItsGrid) {
    Scene3D scene;
    const SceneNodePtr floor =
        LabKit::floor(scene, {.centerXZ = {3.5, -1}, .depth = 4, .gridStep = 1, .width = 10});
    ASSERT_EQ(scene.root->children.size(), 1);
    EXPECT_EQ(scene.root->children[0], floor);
    EXPECT_EQ(floor->id, QStringLiteral("floor"));
    EXPECT_EQ(floor->layer, RenderLayer::background);
    EXPECT_EQ(floor->depthBias, 1000);
    EXPECT_TRUE(nearVec(floor->local.translationPart(), {3.5, 0, -1}));
    EXPECT_EQ(floor->mesh->vertexCount(), 81);
    const Aabb box = floor->mesh->bounds();
    EXPECT_TRUE(nearVec(box.size(), {10, 0, 4}, 1e-6));

    ASSERT_TRUE(floor->material);
    const LabMaterial& m = *floor->material;
    // A new floor starts in the light colours, before any call of applyBrightness.
    EXPECT_EQ(m.color, LabKit::floorLight);
    EXPECT_EQ(m.shading, Shading::flat);
    EXPECT_FALSE(m.doubleSided);
    EXPECT_FALSE(m.unlit);
    EXPECT_FALSE(m.edges.has_value());
    EXPECT_EQ(m.specular, 0);
    EXPECT_EQ(m.rimStrength, 0.12);

    ASSERT_EQ(scene.lines.size(), 1);
    const Lines3D& grid = *scene.lines[0];
    EXPECT_EQ(grid.color, LabKit::gridLight);
    EXPECT_EQ(grid.layer, RenderLayer::background);
    // A width of 10 with step 1 needs 11 lines along Z and a depth of 4 needs 5 along X, counting
    // both edges. Each line has two points of three coordinates, so there are 16 × 6 = 96 values.
    EXPECT_EQ(grid.positions.size(), (11 + 5) * 6u);
    // The first line runs along Z at the floor's −X edge, shifted with the floor.
    EXPECT_TRUE(nearVec(segmentPoint(grid, 0, 0), {-1.5, 0.002, -3}, 1e-6));
    // With the centre at (3.5, -1), X starts at 3.5 - 5 = -1.5 and Z runs from -1 - 2 = -3 to -1 +
    // 2 = 1.
    EXPECT_TRUE(nearVec(segmentPoint(grid, 0, 1), {-1.5, 0.002, 1}, 1e-6));
}

// A colour given to the floor is kept in both brightnesses, while one left empty follows the
// theme. Floor and grid are decided separately, so the last two rows fix one and let the other
// change.
TEST(LabKit, BrightnessRecoloursOnlyWhatFollowsTheTheme) {
    struct Case {
        std::optional<quint32> color;
        std::optional<quint32> gridColor;
        quint32 darkFloor, darkGrid, lightFloor, lightGrid;
    };
    const Case cases[] = {
        {{}, {}, LabKit::floorDark, LabKit::gridDark, LabKit::floorLight, LabKit::gridLight},
        {0xFF101A2E, 0xFF22324D, 0xFF101A2E, 0xFF22324D, 0xFF101A2E, 0xFF22324D},
        {0xFF101A2E, {}, 0xFF101A2E, LabKit::gridDark, 0xFF101A2E, LabKit::gridLight},
        {{}, 0xFF00FF00, LabKit::floorDark, 0xFF00FF00, LabKit::floorLight, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        const SceneNodePtr floor =
            LabKit::floor(scene, {.color = c.color, .gridColor = c.gridColor});
        LabKit::applyBrightness(scene, Brightness::dark);
        EXPECT_EQ(floor->material->color, c.darkFloor);
        EXPECT_EQ(scene.lines[0]->color, c.darkGrid);
        EXPECT_EQ(floor->material->shading, Shading::flat); // a recolour, not a new look
        // Going back to light after dark shows that the first recolouring did not turn the theme
        // colours into fixed ones.
        LabKit::applyBrightness(scene, Brightness::light);
        EXPECT_EQ(floor->material->color, c.lightFloor);
        EXPECT_EQ(scene.lines[0]->color, c.lightGrid);
    }
}

TEST(LabKit, BrightnessLeavesAScenesWithoutAKitFloorAlone) {
    Scene3D scene;
    const LabMaterial look{.color = 0xFF123456};
    // A node named "floor" that the kit did not build.
    auto own =
        scene.root->add(SceneNode::create({.id = QStringLiteral("floor"), .material = look}));
    LabKit::applyBrightness(scene, Brightness::dark);
    // The id alone does not make a node the kit's floor, so an experiment may use the same name
    // without having its material changed.
    EXPECT_EQ(own->material, look);

    Scene3D empty;
    // A scene without a floor is accepted, and none is added to it.
    LabKit::applyBrightness(empty, Brightness::dark);
    EXPECT_TRUE(empty.root->children.isEmpty());
}

TEST(LabKit, BlobShadowIsAFaintEllipseJustAboveTheFloor) {
    auto parent = SceneNode::create();
    const SceneNodePtr shadow = LabKit::blobShadow(*parent, 0.5, 0.25, 1, -2);
    ASSERT_EQ(parent->children.size(), 1);
    EXPECT_EQ(parent->children[0], shadow);
    EXPECT_FALSE(shadow->id.has_value());
    EXPECT_EQ(shadow->layer, RenderLayer::background);
    EXPECT_EQ(shadow->mesh->vertexCount(), 26);
    // The shadow's transform scales X and Z by the two radii and then shifts: 1 + 0.5 × 1 = 1.5 in
    // X and, below, -2 + 0.25 × 1 = -1.75 in Z. Its height of 0.003 lies just above the grid lines
    // at 0.002.
    EXPECT_TRUE(nearVec(shadow->local.transformPoint({1, 0, 0}), {1.5, 0.003, -2}));
    EXPECT_TRUE(nearVec(shadow->local.transformPoint({0, 0, 1}), {1, 0.003, -1.75}));
    ASSERT_TRUE(shadow->material);
    EXPECT_EQ(shadow->material->color, 0xFF000000);
    EXPECT_EQ(shadow->material->opacity, 0.16);
    EXPECT_TRUE(shadow->material->unlit);
    EXPECT_EQ(shadow->material->shading, Shading::smooth);
}
