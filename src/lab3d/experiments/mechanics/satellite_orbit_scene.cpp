// The satellite in space: the spinning Earth with its graticule and a thin atmosphere, the star
// field, the satellite enlarged with the camera distance, its trail, the predicted ellipse, the
// line from the ground up to it, its velocity arrow and the speed and altitude chips, which hide
// behind the Earth.

#include "lab3d/experiments/mechanics/satellite_orbit_scene.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

using std::numbers::pi;
// Scene lengths are in Earth radii, so model positions in metres are divided by this and the globe
// has radius 1.
constexpr double earthR = SatelliteOrbit::earthRadius;
constexpr double labelInterval = 0.1;

LabMaterial lit(quint32 color, double opacity, double rim, double specular, double shininess) {
    return LabMaterial{.color = color,
                       .opacity = opacity,
                       .rimStrength = rim,
                       .specular = specular,
                       .shininess = shininess};
}

std::shared_ptr<Label3D> chip(QPointF offset) {
    return std::make_shared<Label3D>(
        Label3D{.style = LabelStyle::chip, .offset = offset, .occludable = true, .fontSize = 12});
}

} // namespace

// Colours the sphere per vertex. On a unit sphere y is the sine of the latitude, so the ice test,
// made before the noise decides land or sea, covers latitudes beyond about 61.6°.
MeshPtr SatelliteScene::earthMesh(MeshQuality quality) {
    const MeshPtr sphere = MeshBuilder::uvSphere(quality, 1, {.heightSeg = 20, .widthSeg = 32});
    std::vector<quint32> colors(static_cast<std::size_t>(sphere->vertexCount()));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const double x = sphere->positions[i * 3];
        const double y = sphere->positions[i * 3 + 1];
        const double z = sphere->positions[i * 3 + 2];
        if (std::abs(y) > 0.88)
            colors[i] = 0xFFF3F5F8; // ice
        else if (hashNoise3(2.1 * x, 2.1 * y, 2.1 * z) > 0.15)
            colors[i] = 0xFF2E9E5B; // land
        else
            colors[i] = 0xFF1E5BD8; // sea
    }
    return std::make_shared<Mesh>(sphere->positions, sphere->normals, sphere->indices,
                                  std::move(colors));
}

// Returns separate segments, two points of three numbers each, so inner points appear twice. Eight
// half meridians of 48 segments and five parallels of 64 make 704 segments, or 4224 numbers. The
// radius of 1.003 lifts the lines just off the surface.
std::vector<double> SatelliteScene::graticule() {
    std::vector<double> out;
    out.reserve((8 * 48 + 5 * 64) * 6);
    const auto point = [&out](double lat, double lon) {
        const double c = std::cos(lat) * 1.003;
        out.insert(out.end(), {std::cos(lon) * c, std::sin(lat) * 1.003, std::sin(lon) * c});
    };
    for (int i = 0; i < 8; ++i) {
        const double lon = i * pi / 4;
        for (int j = 0; j < 48; ++j) {
            point(j * pi / 48 - pi / 2, lon);
            point((j + 1) * pi / 48 - pi / 2, lon);
        }
    }
    for (const double deg : {-60.0, -30.0, 0.0, 30.0, 60.0}) {
        const double lat = deg * pi / 180;
        for (int j = 0; j < 64; ++j) {
            point(lat, j * 2 * pi / 64);
            point(lat, (j + 1) * 2 * pi / 64);
        }
    }
    return out;
}

QList<Vec3> SatelliteScene::ellipsePoints(const SatelliteOrbitShape& orbit) {
    QList<Vec3> points;
    if (!orbit.a)
        return points;
    // Semi-latus rectum of the conic ρ = p / (1 + e·cos(θ − ω)). For a speed factor of 1.2, p is
    // 1.44 r0 with e = 0.44, giving r0 at θ = 0 and 2.571 r0 opposite.
    const double p = *orbit.a * (1 - orbit.ecc * orbit.ecc);
    // The launch point is the periapsis when launched at or above the circular speed.
    const double omega = orbit.v0 >= orbit.vc ? 0.0 : pi;
    points.reserve(256);
    for (int i = 0; i < 256; ++i) {
        const double theta = 2 * pi * i / 256;
        const double rho = p / (1 + orbit.ecc * std::cos(theta - omega)) / earthR;
        // The minus sign runs the points in the direction of flight, as the model's y becomes the
        // scene's z and the launch goes towards −y. The first point is not repeated at the end;
        // buildScene() draws the line closed.
        points.append({rho * std::cos(theta), 0, -rho * std::sin(theta)});
    }
    return points;
}

// Length of the drawn path in Earth radii. An escape uses the 12 r0 at which its run stops. A
// bound orbit uses Ramanujan's approximation of the ellipse perimeter, which for a circle reduces
// to 2πa, or 6.68 at 400 km.
double SatelliteScene::pathLength(const SatelliteOrbitShape& orbit) {
    if (!orbit.a)
        return 12 * orbit.r0 / earthR;
    const double a = *orbit.a;
    const double b = a * std::sqrt(std::max(0.0, 1 - orbit.ecc * orbit.ecc));
    const double h = std::pow((a - b) / (a + b), 2);
    return pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))) / earthR;
}

