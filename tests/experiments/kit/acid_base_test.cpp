/*
 * Tests acid and base chemistry together with the helpers that animate it. Each pH from the solver
 * is checked twice: against a tabulated value, then by putting it back into a charge balance
 * written out separately, which catches errors too small for two decimals. Indicator tests follow
 * a pH to a fraction and a fraction to a colour or a colour name. The remaining tests cover a
 * threshold test, cable curves, and a particle swarm that writes into the buffers of a shared
 * scene node.
 */
#include "lab3d/experiments/kit/acid_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::experiments;
using orva::lab3d::Particles3D;
using orva::lab3d::Vec3;

namespace {

// Ion product of water at 25 °C; it ties the hydroxide concentration to h both here and in the
// titration check.
constexpr double kw = 1e-14;
const double kaAcetic = std::pow(10.0, -4.76);
const double kaAmmonium = std::pow(10.0, -9.25);

// Positive minus negative charge over the larger of the two, from species written out here
// rather than through the solver's own function.
double solutionImbalance(PhSolution s, double c, double ph) {
    // Both sums start with the ions of water, which keeps them above zero and makes the final
    // division valid even for very dilute solutions.
    const double h = std::pow(10.0, -ph);
    const double oh = kw / h;
    double plus = h, minus = oh;
    switch (s) {
    case PhSolution::hcl:
        minus += c;
        break;
    case PhSolution::naoh:
        plus += c;
        break;
    case PhSolution::ch3cooh:
        // A weak acid counts only its ionised share, c Ka / (Ka + h); the neutral molecules carry
        // no charge. The ammonium share below is the mirror image and grows with h.
        minus += c / (1 + h / kaAcetic);
        break;
    case PhSolution::nh3:
        plus += c / (1 + kaAmmonium / h);
        break;
    case PhSolution::nacl:
        plus += c;
        minus += c;
        break;
    }
    // Dividing by the larger sum makes the result relative, so one tolerance serves both 0.01 and
    // 1e-4 mol/L.
    return (plus - minus) / std::max(plus, minus);
}

// Averages the four 8-bit channels separately, so no carry can spill from one into the next. A
// half rounds up: 0xF2 and 0x2E give 144, while 0x1B and 0x5B give 59.
quint32 channelMix(quint32 a, quint32 b) {
    quint32 out = 0;
    for (int shift : {24, 16, 8, 0})
        out |= quint32(std::lround((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2.0)) << shift;
    return out;
}

// Reports the worst channel rather than a sum. A limit of 1 thus allows for different rounding but
// not for a visible shift in any channel.
int channelDistance(quint32 a, quint32 b) {
    int worst = 0;
    for (int shift : {24, 16, 8, 0})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

} // namespace

TEST(AcidBase, SolutionPhMatchesTheChargeBalance) {
    struct Case {
        PhSolution s;
        double c;
        double ph;
    };
    // The weak cases need the full equation. For acetic acid the shortcut (pKa - log c) / 2 gives
    // 3.38 at 0.01 and 4.38 at 1e-4, outside the tolerance around 3.39 and 4.47.
    const Case cases[] = {{PhSolution::nacl, 0.01, 7.00},    {PhSolution::nacl, 0.1, 7.00},
                          {PhSolution::hcl, 0.01, 2.00},     {PhSolution::naoh, 0.01, 12.00},
                          {PhSolution::ch3cooh, 0.01, 3.39}, {PhSolution::nh3, 0.01, 10.62},
                          {PhSolution::hcl, 1e-4, 4.00},     {PhSolution::ch3cooh, 1e-4, 4.47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(PhSolutions::name(c.s).toStdString() + " " + std::to_string(c.c));
        const double ph = AcidBase::phSolution(c.s, c.c);
        EXPECT_NEAR(ph, c.ph, 0.005);
        EXPECT_NEAR(solutionImbalance(c.s, c.c, ph), 0, 1e-9);
    }
}

TEST(AcidBase, TitrationPhMatchesTheChargeBalance) {
    struct Case {
        bool strong;
        double vb;
        double ph;
    };
    // Equivalence is at 20, where equal amounts have been mixed. At 10 half the weak acid is
    // neutralised and pH equals pKa, 4.76. At 19.9 the ratio is 199, so pH is 4.76 + 2.30 = 7.06.
    // At 40 the strong case has 0.1 × 20 / 60 = 0.033 of base left, giving 12.52.
    const Case cases[] = {{false, 0, 2.88}, {false, 10, 4.76}, {false, 20, 8.73},  {true, 0, 1.00},
                          {true, 20, 7.00}, {true, 40, 12.52}, {false, 19.9, 7.06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strong) + " " + std::to_string(c.vb));
        const double ph = AcidBase::phTitration(c.strong, 0.1, 0.1, 20, c.vb);
        EXPECT_NEAR(ph, c.ph, 0.005);
        const double h = std::pow(10.0, -ph);
        // Adding base also dilutes, so acid and sodium are both spread over the combined volume
        // before the charges are compared.
        const double total = 20 + c.vb;
        const double acid = 0.1 * 20 / total;
        const double sodium = 0.1 * c.vb / total;
        const double anion = c.strong ? acid : acid / (1 + h / kaAcetic);
        const double plus = sodium + h;
        const double minus = kw / h + anion;
        EXPECT_NEAR((plus - minus) / std::max(plus, minus), 0, 1e-9);
    }
}

TEST(AcidBase, SolutionsParseAndDissociate) {
    EXPECT_EQ(PhSolutions::parse(QStringLiteral("nh3")), PhSolution::nh3);
    // An unknown name falls back to acetic acid instead of failing.
    EXPECT_EQ(PhSolutions::parse(QStringLiteral("vinegar")), PhSolution::ch3cooh);
    EXPECT_EQ(PhSolutions::formula(PhSolution::ch3cooh), QStringLiteral("CH₃COOH"));
    EXPECT_EQ(PhSolutions::tauF(PhSolution::hcl, 0.01), 1.0);
    // Salt does not react with water, so it has no dissociation fraction at all, which is
    // different from a fraction of zero.
    EXPECT_FALSE(PhSolutions::tauF(PhSolution::nacl, 1e-7));
    // At pH = pKa half of each weak species has reacted with water.
    EXPECT_NEAR(*PhSolutions::tauF(PhSolution::ch3cooh, kaAcetic), 0.5, 1e-12);
    EXPECT_NEAR(*PhSolutions::tauF(PhSolution::nh3, kaAmmonium), 0.5, 1e-12);
}

TEST(AcidBase, IndicatorsTurnAcrossTheirRanges) {
    const auto p = TitrationIndicator::phenolphthalein;
    // The ends of the turning range are defined as 10% and 90% converted, so 8.2 to 10.0 puts the
    // midpoint at 9.1.
    EXPECT_NEAR(TitrationIndicators::fraction(p, 8.2), 0.1, 1e-12);
    EXPECT_NEAR(TitrationIndicators::fraction(p, 9.1), 0.5, 1e-12);
    EXPECT_NEAR(TitrationIndicators::fraction(p, 10.0), 0.9, 1e-12);
    EXPECT_NEAR(TitrationIndicators::fraction(TitrationIndicator::helianthine, 3.1), 0.1, 1e-12);
    EXPECT_EQ(TitrationIndicators::parse(QStringLiteral("bbt")), TitrationIndicator::bbt);
    EXPECT_EQ(TitrationIndicators::parse(QStringLiteral("litmus")), p);

    const auto bbt = TitrationIndicator::bbt;
    // The middle colour sits at 0.5, so a fraction of 0.25 is halfway between the first two
    // colours.
    EXPECT_LE(channelDistance(TitrationIndicators::colorAt(bbt, 0.25),
                              channelMix(0xCCF2D21B, 0xCC2E9E5B)),
              1);
    // Fractions outside 0 to 1 are held at the end colours, and NaN takes the acid colour.
    EXPECT_EQ(TitrationIndicators::colorAt(bbt, -1), 0xCCF2D21BU);
    EXPECT_EQ(TitrationIndicators::colorAt(bbt, std::nan("")), 0xCCF2D21BU);
    EXPECT_EQ(TitrationIndicators::colorAt(bbt, 2), 0xCC1E5BD8U);
    EXPECT_EQ(TitrationIndicators::baseColor(p), 0xD1D05EEEU);
    EXPECT_EQ(TitrationIndicators::colorName(p, 0.05), QStringLiteral("colorless"));
    EXPECT_EQ(TitrationIndicators::colorName(p, 0.5), QStringLiteral("pale_pink"));
    EXPECT_EQ(TitrationIndicators::colorName(p, 0.95), QStringLiteral("pink"));

    EXPECT_LE(channelDistance(UniversalIndicator::colorAt(4), channelMix(0xCCFB8C00, 0xCCFDD835)),
              1);
    EXPECT_EQ(UniversalIndicator::colorAt(20), 0xCC6A1B9AU);
}

// The arguments are previous value, new value and level. Reaching the level counts, but starting
// on it does not, so a value that climbs in steps triggers once. With NaN in either tested place
// there is no crossing.
TEST(AcidBase, CrossedUpCountsOnlyAnUpwardCrossing) {
    EXPECT_TRUE(crossedUp(0.9, 1.0, 1.0));
    EXPECT_FALSE(crossedUp(1.0, 1.2, 1.0));
    EXPECT_FALSE(crossedUp(1.2, 0.9, 1.0));
    EXPECT_FALSE(crossedUp(std::nan(""), 2, 1.0));
    EXPECT_FALSE(crossedUp(0, 2, std::nan("")));
}

TEST(AcidBase, CableArchesAboveItsHigherEnd) {
    // The size of the list sets the number of samples, and the curve is written into it, both ends
    // included.
    QList<Vec3> points(14);
    const Vec3 a{0, 1, 0};
    const Vec3 b{2, 2, 1};
    cableBetween(points, a, b, 0.6);
    EXPECT_EQ(points.first(), a);
    EXPECT_EQ(points.last(), b);
    double top = 0;
    for (const Vec3& p : points)
        top = std::max(top, p.y);
    EXPECT_GT(top, 2.0);
    EXPECT_LT(top, 2.6);

    // A single sample leaves no interval to divide the curve by, so the start point is expected.
    QList<Vec3> one(1);
    quadraticBezier(one, a, {5, 5, 5}, b);
    EXPECT_EQ(one.first(), a);
}

// A full swarm refuses a new particle through its return value and leaves the live ones alone.
// Once particles land, their slots can be used again.
TEST(ParticleSwarm, RefusesBeyondCapacityAndLandsOnTheFloor) {
    auto node = std::make_shared<Particles3D>(12, 0xFFFFFFFF);
    ParticleSwarm swarm(node);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(swarm.spawn(0xFF00FF00, 0.03, i * 0.1, 1, 0.5));
    EXPECT_FALSE(swarm.spawn(0xFF00FF00, 0.03, 0, 1, 0));
    EXPECT_EQ(swarm.live(), 12);

    const float* before = node->positions.data();
    int landed = 0;
    double lastX = -1;
    // For a drop starting at rest, gravity raises its speed to 1.2 before it moves, so y goes from
    // 1 to 0.88, below the floor. Moving first would leave it at 1 and nothing would land.
    swarm.update(0.1, {.floor = 0.9, .gravity = 12}, [&](double x, double z) {
        ++landed;
        EXPECT_GT(x, lastX); // in slot order, with their new position
        EXPECT_DOUBLE_EQ(z, 0.5);
        lastX = x;
    });
    EXPECT_EQ(landed, 12);
    EXPECT_EQ(node->count, 0);
    // The buffer must stay at the same address: update works in place and does not reallocate.
    EXPECT_EQ(node->positions.data(), before);
    EXPECT_TRUE(swarm.spawn(0xFF00FF00, 0.03, 0, 1, 0));
}

TEST(ParticleSwarm, FadesOverItsLifeAndPacksSurvivors) {
    auto node = std::make_shared<Particles3D>(4, 0xFFFFFFFF);
    ParticleSwarm swarm(node);
    // At 0.3 of a 0.6 life the particle is halfway: alpha 0x80 fades to 0x40 and size 0.1 grows to
    // 0.2. Index 4 below is the y of the second particle, three floats each.
    swarm.spawn(0x80FF0000, 0.1, 0, 1, 0, {.endAlpha = 0.0, .endSize = 0.3, .life = 0.6});
    swarm.spawn(0xFF0000FF, 0.1, 1, 1, 0, {.vy = 1});
    swarm.update(0.3);
    ASSERT_EQ(node->count, 2);
    EXPECT_EQ(node->colors[0] >> 24, 0x40U);
    EXPECT_NEAR(node->sizes[0], 0.2, 1e-6);
    EXPECT_NEAR(node->positions[4], 1.3, 1e-6); // the second rose with its speed

    swarm.update(0.3, {.ceiling = 10});
    ASSERT_EQ(swarm.live(), 1);
    EXPECT_DOUBLE_EQ(swarm.position(0).x, 1); // the survivor moved to slot 0
    EXPECT_EQ(node->colors[0], 0xFF0000FFU);

    // The survivor stands at 1.6 and rises at 1 per second, which carries it to 11.6, past the
    // ceiling that removes it.
    swarm.update(10, {.ceiling = 5});
    EXPECT_EQ(swarm.live(), 0);
    swarm.spawn(0xFF0000FF, 0.1, 0, 0, 0);
    // Clearing has to reach the node at once, with no update in between.
    swarm.clear();
    EXPECT_EQ(node->count, 0);
}
