// Lab engine: building each mesh at high quality, rewriting a spring coil, and the per-frame
// transform of a whole 20,000-triangle scene into view space (world matrices down the tree,
// every vertex position and normal), the work the renderer repeats every frame.
#include "lab3d/engine/helix_mesh.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace orva::lab3d;

namespace {

// Times mesh builders one by one, the in-place rewrite of a coil, and the vertex work of one frame
// over a whole scene. Most builders run through buildLoop, which keeps the last mesh and reports
// its size next to the time. The scene benchmarks both fill a Scene3D with buildScene before
// timing; one then turns a camera a little per frame and sends the nodes through ViewTransform,
// the other only counts triangles. Registration stands at the end, after all the functions.
constexpr auto high = MeshQuality::high;

// Three indices make one triangle. The mesh must not be null.
void reportMesh(benchmark::State& state, const MeshPtr& mesh) {
    state.counters["vertices"] = mesh->vertexCount();
    state.counters["triangles"] = static_cast<double>(mesh->indices.size() / 3);
}

// Shared timing loop: build is called once per iteration and must return something that converts
// to MeshPtr.
template <class Build> void buildLoop(benchmark::State& state, Build build) {
    MeshPtr last;
    for (auto _ : state) {
        // Replacing the former mesh happens inside the timed loop, so letting go of it counts
        // towards the build.
        last = build();
        benchmark::DoNotOptimize(last.get());
    }
    // Read after the loop, so the counters cost no measured time; last is set by then because the
    // loop has run at least once.
    reportMesh(state, last);
}

void BM_Box(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::box(1, 2, 3, {.seg = 4}); });
}
void BM_Plane(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::plane(8, 8, 8, 6); });
}
void BM_Disc(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::disc(48, 1); });
}
void BM_Ring(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::ring(high, 0.5, 1); });
}
void BM_UvSphere(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::uvSphere(high, 1); });
}
void BM_Cylinder(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::cylinder(32, 1, 0.5, 0.4); });
}
void BM_Cone(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::cone(0.3, 1); });
}
void BM_Torus(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::torus(16, 48, 1, 0.2); });
}
// The path has 65 points and turns through 6.4 radians, slightly more than a full circle, while
// rising to 1.28. It is made before timing and outlives the lambda that refers to it.
void BM_Tube(benchmark::State& s) {
    QList<Vec3> path;
    for (int i = 0; i <= 64; ++i) {
        path.append({std::cos(i * 0.1), i * 0.02, std::sin(i * 0.1)});
    }
    buildLoop(s, [&path] { return MeshBuilder::tube(path, high, 0.02, 12); });
}
// The outline starts and ends at x = 0, going up the outside and back down the inner wall.
void BM_Lathe(benchmark::State& s) {
    // A flask: round bottom, narrow neck, inner wall.
    const QList<QPointF> profile{{0, 0},       {0.3, 0.02},  {0.45, 0.15}, {0.5, 0.35}, {0.4, 0.6},
                                 {0.12, 0.75}, {0.12, 1.1},  {0.14, 1.12}, {0.1, 1.12}, {0.1, 0.75},
                                 {0.38, 0.6},  {0.47, 0.35}, {0, 0.04}};
    buildLoop(s, [&profile] { return MeshBuilder::lathe(profile, {.seg = 48}); });
}
// 24 points, 15 degrees apart, with radius 1.0 and 0.4 by turns: a star with 12 tips. Its outline
// bends inwards at every second point, so it is not convex.
void BM_Extrude(benchmark::State& s) {
    QList<QPointF> star;
    for (int i = 0; i < 24; ++i) {
        const double r = i % 2 ? 0.4 : 1.0, a = i * 3.14159265358979 / 12;
        star.append({r * std::cos(a), r * std::sin(a)});
    }
    buildLoop(s, [&star] { return MeshBuilder::extrude(star, 0.3); });
}
void BM_Prism(benchmark::State& s) {
    buildLoop(s, [] { return MeshBuilder::prism(60).mesh; });
}
// Same arguments as the coil in BM_HelixSetLength, so a full build can be compared with a rewrite.
void BM_Helix(benchmark::State& s) {
    buildLoop(s, [] { return MeshPtr(MeshBuilder::helix(high, 14, 1, 0.24, 14, 0.025)); });
}
// Has its own loop because the result is not a mesh that reportMesh could measure.
void BM_GridSegments(benchmark::State& s) {
    for (auto _ : s) {
        auto grid = MeshBuilder::gridSegments(8, 6, 0.5);
        benchmark::DoNotOptimize(grid.data());
    }
}

