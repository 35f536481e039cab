// Our overlay strokes against the painter's antialiased strokes of the same paths: the same
// picture up to antialiasing, and nothing drawn outside the clip.
#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/engine/stroke_rasterizer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace orva::lab3d;

namespace {

// A background with every channel varying, so that blending errors show.
QImage background(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            row[x] = qRgba(40 + (x * 3) % 180, 30 + (y * 5) % 200, 90 + ((x + y) % 60), 255);
        }
    }
    return img;
}

struct Difference {
    int max = 0;         // largest channel difference
    double mean = 0;     // mean channel difference over the pixels either side changed
    int changed = 0;     // pixels either side changed
    int outsideClip = 0; // pixels changed outside the clip, by our side
};

Difference compare(const QImage& ours, const QImage& theirs, const QImage& before,
                   const QRect& clip) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = theirs.pixel(x, y);
            const QRgb o = before.pixel(x, y);
            if (a == o && b == o) {
                continue;
            }
            if (!clip.contains(x, y) && a != o) {
                ++d.outsideClip;
            }
            ++d.changed;
            const int diff =
                std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                          std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            d.max = std::max(d.max, diff);
            sum += diff;
        }
    }
    d.mean = d.changed > 0 ? sum / d.changed : 0;
    return d;
}

// Within antialiasing: an edge pixel may be off by a part of its coverage, the stroke as a whole
// by a few levels on average.
void expectSamePicture(const Difference& d, const char* name) {
    EXPECT_GT(d.changed, 20) << name;
    EXPECT_LE(d.max, 72) << name;
    EXPECT_LE(d.mean, 6.0) << name;
    EXPECT_EQ(d.outsideClip, 0) << name;
}

QPainterPath pathOf(const QList<QPointF>& points, bool pairs) {
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0 || (pairs && i % 2 == 0)) {
            path.moveTo(points[i]);
        } else {
            path.lineTo(points[i]);
        }
    }
    return path;
}

} // namespace

TEST(StrokeRasterizer, MatchesThePaintersStrokeWithinAntialiasing) {
    struct Case {
        const char* name;
        QList<QPointF> points; // a polyline, or pairs of segment ends with square ends
        double width;
        quint32 color;
        bool round;
    };
    const QList<QPointF> zigzag{{10.3, 20.7},  {70.2, 25.1}, {30.5, 60.4},
                                {150.8, 55.5}, {152, 130.2}, {60.1, 100.9}};
    const Case cases[] = {
        {"thin opaque zigzag", zigzag, 1.5, 0xFF0F1B45, true},
        {"thick translucent zigzag", zigzag, 6, 0x997FB8F0, true},
        {"wide glow", {{20, 140}, {180, 10}}, 8, 0x40FF2020, true},
        {"thinnest in use", {{5, 5}, {190, 150}, {5, 150}}, 1.25, 0xFFFFFFFF, true},
        {"crossing itself once", {{20, 20}, {180, 140}, {180, 20}, {20, 140}}, 3, 0x80FFD000, true},
        {"square-ended pairs",
         {{20, 30}, {180, 30.5}, {40, 50}, {120, 140}, {170, 60}, {171, 61}},
         3,
         0xFF00A040,
         false},
        {"running off the clip", {{-400, 80}, {100, 80.5}, {100, 900}}, 4, 0xFF3050E0, true},
    };
    const QRect clip(0, 0, 160, 150); // inside the 200 × 160 canvas
    for (const Case& c : cases) {
        const QImage before = background(200, 160);
        QImage ours = before;
        StrokeRasterizer strokes;
        ASSERT_TRUE(strokes.begin(ours, clip));
        if (c.round) {
            for (qsizetype i = 1; i < c.points.size(); ++i) {
                strokes.addSegment(c.points[i - 1], c.points[i], c.width / 2, true);
            }
        } else {
            for (qsizetype i = 0; i + 1 < c.points.size(); i += 2) {
                strokes.addSegment(c.points[i], c.points[i + 1], c.width / 2, false);
            }
        }
        strokes.fill(c.color);

        QImage theirs = before;
        QPainter painter(&theirs);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(clip);
        painter.strokePath(pathOf(c.points, !c.round),
                           QPen(QColor::fromRgba(c.color), c.width, Qt::SolidLine,
                                c.round ? Qt::RoundCap : Qt::FlatCap,
                                c.round ? Qt::RoundJoin : Qt::MiterJoin));
        painter.end();
        expectSamePicture(compare(ours, theirs, before, clip), c.name);
    }
}

