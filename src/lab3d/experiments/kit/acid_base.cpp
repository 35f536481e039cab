/*
 * Solves pH by bisecting a charge balance over log10 of [H3O+], and turns pH into indicator
 * colours by interpolating between colour stops. Both AcidBase methods build their own balance and
 * hand it to solvePh(), which needs a function that rises with [H3O+]. Titration colours go from
 * pH through fraction() to colorAt() or colorName(), all read from one static table. The rest
 * samples cables as Bézier curves and keeps a particle pool in parallel arrays, whose spawned
 * particles reach the node only through flush().
 */
#include "lab3d/experiments/kit/acid_base.h"

#include "lab3d/experiments/kit/solvers.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using lab3d::Vec3;

namespace {

double kaEthanoic() {
    return std::pow(10.0, -Chem::pKaEthanoic);
}

double kaAmmonium() {
    return std::pow(10.0, -Chem::pKaAmmonium);
}

// f rises with x = log10 [H3O+]; the root over [−14, 0] is −pH.
template <class F> double solvePh(F&& f) {
    return -bisect([&](double x) { return f(std::pow(10.0, x)); }, -14.0, 0.0);
}

quint32 channel(quint32 c, int shift) {
    return (c >> shift) & 0xFF;
}

quint32 mix(quint32 a, quint32 b, double t) {
    quint32 out = 0;
    for (int shift : {24, 16, 8, 0}) {
        // One operand is cast to double first because the channels are unsigned and a falling one
        // would wrap; 242 to 46 at t = 0.5 gives 144.
        const double v = channel(a, shift) + (double(channel(b, shift)) - channel(a, shift)) * t;
        out |= quint32(std::clamp(std::lround(v), 0L, 255L)) << shift;
    }
    return out;
}

struct IndicatorInfo {
    const char* name;
    double low;
    double high;
    QList<ColorStop> stops;
    const char* acidName;
    const char* transitionName;
    const char* baseName;
};

// The rows follow the enumerator order, since the enum value is the index. Stop positions are
// base-form fractions, not pH values.
const IndicatorInfo& info(TitrationIndicator i) {
    static const IndicatorInfo table[] = {
        {"phenolphthalein",
         8.2,
         10.0,
         {{0.0, 0x59DCEBF5}, {1.0, 0xD1D05EEE}},
         "colorless",
         "pale_pink",
         "pink"},
        {"bbt",
         6.0,
         7.6,
         {{0.0, 0xCCF2D21B}, {0.5, 0xCC2E9E5B}, {1.0, 0xCC1E5BD8}},
         "yellow",
         "green",
         "blue"},
        {"helianthine",
         3.1,
         4.4,
         {{0.0, 0xCCD7263D}, {0.5, 0xCCF28C28}, {1.0, 0xCCF2C81B}},
         "red",
         "orange",
         "yellow"},
    };
    return table[static_cast<int>(i)];
}

} // namespace

PhSolution PhSolutions::parse(const QString& text) {
    for (PhSolution s : all) {
        if (name(s) == text)
            return s;
    }
    return PhSolution::ch3cooh;
}

QString PhSolutions::name(PhSolution s) {
    switch (s) {
    case PhSolution::hcl:
        return QStringLiteral("hcl");
    case PhSolution::ch3cooh:
        return QStringLiteral("ch3cooh");
    case PhSolution::nh3:
        return QStringLiteral("nh3");
    case PhSolution::naoh:
        return QStringLiteral("naoh");
    case PhSolution::nacl:
        return QStringLiteral("nacl");
    }
    return {};
}

QString PhSolutions::formula(PhSolution s) {
    switch (s) {
    case PhSolution::hcl:
        return QStringLiteral("HCl");
    case PhSolution::ch3cooh:
        return QStringLiteral("CH\u2083COOH");
    case PhSolution::nh3:
        return QStringLiteral("NH\u2083");
    case PhSolution::naoh:
        return QStringLiteral("NaOH");
    case PhSolution::nacl:
        return QStringLiteral("NaCl");
    }
    return {};
}

