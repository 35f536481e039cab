#pragma once
// The toolbox of the chemistry and heat experiments: exact charge-balance pH solvers, the
// titration and universal indicators, the solutions of the pH measurement, colour ramps, the
// upward threshold test of events, probe cables and a pooled particle swarm.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/overlays.h"

#include <QList>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace orva::experiments {

namespace Chem {
inline constexpr double kw = 1e-14;
inline constexpr double pKaEthanoic = 4.76;
inline constexpr double pKaAmmonium = 9.25;
} // namespace Chem

enum class PhSolution { hcl, ch3cooh, nh3, naoh, nacl };

namespace PhSolutions {
inline constexpr PhSolution all[] = {PhSolution::hcl, PhSolution::ch3cooh, PhSolution::nh3,
                                     PhSolution::naoh, PhSolution::nacl};
// Unknown text: ch3cooh.
PhSolution parse(const QString& text);
QString name(PhSolution s);
QString formula(PhSolution s);
// Final dissociation ratio at that [H3O+]; none for the neutral salt.
std::optional<double> tauF(PhSolution s, double h3o);
} // namespace PhSolutions

class AcidBase {
public:
    AcidBase() = delete;

    // pH of one solution of concentration c (mol/L).
    static double phSolution(PhSolution s, double c);
    // pH of va mL of acid (ca mol/L, strong or ethanoic) after vb mL of sodium hydroxide (cb).
    static double phTitration(bool strongAcid, double ca, double cb, double va, double vb);
};

struct ColorStop {
    double position;
    quint32 color; // ARGB
};

// Per-channel interpolation over stops of rising position; NaN gives the first colour.
quint32 lerpStops(const QList<ColorStop>& stops, double x);

enum class TitrationIndicator { phenolphthalein, bbt, helianthine };

namespace TitrationIndicators {
// Unknown text: phenolphthalein.
TitrationIndicator parse(const QString& text);
QString name(TitrationIndicator i);
// Share of the indicator in its base form: 0.1 at the low end of its range, 0.9 at the high.
double fraction(TitrationIndicator i, double ph);
quint32 colorAt(TitrationIndicator i, double fraction);
quint32 baseColor(TitrationIndicator i);
// "colorless", "pale_pink", … for the acid form, the transition and the base form.
QString colorName(TitrationIndicator i, double fraction);
} // namespace TitrationIndicators

namespace UniversalIndicator {
quint32 colorAt(double ph);
}

// previous < level <= now; false whenever NaN is involved.
inline bool crossedUp(double previous, double now, double level) {
    return previous < level && now >= level;
}

// Overwrites the points in place along the quadratic Bézier a, control, b.
void quadraticBezier(QList<lab3d::Vec3>& points, const lab3d::Vec3& a, const lab3d::Vec3& control,
                     const lab3d::Vec3& b);
// A cable sagging upwards: its control point is `lift` above the higher end.
void cableBetween(QList<lab3d::Vec3>& points, const lab3d::Vec3& a, const lab3d::Vec3& b,
                  double lift);

struct SpawnOptions {
    double age = 0;
    std::optional<double> endAlpha{}; // none: the colour's alpha
    std::optional<double> endSize{};  // none: the start size
    double life = std::numeric_limits<double>::infinity();
    double vx = 0;
    double vy = 0;
};

struct SwarmBounds {
    double ceiling = std::numeric_limits<double>::infinity();
    double floor = -std::numeric_limits<double>::infinity();
    double gravity = 0;
};

// A fixed pool of particles over a particle set: live particles fill slots 0 … count − 1 in
// spawn order; nothing is allocated after construction.
class ParticleSwarm {
public:
    explicit ParticleSwarm(std::shared_ptr<lab3d::Particles3D> node);

    int capacity() const { return m_capacity; }
    int live() const { return m_live; }
    bool full() const { return m_live >= m_capacity; }
    const std::shared_ptr<lab3d::Particles3D>& node() const { return m_node; }

    bool spawn(quint32 color, double size, double x, double y, double z, SpawnOptions o = {});
    void update(double dt, SwarmBounds bounds = {}) {
        update(dt, bounds, [](double, double) {});
    }
    // onFloor(x, z) for each particle that lands at or below the floor.
    template <class OnFloor> void update(double dt, SwarmBounds bounds, OnFloor&& onFloor) {
        int kept = 0;
        for (int i = 0; i < m_live; ++i) {
            m_vy[i] -= bounds.gravity * dt;
            const double y = m_y[i] + m_vy[i] * dt;
            const double x = m_x[i] + m_vx[i] * dt;
            const double z = m_z[i] + m_vz[i] * dt;
            if (y <= bounds.floor) {
                onFloor(x, z);
                continue;
            }
            const double age = m_age[i] + dt;
            if (age >= m_life[i] || y >= bounds.ceiling)
                continue;
            move(i, kept);
            m_x[kept] = x;
            m_y[kept] = y;
            m_z[kept] = z;
            m_age[kept] = age;
            ++kept;
        }
        m_live = kept;
        flush();
    }
    void flush();
    void clear();

    // Slot state, for the views and tests.
    lab3d::Vec3 position(int i) const { return {m_x[i], m_y[i], m_z[i]}; }
    double age(int i) const { return m_age[i]; }

private:
    void move(int from, int to);

    std::shared_ptr<lab3d::Particles3D> m_node;
    int m_capacity;
    int m_live = 0;
    std::vector<double> m_x, m_y, m_z, m_vx, m_vy, m_vz, m_age, m_life, m_size, m_endSize,
        m_endAlpha;
    std::vector<quint32> m_color;
};

} // namespace orva::experiments
