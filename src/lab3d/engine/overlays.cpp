/*
 * Fills the overlay primitives: a two-point line, a trail that drops its oldest points, and a
 * fixed-capacity particle set written slot by slot.
 */
#include "lab3d/engine/overlays.h"

#include <algorithm>

namespace orva::lab3d {

Polyline3D Polyline3D::segment(const Vec3& a, const Vec3& b, std::optional<Dash> dash,
                               RenderLayer layer) {
    Polyline3D line;
    line.points = {a, b};
    line.dash = dash;
    line.layer = layer;
    return line;
}

Trail3D::Trail3D(quint32 color_, int maxPoints_, double minSpacing_, double width_, bool fade_)
    : maxPoints(maxPoints_)
    , minSpacing(minSpacing_) {
    color = color_;
    width = width_;
    fade = fade_;
}

void Trail3D::push(const Vec3& point) {
    // Distance is measured from the last stored point, so slow movement still adds a point once it
    // has added up to minSpacing.
    if (!points.isEmpty() && (point - points.last()).length() < minSpacing) {
        return;
    }
    points.append(point);
    // A negative maxPoints counts as 0 and leaves the trail empty.
    const qsizetype surplus = points.size() - std::max(maxPoints, 0);
    if (surplus > 0) {
        points.remove(0, surplus);
    }
}

Particles3D::Particles3D(int capacity_, quint32 color_, ParticleOptions options)
    : capacity(std::max(capacity_, 0))
    , positions(static_cast<std::size_t>(capacity) * 3)
    , sizes(static_cast<std::size_t>(capacity))
    , colors(static_cast<std::size_t>(capacity))
    , color(color_)
    , size(options.size)
    , shading(options.shading)
    , layer(options.layer)
    , sort(options.sort) {}

void Particles3D::setParticle(int i, double x, double y, double z, ParticleSlot slot) {
    if (i < 0 || i >= capacity) {
        return;
    }
    const auto k = static_cast<std::size_t>(i);
    positions[k * 3] = static_cast<float>(x);
    positions[k * 3 + 1] = static_cast<float>(y);
    positions[k * 3 + 2] = static_cast<float>(z);
    sizes[k] = static_cast<float>(slot.size.value_or(0));
    colors[k] = slot.color.value_or(0);
    // Writing slot 4 first makes count 5, so slots 0 to 3 count as used too.
    if (count < i + 1) {
        count = i + 1;
    }
}

} // namespace orva::lab3d