std::shared_ptr<Particles3D> SatelliteScene::stars(double radius) {
    auto set = std::make_shared<Particles3D>(220, 0xFFFFFFFF,
                                             ParticleOptions{.size = 0.03,
                                                             .shading = ParticleShading::flat,
                                                             .layer = RenderLayer::background,
                                                             .sort = ParticleSort::asGroup});
    // The fixed seed repeats the same sky on each build. The order of the draws below is part of
    // that, since swapping two of them would move the stars.
    LabRandom random(4242);
    for (int i = 0; i < set->capacity; ++i) {
        // A uniform height u with a uniform azimuth spreads points evenly over a sphere; a uniform
        // latitude would crowd them at the poles.
        const double u = 2 * random.next() - 1;
        const double phi = 2 * pi * random.next();
        const double s = std::sqrt(std::max(0.0, 1 - u * u));
        // Sizes grow with the radius of the star sphere, so seen from the centre the stars look
        // equally large whatever that radius is.
        const double size = radius / 60 * (0.08 + 0.12 * random.next());
        const double alpha = 0.4 + 0.5 * random.next();
        const auto a = static_cast<quint32>(std::lround(alpha * 255));
        set->setParticle(i, std::cos(phi) * s * radius, u * radius, std::sin(phi) * s * radius,
                         {.color = (a << 24) | 0x00FFFFFFU, .size = size});
    }
    return set;
}

void SatelliteOrbit::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    scene.stage = StageStyle::space;
    scene.occluders.append(std::make_shared<SphereOccluder>(SphereOccluder{.radius = 1}));
    // Satellite, arrow and chip clearances below are multiples of this distance, so they keep
    // their apparent size whether the camera frames a low orbit or a wide one.
    const double d = cameraPreset().distance;
    auto view = std::make_unique<SatelliteOrbitView>();

    view->earth =
        scene.root->add(SceneNode::create({.id = QStringLiteral("earth"),
                                           .mesh = SatelliteScene::earthMesh(quality),
                                           .material = lit(0xFFFFFFFF, 1, 0.25, 0.2, 24)}));

    // Kept unrotated as the source for updateScene(), which writes the turned points into the line
    // positions in place; both arrays must keep the same length.
    view->graticuleBase = SatelliteScene::graticule();
    view->graticule = std::make_shared<Lines3D>(Lines3D{
        .positions = std::vector<float>(view->graticuleBase.begin(), view->graticuleBase.end()),
        .color = 0x599CC8FF,
        .width = 1,
        .layer = RenderLayer::world});
    scene.lines.append(view->graticule);

    // The shell's triangles are larger than the Earth's and only 0.04 above them, so a plain
    // depth sort would interleave the two and leave dark patches; the bias draws the (front)
    // shell after the surface.
    scene.root->add(SceneNode::create(
        {.id = QStringLiteral("atmosphere"),
         .mesh = MeshBuilder::uvSphere(quality, 1.04, {.heightSeg = 16, .widthSeg = 24}),
         .material = lit(0xFF7FB2FF, 0.1, 0.6, 0, 24),
         .depthBias = -0.3}));

    const LabMaterial body = lit(0xFFC9D2DE, 1, 0.2, 0.7, 40);
    const LabMaterial panel = lit(0xFF2F6FD6, 1, 0.12, 0.5, 32);
    // A node without a mesh that groups the parts, so that one transform in updateScene() moves,
    // turns and scales them together.
    view->satellite = scene.root->add(SceneNode::create({.id = QStringLiteral("satellite")}));
    view->satellite->add(
        SceneNode::create({.id = QStringLiteral("satellite.body"),
                           .mesh = MeshBuilder::box(0.06, 0.06, 0.09, {.centered = true}),
                           .material = body}));
    // A panel 0.16 wide centred at 0.11 reaches from 0.03, the side of the body, to 0.19.
    for (const double side : {-0.11, 0.11}) {
        view->satellite
            ->add(
                SceneNode::create({.mesh = MeshBuilder::box(0.16, 0.005, 0.06, {.centered = true}),
                                   .material = panel}))
            ->setPosition(side, 0, 0);
    }
    view->satellite
        ->add(
            SceneNode::create({.id = QStringLiteral("satellite.antenna"),
                               .mesh = MeshBuilder::cylinder(6, 0.05, 0.004, 0.004, {.q = quality}),
                               .material = body}))
        ->setPosition(0, 0.03, 0);

    // The 720 equals the number of points the model's path can hold. At 400 km the path length of
    // 6.68 gives about 0.0095 for the third argument; the floor of 0.005 applies to paths shorter
    // than 3.5.
    view->trail = std::make_shared<Trail3D>(
        0xFFFACC15, 720, std::max(0.005, SatelliteScene::pathLength(m_orbit) / 700), 2.5);
    // No handle is kept in the view, so this curve stays as built from m_orbit until the scene is
    // built again. For an escape it has no points and is hidden.
    auto ellipse =
        std::make_shared<Polyline3D>(Polyline3D{.points = SatelliteScene::ellipsePoints(m_orbit),
                                                .color = 0x59E2E8F0,
                                                .width = 1.5,
                                                .dash = Dash{6, 6},
                                                .closed = true,
                                                .visible = !m_orbit.escapes});
    // Starts with no length; updateScene() sets both ends.
    view->radiusLine =
        std::make_shared<Polyline3D>(Polyline3D::segment({1, 0, 0}, {1, 0, 0}, Dash{6, 4}));
    scene.polylines.append(ellipse);
    scene.polylines.append(view->trail);
    scene.polylines.append(view->radiusLine);

    view->arrow = scene.root->add(ArrowNode::create(
        KitLooks::plastic(0xFFF2650A),
        {.headLength = 0.02 * d, .headRadius = 0.008 * d, .shaftRadius = 0.003 * d}));

    // Eight camera distances keep the stars well beyond the 1.6 that cameraPreset() gives as its
    // largest distance factor. At 400 km the minimum of 60 applies; an escape from 36000 km gives
    // about 653.
    scene.particles.append(SatelliteScene::stars(std::max(60.0, 8 * d)));

    // Beside the satellite, panels included (half a span of 0.19 at its scale), one above the
    // other.
    view->satelliteScale = 0.15 * d;
    view->speedLabel = chip({6, -12});
    view->altitudeLabel = chip({6, 14});
    view->speedLabel->clearRadius = 0.2 * view->satelliteScale;
    view->altitudeLabel->clearRadius = 0.2 * view->satelliteScale;
    scene.labels.append(view->speedLabel);
    scene.labels.append(view->altitudeLabel);

    view->arrowUnit = 0.05 * d;
    // The view is handed over once its handles are filled, because updateScene() takes a non-null
    // m_view as a finished scene.
    m_view = std::move(view);
    m_params.clearRebuild();
}

