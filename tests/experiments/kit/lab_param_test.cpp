/*
 * Checks how a parameter description turns untrusted JSON into a usable lab value, and how the
 * related text keys, conditions and JSON output behave. The shared constants describe one toggle,
 * several sliders and one choice, and the coerce table runs raw input through them. Input of an
 * unusable type or text gives an empty optional, while a finite number outside a slider's range is
 * pulled back to its nearest end. The remaining tests build on the same constants, so changing a
 * range, step or option list also changes the expected results.
 */
#include "lab3d/experiments/kit/lab_param.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::experiments;
using orva::Json;

namespace {

const LabParam toggle{
    .key = QStringLiteral("drag"), .kind = LabParamKind::toggle, .defaultValue = false};
// The step grid starts at min, not at zero: input 0.33 lies 2.6 steps above 0.2, rounds to 3 steps
// and becomes 0.35.
const LabParam slider{.key = QStringLiteral("length"),
                      .kind = LabParamKind::slider,
                      .defaultValue = 1.0,
                      .min = 0.2,
                      .max = 2.0,
                      .step = 0.05,
                      .unit = QStringLiteral("m"),
                      .decimals = 2};
// With step 0 there is no linear grid, so the E12 series alone picks the value: 5000 falls between
// 4700 and 5600 and goes to the nearer 4700.
const LabParam e12Slider{.key = QStringLiteral("r"),
                         .kind = LabParamKind::slider,
                         .defaultValue = 1000.0,
                         .min = 100.0,
                         .max = 100000.0,
                         .step = 0.0,
                         .logScale = true,
                         .snap = LabSnap::e12};
// A log scale does not turn off the linear step: 451 is 2.51 steps of 100 above 200, so it rounds
// to 3 steps and gives 500.
const LabParam steppedLog{.key = QStringLiteral("c"),
                          .kind = LabParamKind::slider,
                          .defaultValue = 1000.0,
                          .min = 200.0,
                          .max = 36000.0,
                          .step = 100.0,
                          .logScale = true};
// The 1-2-5 series repeats in each decade, so 0.003 lies between 0.002 and 0.005 and becomes
// 0.002.
const LabParam concentration{.key = QStringLiteral("conc"),
                             .kind = LabParamKind::slider,
                             .defaultValue = 0.1,
                             .min = 0.001,
                             .max = 1.0,
                             .step = 0.0,
                             .logScale = true,
                             .snap = LabSnap::oneTwoFive,
                             .decimals = 3};
const LabParam choice{.key = QStringLiteral("planet"),
                      .kind = LabParamKind::choice,
                      .defaultValue = QStringLiteral("earth"),
                      .options = QStringList{QStringLiteral("earth"), QStringLiteral("moon")}};

// One row of the table. An empty expected value means the input is refused, which differs from
// being clamped or snapped.
struct CoerceCase {
    const char* name;
    const LabParam* param;
    Json raw;
    // The comparison covers the held type as well as the value, so a toggle has to yield a bool
    // even when the raw input was the number 2.5.
    std::optional<LabValue> expected;
};

TEST(LabParam, CoerceTable) {
    const double inf = std::numeric_limits<double>::infinity();
    const CoerceCase cases[] = {
        {"toggle 0", &toggle, 0, false},
        {"toggle 2.5", &toggle, 2.5, true},
        {"toggle bool", &toggle, true, true},
        {"toggle '1'", &toggle, "1", true},
        {"toggle 'false'", &toggle, "false", false},
        {"toggle 'yes'", &toggle, "yes", std::nullopt},
        {"toggle null", &toggle, nullptr, std::nullopt},
        {"slider '0.33'", &slider, "0.33", 0.35},
        {"slider 5", &slider, 5, 2.0},
        {"slider 0", &slider, 0, 0.2},
        {"slider 1.125 rounds half away", &slider, 1.125, 1.15},
        {"slider 'abc'", &slider, "abc", std::nullopt},
        {"slider 'Infinity'", &slider, "Infinity", std::nullopt},
        {"slider infinity", &slider, inf, std::nullopt},
        {"slider bool", &slider, true, std::nullopt},
        {"slider list", &slider, Json::array({1}), std::nullopt},
        {"e12 4700", &e12Slider, 4700, 4700.0},
        {"e12 5000", &e12Slider, 5000, 4700.0},
        {"e12 4000", &e12Slider, 4000, 3900.0},
        {"e12 50 clamps", &e12Slider, 50, 100.0},
        {"e12 99999 stays in range", &e12Slider, 99999, 100000.0},
        {"log with step", &steppedLog, 451, 500.0},
        {"oneTwoFive 0.003", &concentration, 0.003, 0.002},
        {"choice moon", &choice, "moon", QStringLiteral("moon")},
        {"choice mars", &choice, "mars", std::nullopt},
        {"choice number", &choice, 1, std::nullopt},
    };
    // The row name is printed on failure, since the loop gives every row the same source line.
    for (const CoerceCase& c : cases)
        EXPECT_EQ(c.param->coerce(c.raw), c.expected) << c.name;
}

TEST(LabParam, SliderResultIsFreeOfStepNoise) {
    // 0.2 + 3 × 0.05 is 0.35000000000000003 in doubles; the result is the double nearest 0.35.
    const auto v = slider.coerce(0.36);
    // Stops the test before the optional is dereferenced, should the input be refused.
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<double>(*v), 0.35);
    // No kind is given here, and std::get<double> below throws unless the default kind yields a
    // double.
    const LabParam fine{.key = QStringLiteral("h"), .min = 0.0, .max = 1.0, .step = 0.1};
    EXPECT_EQ(std::get<double>(*fine.coerce(0.3)), 0.3); // 3 × 0.1 is 0.30000000000000004
}

TEST(LabParam, ChoiceWithoutOptionsRefusesEverything) {
    // The default value "a" does not count as an option, so even that text is refused while the
    // option list is empty.
    const LabParam bare{.key = QStringLiteral("mode"),
                        .kind = LabParamKind::choice,
                        .defaultValue = QStringLiteral("a")};
    EXPECT_EQ(bare.coerce("a"), std::nullopt);
}

TEST(LabParam, TextKeysAndCondition) {
    EXPECT_EQ(slider.labelKey(QStringLiteral("simple-pendulum")),
              "lab.simple-pendulum.param.length");
    EXPECT_EQ(choice.optionKey(QStringLiteral("satellite-orbit"), QStringLiteral("moon")),
              "lab.satellite-orbit.opt.planet.moon");

    // The condition needs its key present with an equal value of the same type, so a missing key
    // makes it false rather than an error.
    const LabCondition whenDrag{QStringLiteral("drag"), true};
    EXPECT_TRUE(whenDrag.holds({{QStringLiteral("drag"), true}}));
    EXPECT_FALSE(whenDrag.holds({{QStringLiteral("drag"), false}}));
    EXPECT_FALSE(whenDrag.holds({}));
    EXPECT_FALSE(whenDrag.holds({{QStringLiteral("drag"), 1.0}})); // a double is not a bool
}

TEST(LabParam, ValueToJsonKeepsTheKind) {
    EXPECT_EQ(labValueToJson(true), Json(true));
    // A whole number such as 2.0 has to stay a JSON float, otherwise a reader could take a slider
    // value for an integer.
    EXPECT_TRUE(labValueToJson(2.0).is_number_float());
    EXPECT_EQ(labValueToJson(QStringLiteral("moon")), Json("moon"));
}

} // namespace