// One spring frame: a new length rewrites the densest coil (1,379 vertices) in place.
void BM_HelixSetLength(benchmark::State& s) {
    const auto coil = MeshBuilder::helix(high, 14, 1, 0.24, 14, 0.025);
    double len = 1;
    for (auto _ : s) {
        // Every frame gets a length different from the one before: it grows by 0.001 until it
        // passes 1.5, then starts again at 0.5.
        len = len > 1.5 ? 0.5 : len + 0.001;
        coil->setLength(len);
        benchmark::DoNotOptimize(coil->positions.data());
    }
    s.counters["vertices"] = coil->vertexCount();
}

// A bench-like scene of about 20,000 triangles in nested groups.
void buildScene(Scene3D& scene) {
    // The meshes are built once and shared by many nodes, while the counts beside them add up per
    // node: a group has 5 × 720 + 1024 + 2 × 128 + 2 × 48 = 4,976 triangles, four groups 19,904,
    // and the floor brings the scene to about 20,000.
    const LabMaterial metal{.color = 0xFFD9DEE5, .rimStrength = 0.2, .specular = 0.7};
    const auto sphere = MeshBuilder::uvSphere(high, 0.1);         // 720
    const auto torus = MeshBuilder::torus(16, 32, 0.3, 0.04);     // 1024
    const auto box = MeshBuilder::box(0.2, 0.2, 0.2, {.seg = 2}); // 48
    const auto rod = MeshBuilder::cylinder(32, 1, 0.03, 0.03);    // 128
    scene.root->add(SceneNode::create({.id = QStringLiteral("floor"),
                                       .mesh = MeshBuilder::plane(8, 8, 8, 6),
                                       .material = metal,
                                       .layer = RenderLayer::background,
                                       .depthBias = 1000}));
    for (int g = 0; g < 4; ++g) {
        auto group = scene.root->add(SceneNode::create());
        // Groups stand at x = -1.5, -0.5, 0.5 and 1.5, each turned 0.3 further than the last.
        group->setTRS({.position = {g - 1.5, 0, 0}, .yaw = g * 0.3});
        for (int i = 0; i < 5; ++i) {
            auto n = group->add(SceneNode::create({.mesh = sphere, .material = metal}));
            // The stretch in y makes the scale uneven, so normals need a matrix of their own and
            // not just the model-view one.
            n->setTRS({.position = {0, 0.3 + i * 0.25, 0}, .scale = {1, 1.2, 1}});
        }
        group->add(SceneNode::create({.mesh = torus, .material = metal}))
            ->setTRS({.position = {0, 1, 0}, .pitch = 0.4});
        for (int i = 0; i < 2; ++i) {
            group->add(SceneNode::create({.mesh = rod, .material = metal}))
                ->setTRS({.position = {0.2 * i, 0, 0.2}});
        }
        for (int i = 0; i < 2; ++i) {
            group->add(SceneNode::create({.mesh = box, .material = metal}))
                ->setTRS({.position = {0.3, 0.1, 0.2 * i}, .roll = 0.2});
        }
    }
}

// The renderer's per-frame geometry pass without rasterising: world matrices composed down
// the tree, model-view and normal matrices per mesh, every vertex and normal into reused
// view-space scratch arrays.
struct ViewTransform {
    std::vector<Mat4> stack;
    // Scratch space that each mesh overwrites from the start, so it holds one mesh at a time and
    // not the whole scene.
    std::vector<double> positions;
    std::vector<double> normals;
    Mat4 view;
    // Runs on over all frames and is not reset by a pass.
    long long vertices = 0;

