/*
 * Grades points placed on an image by testing each against the regions the key names as correct.
 * The key's regions are parsed once into typed shapes, the answer's points are limited and
 * clamped, and contains() joins the two, using the frame for the image's proportions and the
 * margin for leniency. Points and regions share coordinates in which 0 to 1 spans the image on
 * each axis. Feedback uses the same test on the regions that are not correct, and the reveal
 * writes the correct ones back as JSON.
 */
#include "grading/hotspot_grader.h"

#include "core/json/json_coercion.h"
#include "core/util/overloaded.h"
#include "grading/grading_coercion.h"

#include <QList>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace orva::grading {

namespace {

// Upper bound on the points taken from an answer, whatever the payload allows.
constexpr int kMaxPoints = 10;

// The image's proportions and the tolerance around regions. Width and height scale the 0 to 1
// coordinates so that distances on both axes can be compared; the margin is a fraction in those
// coordinates.
struct Frame {
    double width = 1;
    double height = 1;
    double margin = 0;

    // Values that are missing, not numeric or not above zero leave the default, so the sides stay
    // positive and the margin is never negative.
    static Frame of(const Json& key) {
        Frame out;
        if (const Json* frame = coerceMapRef(field(key, "frame"))) {
            if (auto w = coerceNum(field(*frame, "width")); w && *w > 0)
                out.width = *w;
            if (auto h = coerceNum(field(*frame, "height")); h && *h > 0)
                out.height = *h;
        }
        if (auto m = coerceNum(field(key, "margin")); m && *m > 0)
            out.margin = *m;
        return out;
    }
};

// Centre and radius; the radius is a fraction of the image's width, not of its height.
struct Circle {
    double cx, cy, r;
};
// The corner with the smallest coordinates, and an extent that parseRegion keeps from being
// negative.
struct Rect {
    double x, y, w, h;
};
// At least three corners, ensured by parseRegion. The last joins the first, so the start need not
// be repeated.
struct Polygon {
    QList<QPointF> vertices;
};
using Region = std::variant<Circle, Rect, Polygon>;

// Gives none for an unknown shape, a missing or non-numeric measure or a negative size; regionsOf
// then leaves the region out.
std::optional<Region> parseRegion(const Json& map) {
    const Json& shape = field(map, "shape");
    auto num = [&](const char* name) { return coerceNum(field(map, name)); };
    if (shape == "circle") {
        const auto cx = num("cx"), cy = num("cy"), r = num("r");
        if (cx && cy && r && *r >= 0)
            return Circle{*cx, *cy, *r};
    } else if (shape == "rect") {
        const auto x = num("x"), y = num("y"), w = num("w"), h = num("h");
        if (x && y && w && h && *w >= 0 && *h >= 0)
            return Rect{*x, *y, *w, *h};
    } else if (shape == "polygon") {
        const Json& points = field(map, "points");
        if (!points.is_array() || points.size() <= 2)
            return std::nullopt;
        Polygon polygon;
        for (const Json& vertex : points) {
            // One malformed corner rejects the whole polygon, since skipping it would change the
            // outline.
            if (!vertex.is_array() || vertex.size() != 2 || !vertex[0].is_number() ||
                !vertex[1].is_number())
                return std::nullopt;
            polygon.vertices.append({vertex[0].get<double>(), vertex[1].get<double>()});
        }
        return polygon;
    }
    return std::nullopt;
}

bool contains(const Region& region, const Frame& f, QPointF p) {
    const double x = p.x(), y = p.y();
    const double m = f.margin;
    return std::visit(
        orva::overloaded{
            [&](const Circle& c) {
                // Scaling makes the circle round on the image instead of in the stored
                // coordinates. In a 200 by 100 frame with r = 0.1 and no margin the reach is 20,
                // which is 0.1 across but 0.2 down. The small addition absorbs rounding at the
                // rim.
                const double dx = (x - c.cx) * f.width;
                const double dy = (y - c.cy) * f.height;
                const double reach = (c.r + m) * f.width + 1e-6;
                return dx * dx + dy * dy <= reach * reach;
            },
            [&](const Rect& r) {
                // The margin moves all four sides outwards in the stored coordinates, without the
                // frame; 1e-9 absorbs rounding at the edges.
                return r.x - m - 1e-9 <= x && x <= r.x + r.w + m + 1e-9 && r.y - m - 1e-9 <= y &&
                       y <= r.y + r.h + m + 1e-9;
            },
            [&](const Polygon& poly) {
                const auto& v = poly.vertices;
                const qsizetype n = v.size();
                // Counts the edges crossed by a ray from the point towards larger x: an odd number
                // means inside. An edge is considered only if its ends lie on different sides of
                // y, which skips horizontal edges and so keeps yj - yi from being zero.
                bool inside = false;
                for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
                    const double xi = v[i].x(), yi = v[i].y(), xj = v[j].x(), yj = v[j].y();
                    if ((y < yi) != (y < yj) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
                if (inside)
                    return true;
                // The margin, measured in the image's true proportions.
                const double px = x * f.width, py = y * f.height;
                // Even without a margin a tiny reach remains, so a point on the outline counts.
                const double reach = m * f.width + 1e-6;
                for (qsizetype k = 0; k < n; ++k) {
                    const double ax = v[k].x() * f.width, ay = v[k].y() * f.height;
                    const double bx = v[(k + 1) % n].x() * f.width;
                    const double by = v[(k + 1) % n].y() * f.height;
                    const double ex = bx - ax, ey = by - ay;
                    const double length2 = ex * ex + ey * ey;
                    // The position of the nearest point along the edge, kept between its ends. For
                    // an edge from (0,0) to (10,0) and the point (12,1), t is 1.2 and becomes 1,
                    // so the distance is taken to (10,0). Repeated corners give an edge of length
                    // zero, where t is 0 to avoid dividing by zero.
                    double t = length2 == 0 ? 0 : ((px - ax) * ex + (py - ay) * ey) / length2;
                    t = std::clamp(t, 0.0, 1.0);
                    const double dx = px - (ax + t * ex), dy = py - (ay + t * ey);
                    if (dx * dx + dy * dy <= reach * reach)
                        return true;
                }
                return false;
            },
        },
        region);
}

// Built from the parsed shape, so only the fields grading uses are passed on.
Json regionJson(const QString& id, const Region& region) {
    const std::string idText = core::toStdString(id);
    return std::visit(
        orva::overloaded{
            [&](const Circle& c) {
                return Json{
                    {"id", idText}, {"shape", "circle"}, {"cx", c.cx}, {"cy", c.cy}, {"r", c.r}};
            },
            [&](const Rect& r) {
                return Json{{"id", idText}, {"shape", "rect"}, {"x", r.x},
                            {"y", r.y},     {"w", r.w},        {"h", r.h}};
            },
            [&](const Polygon& p) {
                Json points = Json::array();
                for (const QPointF& v : p.vertices)
                    points.push_back(Json::array({v.x(), v.y()}));
                return Json{{"id", idText}, {"shape", "polygon"}, {"points", std::move(points)}};
            },
        },
        region);
}

using Regions = QList<std::pair<QString, Region>>;

// Parsed regions by id, in order; a later region with a known id replaces it in place.
Regions regionsOf(const Json& key) {
    Regions out;
    for (const Json* map : coerceMapRefs(field(key, "regions"))) {
        const auto id = stringOf(field(*map, "id"));
        if (!id)
            continue;
        const auto region = parseRegion(*map);
        // Skipping here, before the lookup, means a malformed repeat does not displace an earlier
        // valid region with the same id.
        if (!region)
            continue;
        auto existing = std::find_if(out.begin(), out.end(),
                                     [&](const auto& entry) { return entry.first == *id; });
        if (existing != out.end())
            existing->second = *region;
        else
            out.append({*id, *region});
    }
    return out;
}

// The pointer refers into the list and holds only while the list is alive and unchanged.
const Region* find(const Regions& regions, const QString& id) {
    for (const auto& [regionId, region] : regions)
        if (regionId == id)
            return &region;
    return nullptr;
}

// Keeps only ids that have a parsed region. The callers rely on this when they dereference find()
// without a null test.
QStringList correctIds(const Json& key, const Regions& regions) {
    QStringList out;
    for (const QString& id : stringList(field(key, "correct")))
        if (find(regions, id) && !out.contains(id))
            out.append(id);
    return out;
}

QList<QPointF> pointsOf(const Json& payload, const Json& answer) {
    const Json& maxPoints = field(payload, "max_points");
    qint64 limit = 1;
    // The limit is applied while the value is still unsigned, because a number beyond the qint64
    // range could turn negative when converted and then be clamped to 1.
    if (maxPoints.is_number_unsigned())
        limit = qint64(std::min<quint64>(maxPoints.get<quint64>(), kMaxPoints));
    else if (maxPoints.is_number_integer())
        limit = maxPoints.get<qint64>();
    // A limit of 0 or below becomes 1 and 25 becomes 10; a missing or non-integer one stays 1.
    limit = std::clamp<qint64>(limit, 1, kMaxPoints);

    QList<QPointF> out;
    const Json& points = field(answer, "points");
    if (!points.is_array())
        return out;
    for (const Json& element : points) {
        // Counts accepted points, so malformed entries use up no place. Valid points beyond the
        // limit are ignored, not penalised.
        if (out.size() >= limit)
            break;
        const Json* map = coerceMapRef(element);
        if (!map)
            continue;
        const auto x = coerceNum(field(*map, "x"));
        const auto y = coerceNum(field(*map, "y"));
        if (!x || !y)
            continue;
        // A point slightly outside the image, such as x = 1.02, is moved to the edge instead of
        // being dropped.
        out.append({std::clamp(*x, 0.0, 1.0), std::clamp(*y, 0.0, 1.0)});
    }
    return out;
}

} // namespace

GradeResult HotspotGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const Frame frame = Frame::of(key);
    const Regions regions = regionsOf(key);
    const QStringList correct = correctIds(key, regions);
    if (correct.isEmpty())
        return GradeResult::zero();
    const QList<QPointF> points = pointsOf(payload, answer);
    if (points.isEmpty())
        return GradeResult::zero();