// The weak ratios come from Ka: at pH 4.76 [H3O+] equals the ethanoic Ka, so the result is 0.5,
// and ammonia reaches 0.5 at pH 9.25.
std::optional<double> PhSolutions::tauF(PhSolution s, double h3o) {
    switch (s) {
    case PhSolution::hcl:
    case PhSolution::naoh:
        return 1.0;
    case PhSolution::ch3cooh:
        return kaEthanoic() / (kaEthanoic() + h3o);
    case PhSolution::nh3:
        return h3o / (kaAmmonium() + h3o);
    case PhSolution::nacl:
        return std::nullopt;
    }
    return std::nullopt;
}

double AcidBase::phSolution(PhSolution s, double c) {
    const double ka = kaEthanoic();
    const double kaN = kaAmmonium();
    return solvePh([&](double h) {
        // Charge balance: H3O+ minus OH−, less the anions an acid releases or plus the cations a
        // base brings. Each form rises with h, as solvePh() requires. At c = 0.01 the root for hcl
        // is h ≈ 0.01, pH 2; for naoh it is h ≈ 1e-12, pH 12.
        const double water = h - Chem::kw / h;
        switch (s) {
        case PhSolution::hcl:
            return water - c;
        case PhSolution::ch3cooh:
            return water - c * ka / (ka + h);
        case PhSolution::nh3:
            return water + c * h / (kaN + h);
        case PhSolution::naoh:
            return water + c;
        case PhSolution::nacl:
            return water;
        }
        return water;
    });
}

double AcidBase::phTitration(bool strongAcid, double ca, double cb, double va, double vb) {
    // Both amounts are diluted into the mixed volume, whose unit cancels; va + vb must not be
    // zero. With equal strong concentrations and volumes acid equals base, leaving h = kw / h and
    // pH 7.
    const double total = va + vb;
    const double acid = ca * va / total;
    const double base = cb * vb / total;
    const double ka = kaEthanoic();
    return solvePh([&](double h) {
        const double alpha = strongAcid ? 1.0 : ka / (ka + h);
        return base + h - Chem::kw / h - acid * alpha;
    });
}

quint32 lerpStops(const QList<ColorStop>& stops, double x) {
    // NaN is tested explicitly because it fails the comparisons and would otherwise fall through
    // to the last colour. The list must not be empty.
    if (std::isnan(x) || x <= stops.constFirst().position)
        return stops.constFirst().color;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        // The stop before the first one at or beyond x lies strictly below x, so the divisor is
        // positive even if two stops share a position.
        if (stops[i].position >= x) {
            const ColorStop& a = stops[i - 1];
            const ColorStop& b = stops[i];
            return mix(a.color, b.color, (x - a.position) / (b.position - a.position));
        }
    }
    return stops.constLast().color;
}

TitrationIndicator TitrationIndicators::parse(const QString& text) {
    for (TitrationIndicator i : {TitrationIndicator::phenolphthalein, TitrationIndicator::bbt,
                                 TitrationIndicator::helianthine}) {
        if (name(i) == text)
            return i;
    }
    return TitrationIndicator::phenolphthalein;
}

QString TitrationIndicators::name(TitrationIndicator i) {
    return QString::fromLatin1(info(i).name);
}

double TitrationIndicators::fraction(TitrationIndicator i, double ph) {
    const IndicatorInfo& in = info(i);
    // The slope makes the exponent ±ln 9 at the range ends, hence 1/(1 + 9) = 0.1 and 1/(1 + 1/9)
    // = 0.9. For bbt the midpoint is 6.8 and k about 2.75.
    const double k = 2 * std::log(9.0) / (in.high - in.low);
    const double m = (in.low + in.high) / 2;
    return 1 / (1 + std::exp(-k * (ph - m)));
}

quint32 TitrationIndicators::colorAt(TitrationIndicator i, double fraction) {
    return lerpStops(info(i).stops, fraction);
}

quint32 TitrationIndicators::baseColor(TitrationIndicator i) {
    return info(i).stops.constLast().color;
}

QString TitrationIndicators::colorName(TitrationIndicator i, double fraction) {
    const IndicatorInfo& in = info(i);
    if (fraction < 0.1)
        return QString::fromLatin1(in.acidName);
    if (fraction > 0.9)
        return QString::fromLatin1(in.baseName);
    return QString::fromLatin1(in.transitionName);
}