namespace {

// The painter's picture of a dashed polyline: pieces [k·period, k·period + on) along the whole
// contour, corners inside a piece kept, one stroked path.
QPainterPath dashedPath(const QList<QPointF>& c, double on, double off) {
    QPainterPath path;
    QList<double> at{0};
    for (qsizetype i = 1; i < c.size(); ++i) {
        at.append(at.last() + QLineF(c[i - 1], c[i]).length());
    }
    auto pointAt = [&](double s) {
        qsizetype i = 1;
        while (i < c.size() - 1 && at[i] < s) {
            ++i;
        }
        return QLineF(c[i - 1], c[i]).pointAt((s - at[i - 1]) / (at[i] - at[i - 1]));
    };
    for (double s = 0; s < at.last(); s += on + off) {
        const double e = std::min(s + on, at.last());
        path.moveTo(pointAt(s));
        for (qsizetype i = 1; i < c.size() - 1; ++i) {
            if (at[i] > s && at[i] < e) {
                path.lineTo(c[i]);
            }
        }
        path.lineTo(pointAt(e));
    }
    return path;
}

} // namespace

TEST(StrokeRasterizer, RendererOverlaysMatchThePainter) {
    // Eye at (0, 0, 5) looking at the origin: world z = 0 lies at depth 5. The canvas has a device
    // pixel ratio of 2 and is larger than the frame, so the clip matters too.
    const double focal = 60 / std::tan(M_PI / 6); // logical pixels at depth 1
    const double px = 5 / focal;                  // world units per logical pixel at z = 0
    auto world = [&](double x, double y) { return Vec3{(x - 80) * px, (60 - y) * px, 0}; };
    const QList<QPointF> corners{{10, 100}, {60, 20}, {75, 95}, {150, 40}, {400, 70}};

    struct Case {
        const char* name;
        bool dashed;
        bool fade;
        bool closed;
    };
    const Case cases[] = {{"solid", false, false, false},
                          {"dashed over corners and off screen", true, false, false},
                          {"faded and closed", false, true, true}};
    for (const Case& c : cases) {
        Scene3D scene;
        auto line = std::make_shared<Polyline3D>();
        for (const QPointF& p : corners) {
            line->points.append(world(p.x(), p.y()));
        }
        line->color = 0xE0D03010;
        line->width = 2.5;
        line->layer = RenderLayer::overlay;
        line->fade = c.fade;
        line->closed = c.closed;
        if (c.dashed) {
            line->dash = Dash{7, 4};
        }
        scene.polylines.append(line);
        OrbitCamera camera(CameraPreset{.target = {}, .distance = 5, .fovDeg = 60});
        LabRenderer renderer;
        QImage before = background(400, 280);
        before.setDevicePixelRatio(2);
        QImage ours = before;
        renderer.render(ours, QSizeF(160, 120), scene, camera, Brightness::light,
                        {.drawStage = false});

        QImage theirs = before;
        QPainter painter(&theirs);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(QRectF(0, 0, 160, 120));
        QPen pen(QColor::fromRgba(line->color), line->width, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        if (c.fade) {
            const qsizetype n = corners.size();
            for (qsizetype i = 0; i < n; ++i) {
                pen.setColor(QColor::fromRgba(
                    LabColor::withAlphaFactor(line->color, double(i + 1) / double(n - 1))));
                painter.strokePath(pathOf({corners[i], corners[(i + 1) % n]}, false), pen);
            }
        } else {
            painter.strokePath(c.dashed ? dashedPath(corners, 7, 4) : pathOf(corners, false), pen);
        }
        painter.end();
        expectSamePicture(compare(ours, theirs, before, QRect(0, 0, 320, 240)), c.name);
    }
}
