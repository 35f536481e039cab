/*
 * Checks the data side of the scene graph without drawing anything: copying materials with
 * overrides, the studio lights, clearing, searching and counting a scene, and composing node
 * transforms. The scene tests build small trees through add, which returns the child it was given,
 * and then query them from the root down. Each test makes its own scene or node, so none relies on
 * another having run.
 */
#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/light.h"
#include "lab3d/engine/material.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

using orva::lab3d::test::pi;

constexpr LabMaterial glass{.color = 0x29DDEEFF,
                            .opacity = 0.16,
                            .doubleSided = true,
                            .edges = EdgeStyle{0x8CFFFFFF, 1.2, 35},
                            .rimStrength = 0.35,
                            .specular = 0.6,
                            .shininess = 48,
                            .fresnel = 0.6};

// A node made without a mesh serves as a plain group: it can hold children and adds nothing to the
// triangle count.
SceneNodePtr node(const QString& id, MeshPtr mesh = nullptr) {
    return SceneNode::create({.id = id, .mesh = std::move(mesh)});
}

} // namespace

TEST(Materials, CopyWithReplacesOnlyTheGivenFields) {
    const LabMaterial faded = glass.copyWith({.opacity = 0.5});
    EXPECT_EQ(faded.opacity, 0.5);
    EXPECT_EQ(faded.edges, glass.edges);
    EXPECT_TRUE(faded.doubleSided);
    EXPECT_EQ(faded.fresnel, 0.6);
    EXPECT_EQ(faded.color, glass.color);

    const LabMaterial lamp{.color = 0xFFFDE68A, .specular = 0};
    const LabMaterial glowing = lamp.copyWith({.emissive = 0xFFFF0000, .emissiveStrength = 0.8});
    EXPECT_EQ(glowing.color, lamp.color);
    EXPECT_EQ(glowing.emissive, 0xFFFF0000u);
    EXPECT_EQ(glowing.emissiveStrength, 0.8);
    // An empty set of overrides must mean "keep", not "reset": the emissive strength of 0.8 has to
    // survive this copy.
    EXPECT_EQ(glowing.copyWith({}), glowing);
    EXPECT_EQ(LabMaterial{}.shading, Shading::smooth);
    EXPECT_EQ(LabMaterial{}.rimStrength, 0.12);
}

TEST(Lights, StudioRig) {
    const LightRig rig = LightRig::studio();
    EXPECT_EQ(rig.key.direction, (Vec3{-0.35, 0.65, 0.68}));
    EXPECT_EQ(rig.key.intensity, 0.65);
    // Directions are stored as written, not scaled to unit length: here the squared length is 0.36
    // + 0.04 + 0.16 = 0.56.
    EXPECT_EQ(rig.fill.direction, (Vec3{0.6, 0.2, 0.4}));
    EXPECT_EQ(rig.fill.intensity, 0.12);
    EXPECT_EQ(rig.ambient.intensity, 0.35);
    EXPECT_EQ(rig.key.color, 0xFFFFFFFFu);
    EXPECT_EQ(rig.key.space, LightSpace::view);
}

TEST(Scene3D, NewSceneAndClear) {
    Scene3D scene;
    EXPECT_EQ(scene.root->id, QStringLiteral("root"));
    EXPECT_TRUE(scene.root->children.isEmpty());
    EXPECT_EQ(scene.stage, StageStyle::studio);
    EXPECT_EQ(scene.lights, LightRig::studio());
    EXPECT_EQ(scene.triangleCount(), 0);
    EXPECT_TRUE(scene.polylines.isEmpty() && scene.lines.isEmpty() && scene.particles.isEmpty() &&
                scene.labels.isEmpty() && scene.occluders.isEmpty());

    Scene3D space({.lights = LightRig{}, .stage = StageStyle::space});
    EXPECT_EQ(space.stage, StageStyle::space);
    // An intensity of 1, against the studio key's 0.65, shows that the given rig was not replaced
    // by the default one.
    EXPECT_EQ(space.lights.key.intensity, 1);

    scene.stage = StageStyle::dark;
    scene.root->setPosition(1, 2, 3);
    scene.root->add(node("box", MeshBuilder::box(1, 1, 1)));
    scene.polylines.append(std::make_shared<Polyline3D>());
    scene.lines.append(std::make_shared<Lines3D>());
    scene.particles.append(std::make_shared<Particles3D>(4, 0xFFFFFFFF));
    scene.labels.append(std::make_shared<Label3D>());
    scene.occluders.append(std::make_shared<SphereOccluder>());
    // Held across clear() to prove that the root node itself is kept, so pointers to it still
    // refer to the scene's root afterwards.
    const SceneNodePtr root = scene.root;
    scene.clear();
    EXPECT_EQ(scene.root, root);
    EXPECT_TRUE(scene.root->children.isEmpty());
    EXPECT_TRUE(scene.polylines.isEmpty() && scene.lines.isEmpty() && scene.particles.isEmpty() &&
                scene.labels.isEmpty() && scene.occluders.isEmpty());
    // Clearing drops content, not settings: the stage and the root's own transform stay as they
    // were set above.
    EXPECT_EQ(scene.stage, StageStyle::dark);
    EXPECT_EQ(scene.root->local.translationPart(), (Vec3{1, 2, 3}));
}