void SatelliteOrbit::updateScene(double dt) {
    if (!m_view)
        return;
    SatelliteOrbitView& view = *m_view;

    // Simulated time is reduced to one sidereal day, which keeps the angle below 2π. After 5545 s
    // the Earth has turned about 23°.
    const double spin = std::fmod(m_time, siderealDay) * 2 * pi / siderealDay;
    // The negated equality also holds when spinApplied is NaN, so such a value leads to an update.
    if (!(spin == view.spinApplied)) {
        view.spinApplied = spin;
        view.earth->setTRS({.yaw = spin});
        const double c = std::cos(spin), s = std::sin(spin);
        const std::vector<double>& base = view.graticuleBase;
        std::vector<float>& out = view.graticule->positions;
        // Turns the grid about the y axis by the same angle as the globe. Starting from the
        // unrotated base instead of the last result keeps rounding errors from building up.
        for (std::size_t i = 0; i + 2 < base.size(); i += 3) {
            out[i] = static_cast<float>(c * base[i] + s * base[i + 2]);
            out[i + 1] = static_cast<float>(base[i + 1]);
            out[i + 2] = static_cast<float>(-s * base[i] + c * base[i + 2]);
        }
    }

    const Vec3 p{m_x / earthR, 0, m_y / earthR};
    // This yaw turns the satellite's own z axis onto its velocity. At launch the velocity is (0,
    // −v0), so the yaw is π and the axis points to −z.
    view.satellite->setTRS({.position = p,
                            .yaw = std::atan2(m_vx, m_vy),
                            .scale = Vec3{1, 1, 1} * view.satelliteScale});

    // An empty trail in a run already under way, as after a rebuild, is refilled from the model's
    // sampled path, oldest point first, before the current position joins it.
    if (view.trail->points.isEmpty() && m_time > 0) {
        for (qsizetype i = 0; i + 1 < m_path.size(); i += 2)
            view.trail->push({m_path[i], 0, m_path[i + 1]});
    }
    view.trail->push(p);

    // Dividing by the length gives the point on the unit globe right below the satellite; after a
    // crash both ends coincide.
    view.radiusLine->points = {p / p.length(), p};

    const double v = speed();
    // The arrow is arrowUnit long at the circular speed of the launch radius and scales with v, so
    // 1.2 vc gives 1.2 units. The check above avoids dividing by zero and then leaves the arrow as
    // it was.
    if (v > 0)
        view.arrow->setVector(p, Vec3{m_vx, 0, m_vy} / v * (view.arrowUnit * v / m_orbit.vc));

    view.labelClock += dt;
    // Text and anchors of the chips are refreshed together at most once per labelInterval of
    // accumulated dt, unless labelsDirty asks for it at once; the parts above are updated on each
    // call.
    if (!view.labelsDirty && view.labelClock < labelInterval)
        return;
    view.labelsDirty = false;
    view.labelClock = 0;
    view.speedLabel->anchor = p;
    view.altitudeLabel->anchor = p;
    view.speedLabel->text =
        QStringLiteral("v = ") + LabFormat::fixed(2, v / 1000) + QStringLiteral(" km/s");
    view.altitudeLabel->text =
        QStringLiteral("h = ") + LabFormat::fixed(0, (m_r - earthR) / 1000) + QStringLiteral(" km");
}

} // namespace orva::experiments
