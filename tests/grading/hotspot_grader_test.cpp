/*
 * Checks the grading of points placed on an image against circle, rectangle and polygon regions.
 * Coordinates are fractions of the image's width and height. The grader reads the usable regions
 * from the key, limits and clamps the answer's points, tests them against the regions, and derives
 * score, marks, feedback and reveal from the hits. Region order in marks and reveal follows the
 * key's "correct" list, which matters because the results are compared as dumped text.
 */
#include "grader_test_support.h"
#include "grading/hotspot_grader.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::grading;
using orva::grading::test::j;

namespace {

// The order of the pairs is kept, so the marks under "points" line up with the list given here.
Json points(std::initializer_list<std::pair<double, double>> list) {
    Json out = Json::array();
    for (const auto& [x, y] : list)
        out.push_back({{"x", x}, {"y", y}});
    return Json{{"points", out}};
}

} // namespace

TEST(HotspotGrader, OneCorrectRegionIsAllOrNothing) {
    const Json key =
        j(R"({"regions":[{"id":"c","shape":"circle","cx":0.5,"cy":0.5,"r":0.1}],"correct":["c"]})");
    // Two points are allowed so that the stray one below is counted; under the default limit of
    // one it would be ignored.
    const Json two = j(R"({"max_points":2})");
    EXPECT_EQ(HotspotGrader::grade(two, key, points({{0.5, 0.55}})).score, 1);
    // The region is hit, yet the second point lands in no region and brings the score to 0. The
    // marks still show the hit.
    const GradeResult stray = HotspotGrader::grade(two, key, points({{0.5, 0.5}, {0.9, 0.9}}));
    EXPECT_EQ(stray.score, 0);
    EXPECT_EQ(stray.marks->dump(), R"({"points":[true,false],"hit_regions":["c"]})");
    Json partial = key;
    // Asking for partial scoring changes nothing while there is a single correct region.
    partial["scoring"] = "partial";
    EXPECT_EQ(HotspotGrader::grade(two, partial, points({{0.5, 0.5}, {0.9, 0.9}})).score, 0);
    EXPECT_EQ(HotspotGrader::grade(two, key, Json{{"points", Json::array()}}), GradeResult::zero());
}

TEST(HotspotGrader, SeveralCorrectRegionsArePartial) {
    // A spans 0.1 to 0.4 and B 0.3 to 0.6 on both axes, so they overlap between 0.3 and 0.4. D is
    // a distractor. The repeated A and the unknown X in "correct" are ignored, leaving two correct
    // regions.
    const Json key = j(R"({"regions":[
        {"id":"A","shape":"rect","x":0.1,"y":0.1,"w":0.3,"h":0.3},
        {"id":"B","shape":"rect","x":0.3,"y":0.3,"w":0.3,"h":0.3},
        {"id":"D","shape":"circle","cx":0.9,"cy":0.9,"r":0.05}],
        "correct":["B","A","A","X"],"feedback":{"D":"Not the lens.","A":"fa"}})");
    const Json payload = j(R"({"max_points":3})");
    struct Case {
        Json answer;
        double score;
        const char* marks;
    };
    // The point (0.35, 0.35) lies in the overlap and earns both regions at once, for a full score.
    // A alone gives 1/2, and a further point on D takes that half away. The hit list reads B, A
    // even when A was hit first, because it follows the key.
    const Case cases[] = {
        {points({{0.2, 0.2}, {0.5, 0.5}}), 1, R"({"points":[true,true],"hit_regions":["B","A"]})"},
        {points({{0.2, 0.2}, {0.9, 0.9}}), 0, R"({"points":[true,false],"hit_regions":["A"]})"},
        {points({{0.35, 0.35}}), 1, R"({"points":[true],"hit_regions":["B","A"]})"},
        {points({{0.2, 0.2}}), 0.5, R"({"points":[true],"hit_regions":["A"]})"},
    };
    for (const Case& c : cases) {
        const GradeResult result = HotspotGrader::grade(payload, key, c.answer);
        EXPECT_DOUBLE_EQ(result.score, c.score) << c.answer.dump();
        EXPECT_EQ(result.marks->dump(), c.marks) << c.answer.dump();
    }
    // The second point is 0.01 from the centre of D, inside its radius of 0.05. A has a feedback
    // text too, but it is a correct region, so its text is left out.
    EXPECT_EQ(HotspotGrader::itemFeedback(payload, key, points({{0.2, 0.2}, {0.91, 0.9}})).dump(),
              R"({"D":"Not the lens."})");
    // The reveal shows the correct regions only, never the distractors.
    EXPECT_EQ(HotspotGrader::revealKey(key).dump(),
              R"({"regions":[{"id":"B","shape":"rect","x":0.3,"y":0.3,"w":0.3,"h":0.3},)"
              R"({"id":"A","shape":"rect","x":0.1,"y":0.1,"w":0.3,"h":0.3}],"margin":0.0})");
}