TEST(Scene3D, MaybeNodeSearchesInPreOrder) {
    Scene3D scene;
    auto first = scene.root->add(node("a"));
    auto inner = first->add(node("b"));
    auto deep = inner->add(node("dup"));
    // This one sits directly below the root and the other "dup" three levels down, so a
    // breadth-first search would wrongly return this node.
    auto later = scene.root->add(node("dup"));
    inner->visible = false; // hidden nodes are searched too
    EXPECT_EQ(scene.maybeNode("root"), scene.root);
    EXPECT_EQ(scene.maybeNode("dup"), deep); // an earlier sibling's whole subtree comes first
    EXPECT_EQ(scene.maybeNode("b"), inner);
    EXPECT_EQ(scene.maybeNode("floor"), nullptr);
    EXPECT_EQ(scene.maybeNode(""), nullptr); // an empty id is not "no id"
    auto parentDup = scene.root->add(node("p"));
    EXPECT_EQ(scene.maybeNode("p"), parentDup);
    (void)later;
}

TEST(Scene3D, TriangleCountSkipsHiddenSubtrees) {
    Scene3D scene;
    const auto box = MeshBuilder::box(1, 1, 1); // 12 triangles
    auto shown = scene.root->add(SceneNode::create({.mesh = box, .material = LabMaterial{}}));
    auto bare = scene.root->add(SceneNode::create({.mesh = box})); // counted without material
    auto hidden = scene.root->add(SceneNode::create({.mesh = box, .visible = false}));
    // The child is not hidden itself; it goes uncounted because the walk stops at its hidden
    // parent.
    hidden->add(SceneNode::create({.mesh = box}));
    // The cone hangs below a node without a mesh, so the walk must pass through that node to find
    // its 24 triangles.
    shown->add(node("group"))->add(SceneNode::create({.mesh = MeshBuilder::cone(1, 1)}));
    EXPECT_EQ(scene.triangleCount(), 12 + 12 + 24);
    bare->visible = false;
    EXPECT_EQ(scene.triangleCount(), 12 + 24);
    shown->alpha = 0; // alpha is the renderer's business, not the count's
    EXPECT_EQ(scene.triangleCount(), 12 + 24);
}

TEST(SceneNode, SetTrsComposesScaleRollPitchYawThenMoves) {
    SceneNode n;
    const struct {
        Trs trs;
        Vec3 in, out;
    } cases[] = {
        {{.yaw = pi / 2}, {1, 0, 0}, {0, 0, -1}},
        {{.pitch = pi / 2}, {0, 1, 0}, {0, 0, 1}},
        {{.roll = pi / 2}, {1, 0, 0}, {0, 1, 0}},
        {{.position = {1, 2, 3}, .scale = {2, 2, 2}}, {1, 0, 0}, {3, 2, 3}},
        // Roll first, then pitch, then yaw: x → y (roll) → z (pitch) → x (yaw).
        {{.yaw = pi / 2, .pitch = pi / 2, .roll = pi / 2}, {1, 0, 0}, {1, 0, 0}},
        {{.scale = {2, 3, 4}}, {1, 1, 1}, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        // One node serves all the cases, so setTRS must overwrite the whole matrix; anything left
        // from the previous case would show.
        n.setTRS(c.trs);
        EXPECT_TRUE(nearVec(n.local.transformPoint(c.in), c.out, 1e-12))
            << c.out.x << " " << c.out.y << " " << c.out.z;
        // The rightmost factor acts first. In the case with scale and position, (1, 0, 0) grows to
        // (2, 0, 0) and then moves to (3, 2, 3); moving first would give (4, 4, 6).
        const Mat4 expected = Mat4::translation(c.trs.position) * Mat4::rotationY(c.trs.yaw) *
                              Mat4::rotationX(c.trs.pitch) * Mat4::rotationZ(c.trs.roll) *
                              Mat4::scale(c.trs.scale);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(n.local.m[i], expected.m[i], 1e-15);
        }
    }
    n.setTRS({.position = {1, 2, 3}, .scale = {2, 2, 2}});
    // Replaces the translation alone: the scale of 2 remains, so (1, 0, 0) lands on (2, 0, 0).
    n.setPosition(0, 0, 0);
    EXPECT_TRUE(nearVec(n.local.transformPoint({1, 0, 0}), {2, 0, 0}));
    n.setTRS();
    EXPECT_EQ(n.local, Mat4::identity());
}

TEST(SceneNode, AddHandsBackTheChildWithItsOwnType) {
    SceneNode parent;
    // The declared type is part of the test: if add returned a base node pointer, this line would
    // not compile.
    std::shared_ptr<ArrowNode> arrow = parent.add(ArrowNode::create(glass));
    // Fatal on failure, because first() on an empty list is not allowed.
    ASSERT_EQ(parent.children.size(), 1);
    EXPECT_EQ(parent.children.first(), arrow);
    EXPECT_EQ(arrow->children.size(), 2);
}
