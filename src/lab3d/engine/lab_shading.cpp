/*
 * Turns a base colour, a material and a set of lights into one ARGB colour for a point. The lights
 * are prepared first: directions become unit vectors and colours become fractions, so shading a
 * point repeats neither step. Shading scales the base channels by the diffuse light, then adds
 * rim, highlight and emission on the 0..255 scale. Alpha is worked out separately at the end.
 */
#include "lab3d/engine/lab_shading.h"

#include "lab3d/engine/lab_color.h"

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

namespace {

// x^e for x in [0, 1]. Whole and half exponents (the rim power and the usual shininess values)
// use multiplications and one square root: pow per vertex was a large share of a frame.
inline double powUnit(double x, double e) {
    // Negative, NaN and larger exponents go to std::pow; the bound also keeps the cast to unsigned
    // in range.
    if (e >= 0 && e <= 256) {
        const double twice = e * 2;
        if (twice == std::floor(twice)) {
            auto n = static_cast<unsigned>(e);
            double r = 1;
            double b = x;
            // Square and multiply: for e = 24 (binary 11000) only x^8 and x^16 are multiplied into
            // r.
            while (n != 0) {
                if (n & 1u) {
                    r *= b;
                }
                b *= b;
                n >>= 1;
            }
            // An exponent of 2.5 leaves n = 2, so the missing factor is sqrt(x).
            return twice == 2 * std::floor(e) ? r : r * std::sqrt(x);
        }
    }
    return std::pow(x, e);
}

} // namespace

Vec3 colorFractions(quint32 c) {
    return {LabColor::redOf(c) / 255.0, LabColor::greenOf(c) / 255.0, LabColor::blueOf(c) / 255.0};
}

Vec3 lightDirection(const DirectionalLight& light) {
    const double len = light.direction.length();
    // A NaN length also fails this comparison and takes the fallback.
    return len > 0 ? light.direction / len : Vec3{0, 0, 1};
}

ShadingLights ShadingLights::fromRig(const LightRig& rig) {
    ShadingLights l;
    l.keyDirection = lightDirection(rig.key);
    l.keyIntensity = rig.key.intensity;
    l.keyColor = colorFractions(rig.key.color);
    l.fillDirection = lightDirection(rig.fill);
    l.fillIntensity = rig.fill.intensity;
    l.fillColor = colorFractions(rig.fill.color);
    return l;
}

quint32 shade(quint32 base, const LabMaterial& m, const Vec3& n, const Vec3& p, double alpha,
              const ShadingLights& l) {
    double r = LabColor::redOf(base);
    double g = LabColor::greenOf(base);
    double b = LabColor::blueOf(base);
    const double baseAlpha = LabColor::alphaOf(base);

    const double pl = p.length();
    // The eye is at the view-space origin, so the direction to it is -p made unit length; a point
    // at the origin would divide by zero.
    const Vec3 e = pl > 0 ? p * (-1.0 / pl) : Vec3{0, 0, 1};
    const double c = n.dot(e);

    if (!m.unlit) {
        const double dk = std::max(0.0, n.dot(l.keyDirection));
        const double df = l.fillIntensity > 0 ? std::max(0.0, n.dot(l.fillDirection)) : 0.0;
        // With white light, ambient 0.35, key 0.65, dk = 1 and df = 0 the factor is 1, which keeps
        // the base colour.
        auto light = [&](double ambient, double key, double fill) {
            return ambient * l.ambientIntensity + key * l.keyIntensity * dk +
                   fill * l.fillIntensity * df;
        };
        r *= light(l.ambientColor.x, l.keyColor.x, l.fillColor.x);
        g *= light(l.ambientColor.y, l.keyColor.y, l.fillColor.y);
        b *= light(l.ambientColor.z, l.keyColor.z, l.fillColor.z);
        if (m.rimStrength > 0) {
            // Strongest where the normal is perpendicular to the view or turned away: there the
            // power is 1, and a strength of 0.12 with a white rim adds 30.6 to each channel.
            const double rim = m.rimStrength * powUnit(1 - std::max(0.0, c), m.rimPower) * 255.0;
            const Vec3 rc = colorFractions(m.rimColor);
            r += rim * rc.x;
            g += rim * rc.y;
            b += rim * rc.z;
        }
        if (m.specular > 0) {
            const Vec3 h = l.keyDirection + e;
            const double hl = h.length();
            // The half vector vanishes when the key light points exactly away from the eye.
            if (hl > 0) {
                const double hv = std::max(0.0, n.dot(h) / hl);
                const double s = m.specular * powUnit(hv, m.shininess) * 255.0;
                r += s;
                g += s;
                b += s;
            }
        }
    }
    // Outside the unlit test, so unlit materials still emit.
    if (m.emissiveStrength > 0) {
        const Vec3 ec = colorFractions(m.emissive);
        const double k = 255.0 * m.emissiveStrength;
        r += ec.x * k;
        g += ec.y * k;
        b += ec.z * k;
    }
    double a = baseAlpha / 255.0 * m.opacity * alpha;
    if (m.fresnel > 0) {
        const double edge = 1 - std::abs(c);
        // Closes part of the gap to opaque: a = 0.4 and fresnel 0.5 seen edge-on (edge = 1) give
        // 0.4 + 0.6 * 0.5 = 0.7.
        a += (1 - a) * m.fresnel * edge * edge * edge;
    }
    return LabColor::argb(a * 255.0, r, g, b);
}

} // namespace orva::lab3d
