#pragma once
// Screen-sized primitives of a scene: labels, line sets, polylines and trails, particle
// sets and occluding spheres. Coordinates are world coordinates; sizes are logical pixels
// unless a field says world units.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/scene_types.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace orva::lab3d {

enum class LabelStyle { plain, lcd, chip };
enum class ParticleShading { flat, glossy };
enum class ParticleSort { asGroup, perParticle };

struct Label3D {
    Vec3 anchor{};
    QString text{}; // empty: not drawn; "lab." prefix: a text key
    LabelStyle style = LabelStyle::plain;
    QPointF offset{};
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool visible = true;
    bool occludable = false;
    double fontSize = 12;
    std::optional<quint32> color{}; // none: the style's colour
    // World radius around the anchor the label keeps clear of (what is drawn there): when
    // positive, the box starts offset.x pixels past that radius on screen instead of being
    // centred on the anchor.
    double clearRadius = 0;
};

struct Lines3D {
    std::vector<float> positions{}; // six floats per segment
    quint32 color = 0;
    double width = 1;
    RenderLayer layer = RenderLayer::world;
};

struct Dash {
    double on = 0;
    double off = 0;
};

struct Polyline3D {
    static constexpr quint32 defaultColor = 0xFF94A3B8;

    QList<Vec3> points{};
    quint32 color = defaultColor;
    double width = 1.5;
    std::optional<Dash> dash{};
    bool closed = false;
    bool fade = false; // alpha ramps from 0 at the first point to full at the last
    RenderLayer layer = RenderLayer::world;
    bool visible = true;

    static Polyline3D segment(const Vec3& a, const Vec3& b, std::optional<Dash> dash = {},
                              RenderLayer layer = RenderLayer::world);
};

// The last positions of a moving body, at least minSpacing apart, at most maxPoints of them.
struct Trail3D : Polyline3D {
    Trail3D(quint32 color, int maxPoints, double minSpacing, double width, bool fade = true);

    int maxPoints;
    double minSpacing;

    void push(const Vec3& point);
    void clear() { points.clear(); }
};

struct ParticleOptions {
    double size = 0.03;
    ParticleShading shading = ParticleShading::flat;
    RenderLayer layer = RenderLayer::world;
    ParticleSort sort = ParticleSort::asGroup;
};

// Colour and size of one particle; none means the set's default at drawing time.
struct ParticleSlot {
    std::optional<quint32> color{};
    std::optional<double> size{};
};

struct Particles3D {
    Particles3D(int capacity, quint32 color, ParticleOptions options = {});

    int capacity;
    std::vector<float> positions; // 3 × capacity
    std::vector<float> sizes;     // world radius; ≤ 0 means `size`
    std::vector<quint32> colors;  // 0 means `color`
    int count = 0;                // slots 0 .. count − 1 are drawn
    quint32 color;
    double size;
    ParticleShading shading;
    RenderLayer layer;
    ParticleSort sort;

    // Writes slot i and raises `count` to i + 1; a slot outside the capacity is ignored.
    void setParticle(int i, double x, double y, double z, ParticleSlot slot = {});
};

struct SphereOccluder {
    Vec3 center{};
    double radius = 0;
};

} // namespace orva::lab3d