// The limit falls back to 1 when it is missing, zero, a text or a float such as 2.0. Malformed
// entries are removed before the limit applies: the first two here are unusable, yet a limit of 1
// still counts one point. A limit of 25 counts the three valid ones. In the last check (-3, -0.5)
// moves to (0, 0), a corner of the region.
TEST(HotspotGrader, CountsOnlyTheAllowedPoints) {
    const Json key =
        j(R"({"regions":[{"id":"c","shape":"rect","x":0,"y":0,"w":0.2,"h":0.2}],"correct":["c"]})");
    const Json answer = j(R"({"points":[{"x":"a","y":0}, 4, {"x":0.1,"y":0.1}, {"x":0.9,"y":0.9},
                                        {"x":0.5,"y":0.5}]})");
    const struct {
        const char* payload;
        size_t counted;
    } limits[] = {{R"({})", 1},
                  {R"({"max_points":0})", 1},
                  {R"({"max_points":"3"})", 1},
                  {R"({"max_points":2})", 2},
                  {R"({"max_points":25})", 3},
                  {R"({"max_points":2.0})", 1}};
    for (const auto& l : limits)
        EXPECT_EQ((*HotspotGrader::grade(j(l.payload), key, answer).marks)["points"].size(),
                  l.counted)
            << l.payload;
    // Points outside the image are moved to its edge.
    EXPECT_EQ(HotspotGrader::grade(Json::object(), key, points({{-3, -0.5}})).score, 1);
}

// The probe (0.5, 0.5) for the refused shapes lies on the line from (0,0) to (1,1), so a two-point
// polygon would be hit if it were kept. One bad point refuses the whole polygon.
TEST(HotspotGrader, ShapesFrameAndMargin) {
    const auto hits = [](const char* region, const char* extra, double x, double y) {
        // The extra text is pasted straight after the regions array, so it must be empty or start
        // with a comma. With one correct region and one point, a score of 1 means a hit.
        Json key = j(std::string(R"({"correct":["r"],"regions":[)") + region + "]" + extra + "}");
        return HotspotGrader::grade(Json::object(), key, points({{x, y}})).score == 1;
    };
    const char* circle = R"({"id":"r","shape":"circle","cx":0.5,"cy":0.5,"r":0.1})";
    const char* wide = R"(,"frame":{"width":2,"height":1})";
    // On a frame twice as wide as high, r 0.1 reaches 0.1 across and 0.2 down.
    EXPECT_TRUE(hits(circle, wide, 0.599, 0.5));
    EXPECT_FALSE(hits(circle, wide, 0.61, 0.5));
    EXPECT_TRUE(hits(circle, wide, 0.5, 0.699));
    EXPECT_FALSE(hits(circle, wide, 0.5, 0.71));
    EXPECT_TRUE(hits(circle, R"(,"frame":{"width":0,"height":-1})", 0.5, 0.599));

    const char* rect = R"({"id":"r","shape":"rect","x":0.2,"y":0.2,"w":0.2,"h":0.2})";
    // The right edge is at 0.4, so the point is 0.015 outside and a margin of 0.02 reaches it. A
    // negative margin does not widen the region.
    EXPECT_TRUE(hits(rect, R"(,"margin":0.02)", 0.415, 0.3));
    EXPECT_FALSE(hits(rect, "", 0.415, 0.3));
    EXPECT_FALSE(hits(rect, R"(,"margin":-0.5)", 0.415, 0.3));

    const char* triangle =
        R"({"id":"r","shape":"polygon","points":[[0.1,0.1],[0.5,0.1],[0.1,0.5]]})";
    EXPECT_TRUE(hits(triangle, "", 0.2, 0.2));
    EXPECT_TRUE(hits(triangle, "", 0.3, 0.3));         // exactly on the slanted edge
    EXPECT_TRUE(hits(triangle, "", 0.1, 0.05 + 0.05)); // a vertex
    // The slanted edge is x + y = 0.6, so this point is 0.04/√2, about 0.028, outside. The margin
    // of 0.03 in the next check just covers it.
    EXPECT_FALSE(hits(triangle, "", 0.32, 0.32));
    EXPECT_TRUE(hits(triangle, R"(,"margin":0.03)", 0.32, 0.32));

    // Refused shapes are ignored, and so is their id in "correct".
    for (const char* bad : {R"({"id":"r","shape":"polygon","points":[[0,0],[1,1]]})",
                            R"({"id":"r","shape":"polygon","points":[[0,0],[1,1],[1]]})",
                            R"({"id":"r","shape":"polygon","points":[[0,0],[1,1],{"x":1}]})",
                            R"({"id":"r","shape":"circle","cx":0.5,"cy":0.5,"r":-1})",
                            R"({"id":"r","shape":"square","x":0,"y":0})"})
        EXPECT_FALSE(hits(bad, "", 0.5, 0.5)) << bad;
}

// Region a is defined twice and the later circle at 0.9 counts. With the earlier one at 0.1, the
// point (0.9, 0.9) would be a stray and the score would not be 1. The reveal shows the later shape
// as well, together with the key's margin.
TEST(HotspotGrader, LaterRegionReplacesEarlierInPlace) {
    const Json key = j(R"({"regions":[
        {"id":"a","shape":"circle","cx":0.1,"cy":0.1,"r":0.05},
        {"id":"b","shape":"circle","cx":0.5,"cy":0.5,"r":0.05},
        {"id":"a","shape":"circle","cx":0.9,"cy":0.9,"r":0.05}],"correct":["b","a"],"margin":0.01})");
    EXPECT_EQ(
        HotspotGrader::grade(j(R"({"max_points":2})"), key, points({{0.9, 0.9}, {0.5, 0.5}})).score,
        1);
    EXPECT_EQ(HotspotGrader::revealKey(key).dump(),
              R"({"regions":[{"id":"b","shape":"circle","cx":0.5,"cy":0.5,"r":0.05},)"
              R"({"id":"a","shape":"circle","cx":0.9,"cy":0.9,"r":0.05}],"margin":0.01})");
}