    // Runs parallel to correct. Recording hits per region means that several points in one region
    // earn credit once.
    QList<bool> hit(correct.size(), false);
    Json pointMarks = Json::array();
    int misses = 0;
    for (const QPointF& point : points) {
        bool any = false;
        for (qsizetype i = 0; i < correct.size(); ++i) {
            // The loop goes on after a hit because regions may overlap, and one point can then hit
            // several.
            if (contains(*find(regions, correct[i]), frame, point)) {
                hit[i] = true;
                any = true;
            }
        }
        pointMarks.push_back(any);
        misses += !any;
    }
    QStringList hitIds;
    for (qsizetype i = 0; i < correct.size(); ++i)
        if (hit[i])
            hitIds.append(correct[i]);
    Json marks = {{"points", std::move(pointMarks)}, {"hit_regions", hitIds}};

    const auto n = correct.size();
    double score;
    // With a single correct region the default is all or nothing, otherwise partial credit; the
    // key's "scoring" overrides both. In partial scoring each miss cancels one hit region: with 3
    // correct, 2 hit and 1 miss the score is 1/3, and it never falls below 0.
    if (isAllOrNothing(key, n == 1))
        score = hitIds.size() == n && misses == 0 ? 1.0 : 0.0;
    else
        score = std::max(0.0, double(hitIds.size() - misses) / double(n));
    return {score, std::move(marks)};
}

