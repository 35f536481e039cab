// Page transitions as pure functions of shape, direction and progress.
#include "ui/navigation/page_transitions.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using PageShape = TransitionShape;
using TransitionsUnderTest = AppPageTransitionsBuilder;

// One call and its result. The loop below picks the function from `entering`, passes `shape`,
// `direction` and `progress`, and prints `label` when a value differs.
struct TransformCase {
    const char* label;
    // True asks for the transform of the page that arrives, false for that of the page it covers,
    // so one shape can have rows of both sorts.
    bool entering;
    PageShape shape;
    Qt::LayoutDirection direction;
    qreal progress;
    // Braced in the order offset, opacity, scale; a row that lists only an offset change still has
    // to spell out 1.0 for the other two.
    PageTransform expected;
};

TEST(PageTransitionsTest, OffsetsOpacitiesAndScales) {
    constexpr auto rtl = Qt::RightToLeft;
    constexpr auto ltr = Qt::LeftToRight;
    // The middle rows pin the curves. Ease-out leaves (1 - p)^3 of the offset: 0.125 at 0.5 and
    // 0.729 at 0.1. Ease-in has covered p^3, again 0.125 at 0.5. The deeper fade runs over 0.1..1,
    // so 0.5 gives (0.5 - 0.1) / 0.9. The conclusion's scale eases in and out: at 0.3 it has done
    // 4 * 0.3^3 = 0.108 of the 0.04 growth, at 0.5 half of it, hence 0.98.
    const TransformCase cases[] = {
        // A deeper page enters from the left in RTL, from the right in LTR; ease-out cubic.
        {"deeper rtl start", true, PageShape::deeper, rtl, 0.0, {{-0.06, 0}, 0.0, 1.0}},
        {"deeper ltr start", true, PageShape::deeper, ltr, 0.0, {{0.06, 0}, 0.0, 1.0}},
        {"deeper ltr middle",
         true,
         PageShape::deeper,
         ltr,
         0.5,
         {{0.06 * 0.125, 0}, 0.4 / 0.9, 1.0}},
        {"deeper fade starts late",
         true,
         PageShape::deeper,
         ltr,
         0.1,
         {{0.06 * 0.729, 0}, 0.0, 1.0}},
        {"deeper end", true, PageShape::deeper, rtl, 1.0, {{0, 0}, 1.0, 1.0}},
        // The page beneath shifts the other way, ease-in cubic.
        {"covered rtl end", false, PageShape::deeper, rtl, 1.0, {{0.04, 0}, 1.0, 1.0}},
        {"covered ltr end", false, PageShape::deeper, ltr, 1.0, {{-0.04, 0}, 1.0, 1.0}},
        {"covered ltr middle", false, PageShape::deeper, ltr, 0.5, {{-0.04 * 0.125, 0}, 1.0, 1.0}},
        // A takeover rises from below and fades over the whole run; nothing beneath moves.
        {"takeover start", true, PageShape::takeover, rtl, 0.0, {{0, 0.06}, 0.0, 1.0}},
        {"takeover middle", true, PageShape::takeover, ltr, 0.5, {{0, 0.06 * 0.125}, 0.5, 1.0}},
        {"covered takeover", false, PageShape::takeover, rtl, 1.0, {{0, 0}, 1.0, 1.0}},
        // The conclusion fades in over 0.3..1 and grows from 0.96.
        {"conclude start", true, PageShape::conclude, rtl, 0.0, {{0, 0}, 0.0, 0.96}},
        {"conclude fade starts",
         true,
         PageShape::conclude,
         rtl,
         0.3,
         {{0, 0}, 0.0, 0.96 + 0.04 * 0.108}},
        {"conclude middle", true, PageShape::conclude, ltr, 0.5, {{0, 0}, 0.2 / 0.7, 0.98}},
        {"conclude end", true, PageShape::conclude, ltr, 1.0, {{0, 0}, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        const PageTransform t =
            c.entering ? TransitionsUnderTest::entering(c.shape, c.direction, c.progress)
                       : TransitionsUnderTest::covered(c.shape, c.direction, c.progress);
        // The expected values are products and quotients of doubles, so they are compared within
        // 1e-9 and not for equality. EXPECT lets the remaining rows run after a mismatch.
        EXPECT_NEAR(t.offset.x(), c.expected.offset.x(), 1e-9) << c.label;
        EXPECT_NEAR(t.offset.y(), c.expected.offset.y(), 1e-9) << c.label;
        EXPECT_NEAR(t.opacity, c.expected.opacity, 1e-9) << c.label;
        EXPECT_NEAR(t.scale, c.expected.scale, 1e-9) << c.label;
    }
}

TEST(PageTransitionsTest, ShapeDurationsAndFlights) {
    // The conclusion goes by the route name alone: both values of the flag give the same shape.
    EXPECT_EQ(TransitionsUnderTest::shapeOf(u"quiz-result", false), PageShape::conclude);
    EXPECT_EQ(TransitionsUnderTest::shapeOf(u"quiz-result", true), PageShape::conclude);
    EXPECT_EQ(TransitionsUnderTest::shapeOf(u"exam-pdf", true), PageShape::takeover);
    EXPECT_EQ(TransitionsUnderTest::shapeOf(u"summary", false), PageShape::deeper);
    EXPECT_EQ(TransitionsUnderTest::popDuration, std::chrono::milliseconds(220));

    // The two rectangles differ in x, y, width and height by different amounts, so a flight that
    // mixed up two of them would show. Halfway, x is 50, y is 20, the width (10 + 50) / 2 = 30 and
    // the height (10 + 30) / 2 = 20.
    const QRectF lower(0, 0, 10, 10);
    const QRectF upper(100, 40, 50, 30);
    EXPECT_EQ(TransitionsUnderTest::flight(lower, upper, 0.0), lower);
    EXPECT_EQ(TransitionsUnderTest::flight(lower, upper, 1.0), upper);
    EXPECT_EQ(TransitionsUnderTest::flight(lower, upper, 0.5), QRectF(50, 20, 30, 20));
}

} // namespace
} // namespace orva::ui