    void visit(const SceneNode& node, const Mat4* parent, std::size_t depth) {
        // A hidden node also hides everything below it, as its children are not visited.
        if (!node.visible) {
            return;
        }
        if (stack.size() <= depth) {
            stack.resize(depth + 1);
        }
        Mat4& world = stack[depth];
        world = parent ? *parent * node.local : node.local;
        // Groups have no mesh and skip the vertex work, but their children are still visited.
        if (node.mesh && node.material && !node.mesh->indices.empty()) {
            transformMesh(*node.mesh, view * world);
        }
        for (const auto& child : node.children) {
            visit(*child, &world, depth + 1);
        }
    }

    void transformMesh(const Mesh& mesh, const Mat4& mv) {
        // Counts floats, not vertices: three per vertex. The normals must hold at least as many,
        // as they are read with the same index.
        const std::size_t n = mesh.positions.size();
        if (positions.size() < n) {
            // Grows to at least double and never shrinks, so allocations stop once the largest
            // mesh has been seen. Both arrays keep the same size.
            positions.resize(std::max(n, positions.size() * 2));
            normals.resize(positions.size());
        }
        // Computed once per mesh, since it depends only on the matrix.
        const Mat3 nm = mv.normalMatrix();
        const float* p = mesh.positions.data();
        const float* q = mesh.normals.data();
        // Written as i + 2 < n because n - 2 would wrap round for an empty mesh, n being unsigned.
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            const Vec3 v = mv.transformPoint({p[i], p[i + 1], p[i + 2]});
            positions[i] = v.x;
            positions[i + 1] = v.y;
            positions[i + 2] = v.z;
            // Scaling changes the length of a normal, so each is brought back to unit length.
            const Vec3 w = (nm * Vec3{q[i], q[i + 1], q[i + 2]}).normalized();
            normals[i] = w.x;
            normals[i + 1] = w.y;
            normals[i + 2] = w.z;
        }
        vertices += static_cast<long long>(n / 3);
    }
};

void BM_SceneTransform20k(benchmark::State& s) {
    Scene3D scene;
    buildScene(scene);
    OrbitCamera camera({.target = {0, 0.8, 0}, .yawDeg = 20, .pitchDeg = 18, .distance = 6});
    // Lives outside the loop, so later frames reuse its arrays.
    ViewTransform pass;
    for (auto _ : s) {
        // A small turn per frame gives each pass a new view matrix, which must be set before visit
        // because every mesh is multiplied by it.
        camera.rotateBy(0.001, 0);
        pass.view = camera.viewMatrix();
        pass.visit(*scene.root, nullptr, 0);
        benchmark::DoNotOptimize(pass.positions.data());
    }
    s.counters["triangles"] = scene.triangleCount();
    // The running total divided by the number of frames gives the vertices of one frame.
    s.counters["vertices/frame"] =
        benchmark::Counter(static_cast<double>(pass.vertices) / s.iterations());
}

// Times the same call that fills the triangles counter above, on an unchanged scene.
void BM_TriangleCount20k(benchmark::State& s) {
    Scene3D scene;
    buildScene(scene);
    for (auto _ : s) {
        benchmark::DoNotOptimize(scene.triangleCount());
    }
}

} // namespace

// Benchmarks run in the order they are registered here.
BENCHMARK(BM_Box);
BENCHMARK(BM_Plane);
BENCHMARK(BM_Disc);
BENCHMARK(BM_Ring);
BENCHMARK(BM_UvSphere);
BENCHMARK(BM_Cylinder);
BENCHMARK(BM_Cone);
BENCHMARK(BM_Torus);
BENCHMARK(BM_Tube);
BENCHMARK(BM_Lathe);
BENCHMARK(BM_Extrude);
BENCHMARK(BM_Prism);
BENCHMARK(BM_Helix);
BENCHMARK(BM_GridSegments);
BENCHMARK(BM_HelixSetLength);
BENCHMARK(BM_SceneTransform20k);
BENCHMARK(BM_TriangleCount20k);

BENCHMARK_MAIN();