quint32 UniversalIndicator::colorAt(double ph) {
    static const QList<ColorStop> stops{{0, 0xCCE53935}, {3, 0xCCFB8C00}, {5, 0xCCFDD835},
                                        {7, 0xCC43A047}, {9, 0xCC1E88E5}, {11, 0xCC3949AB},
                                        {14, 0xCC6A1B9A}};
    return lerpStops(stops, ph);
}

void quadraticBezier(QList<Vec3>& points, const Vec3& a, const Vec3& control, const Vec3& b) {
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        const double t = n == 1 ? 0.0 : double(i) / double(n - 1);
        const double u = 1 - t;
        points[i] = a * (u * u) + control * (2 * u * t) + b * (t * t);
    }
}

void cableBetween(QList<Vec3>& points, const Vec3& a, const Vec3& b, double lift) {
    // The curve does not reach the control point: between ends of equal height its middle rises by
    // lift / 2.
    const Vec3 control{(a.x + b.x) / 2, std::max(a.y, b.y) + lift, (a.z + b.z) / 2};
    quadraticBezier(points, a, control, b);
}

// A null node gives capacity 0, so spawn() then refuses every particle. m_capacity reads m_node,
// not the moved-from argument, which relies on m_node being declared first.
ParticleSwarm::ParticleSwarm(std::shared_ptr<lab3d::Particles3D> node)
    : m_node(std::move(node))
    , m_capacity(m_node ? m_node->capacity : 0) {
    for (auto* v :
         {&m_x, &m_y, &m_z, &m_vx, &m_vy, &m_vz, &m_age, &m_life, &m_size, &m_endSize, &m_endAlpha})
        v->assign(std::size_t(m_capacity), 0.0);
    m_color.assign(std::size_t(m_capacity), 0xFFFFFFFFU);
}

bool ParticleSwarm::spawn(quint32 color, double size, double x, double y, double z,
                          SpawnOptions o) {
    if (full())
        return false;
    const int i = m_live++;
    m_x[i] = x;
    m_y[i] = y;
    m_z[i] = z;
    m_vx[i] = o.vx;
    m_vy[i] = o.vy;
    m_vz[i] = 0;
    m_age[i] = o.age;
    m_life[i] = o.life;
    m_size[i] = size;
    m_endSize[i] = o.endSize.value_or(size);
    m_endAlpha[i] = o.endAlpha.value_or((color >> 24) / 255.0);
    m_color[i] = color;
    return true;
}

// Copies a whole slot down during update()'s compaction. Every per-particle array must be listed
// here, or survivors pick up another particle's values.
void ParticleSwarm::move(int from, int to) {
    if (from == to)
        return;
    for (auto* v :
         {&m_x, &m_y, &m_z, &m_vx, &m_vy, &m_vz, &m_age, &m_life, &m_size, &m_endSize, &m_endAlpha})
        (*v)[to] = (*v)[from];
    m_color[to] = m_color[from];
}

void ParticleSwarm::flush() {
    if (!m_node)
        return;
    for (int i = 0; i < m_live; ++i) {
        const double life = m_life[i];
        // An endless or non-positive life keeps t at 0, so the particle holds its start size and
        // alpha. Otherwise both change linearly: alpha 0xCC fading to 0 is 102 at half life.
        const double t =
            std::isfinite(life) && life > 0 ? std::clamp(m_age[i] / life, 0.0, 1.0) : 0.0;
        const double size = m_size[i] + (m_endSize[i] - m_size[i]) * t;
        const double alpha0 = (m_color[i] >> 24) / 255.0;
        const double alpha = alpha0 + (m_endAlpha[i] - alpha0) * t;
        const quint32 a = quint32(std::clamp(std::lround(alpha * 255), 0L, 255L));
        m_node->setParticle(i, m_x[i], m_y[i], m_z[i],
                            {.color = (m_color[i] & 0x00FFFFFFU) | (a << 24), .size = size});
    }
    m_node->count = m_live;
}

void ParticleSwarm::clear() {
    // Slot contents stay behind for later spawns to overwrite; zeroing the node's count makes a
    // flush unnecessary.
    m_live = 0;
    if (m_node)
        m_node->count = 0;
}

} // namespace orva::experiments