// Speaks only about regions that are not correct and contain a point, in the key's order. A point
// lying in a correct region as well still brings up the text of the wrong one it overlaps.
Json HotspotGrader::itemFeedback(const Json& payload, const Json& key, const Json& answer) {
    Json out = Json::object();
    const Json feedback = feedbackOf(key);
    if (feedback.empty())
        return out;
    const Frame frame = Frame::of(key);
    const Regions regions = regionsOf(key);
    const QStringList correct = correctIds(key, regions);
    const QList<QPointF> points = pointsOf(payload, answer);
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    for (const auto& entry : regions) {
        const QString& id = entry.first;
        const Region& region = entry.second;
        if (correct.contains(id))
            continue;
        const std::string k = core::toStdString(id);
        const auto text = feedback.find(k);
        if (text == feedback.end())
            continue;
        if (std::any_of(points.begin(), points.end(),
                        [&](const QPointF& p) { return contains(region, frame, p); }))
            out[k] = *text;
    }
    return out;
}

// The margin goes along with the shapes because it is part of the area that grading accepts.
Json HotspotGrader::revealKey(const Json& key) {
    const Regions regions = regionsOf(key);
    Json list = Json::array();
    for (const QString& id : correctIds(key, regions))
        list.push_back(regionJson(id, *find(regions, id)));
    return Json{{"regions", std::move(list)}, {"margin", Frame::of(key).margin}};
}

} // namespace orva::grading
