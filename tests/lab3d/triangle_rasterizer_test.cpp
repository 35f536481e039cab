#include "lab3d/engine/triangle_rasterizer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace orva::lab3d;

namespace {

QImage blank(int w, int h, quint32 fill = 0) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

quint32 px(const QImage& img, int x, int y) {
    return reinterpret_cast<const quint32*>(img.constScanLine(y))[x];
}

struct Tris {
    std::vector<float> xy;
    std::vector<quint32> argb;
    void add(double x0, double y0, double x1, double y1, double x2, double y2, quint32 c) {
        add(x0, y0, c, x1, y1, c, x2, y2, c);
    }
    void add(double x0, double y0, quint32 c0, double x1, double y1, quint32 c1, double x2,
             double y2, quint32 c2) {
        xy.insert(xy.end(), {float(x0), float(y0), float(x1), float(y1), float(x2), float(y2)});
        argb.insert(argb.end(), {c0, c1, c2});
    }
    void draw(QImage& img) const {
        TriangleRasterizer::draw(img, xy.data(), argb.data(), int(argb.size()), img.rect());
    }
};

// Alpha of every pixel; a pixel drawn twice with alpha 128 ends near 192.
std::vector<int> alphas(const QImage& img) {
    std::vector<int> out;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            out.push_back(int(px(img, x, y) >> 24));
        }
    }
    return out;
}

int covered(const QImage& img) {
    int n = 0;
    for (int a : alphas(img)) {
        n += a != 0;
    }
    return n;
}

} // namespace

TEST(TriangleRasterizer, CoversPixelCentresWithTheTopLeftRule) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        int expected;
    };
    // Rectangles as two triangles; centres on the top or left edge count, on the bottom or
    // right edge they do not.
    const Case cases[] = {
        {"whole pixels", 0, 0, 4, 3, 12},
        {"centres on all four edges", 0.5, 0.5, 2.5, 2.5, 4},
        {"just inside", 0.49, 0.49, 2.51, 2.51, 9},
        {"thinner than a centre row", 0, 0.6, 8, 1.4, 0},
        {"one centre", 1.2, 1.2, 1.8, 1.8, 1},
    };
    for (const auto& c : cases) {
        QImage img = blank(8, 8);
        Tris t;
        t.add(c.x0, c.y0, c.x1, c.y0, c.x1, c.y1, 0xFFFF0000);
        t.add(c.x0, c.y0, c.x1, c.y1, c.x0, c.y1, 0xFFFF0000);
        t.draw(img);
        EXPECT_EQ(covered(img), c.expected) << c.name;
    }
}

TEST(TriangleRasterizer, SharedEdgesHaveNoGapsAndNoDoubleCoverage) {
    // A convex polygon of fractional vertices, triangulated two different ways: a translucent
    // fill shows double coverage as a darker alpha and gaps as a difference between the two.
    const int n = 9;
    std::vector<std::pair<double, double>> poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n + 0.3;
        poly.emplace_back(20.37 + 17.13 * std::cos(a), 19.71 + 15.29 * std::sin(a));
    }
    const quint32 half = 0x80FF0000;
    QImage fromCorner = blank(40, 40);
    QImage fromCentre = blank(40, 40);
    Tris a;
    Tris b;
    for (int i = 1; i + 1 < n; ++i) {
        a.add(poly[0].first, poly[0].second, poly[i].first, poly[i].second, poly[i + 1].first,
              poly[i + 1].second, half);
    }
    for (int i = 0; i < n; ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % n];
        b.add(20.5, 20.5, p.first, p.second, q.first, q.second, half); // centre on a pixel centre
    }
    a.draw(fromCorner);
    b.draw(fromCentre);
    EXPECT_EQ(alphas(fromCorner), alphas(fromCentre));
    for (int alpha : alphas(fromCentre)) {
        ASSERT_TRUE(alpha == 0 || alpha == 128) << alpha;
    }
    EXPECT_GT(covered(fromCentre), 700);

    // A jittered grid: every pixel of the covered square exactly once.
    QImage grid = blank(32, 32);
    Tris g;
    auto jitter = [](int i, int j) {
        return std::pair{4.0 * i + (i > 0 && i < 7 ? 0.37 * ((i * 7 + j * 3) % 5 - 2) : 0),
                         4.0 * j + (j > 0 && j < 7 ? 0.41 * ((i * 5 + j * 11) % 5 - 2) : 0)};
    };
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            const auto p00 = jitter(i, j), p10 = jitter(i + 1, j), p01 = jitter(i, j + 1),
                       p11 = jitter(i + 1, j + 1);
            g.add(p00.first, p00.second, p10.first, p10.second, p11.first, p11.second, half);
            g.add(p00.first, p00.second, p01.first, p01.second, p11.first, p11.second, half);
        }
    }
    g.draw(grid);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(int(px(grid, x, y) >> 24), x < 28 && y < 28 ? 128 : 0) << x << "," << y;
        }
    }
}

TEST(TriangleRasterizer, BothWindingsDrawTheSamePixels) {
    QImage cw = blank(16, 16);
    QImage ccw = blank(16, 16);
    Tris a;
    Tris b;
    a.add(1.3, 2.2, 14.1, 5.7, 4.4, 13.9, 0xFF00FF00);
    b.add(1.3, 2.2, 4.4, 13.9, 14.1, 5.7, 0xFF00FF00);
    a.draw(cw);
    b.draw(ccw);
    EXPECT_EQ(cw, ccw);
    EXPECT_GT(covered(cw), 50);
}

TEST(TriangleRasterizer, InterpolatesColoursAcrossTheTriangle) {
    // Black on the left, white on the right, across 256 pixels: each column is its own grey.
    QImage img = blank(256, 4);
    Tris t;
    t.add(0, 0, 0xFF000000, 256, 0, 0xFFFFFFFF, 256, 4, 0xFFFFFFFF);
    t.add(0, 0, 0xFF000000, 256, 4, 0xFFFFFFFF, 0, 4, 0xFF000000);
    t.draw(img);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 4; ++y) {
            const quint32 c = px(img, x, y);
            ASSERT_EQ(c >> 24, 0xFFu);
            ASSERT_NEAR(int((c >> 16) & 0xFF), x, 1) << x;
            ASSERT_EQ((c >> 16) & 0xFF, c & 0xFF);
        }
    }
    // The centroid of a red, green and blue triangle is an even mix.
    QImage rgb = blank(64, 64);
    Tris c;
    c.add(2, 2, 0xFFFF0000, 62, 2, 0xFF00FF00, 2, 62, 0xFF0000FF);
    c.draw(rgb);
    // Centre (21.5, 21.5): weights 0.35 red, 0.325 green, 0.325 blue.
    const quint32 mid = px(rgb, 21, 21);
    EXPECT_NEAR(int((mid >> 16) & 0xFF), 89, 1);
    EXPECT_NEAR(int((mid >> 8) & 0xFF), 83, 1);
    EXPECT_NEAR(int(mid & 0xFF), 83, 1);
}

TEST(TriangleRasterizer, BlendsSourceOverWhatIsBelow) {
    struct Case {
        quint32 below, src, expected; // expected premultiplied result
    };
    const Case cases[] = {
        {0xFF0000FF, 0x80FF0000, 0xFF80007F}, // half red over blue
        {0x00000000, 0x80FF0000, 0x80800000}, // over nothing: premultiplied source
        {0xFF00FF00, 0x00FF0000, 0xFF00FF00}, // fully transparent changes nothing
        {0xFF102030, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        // Flat and smooth paths: the same colour at all corners, and corners that differ only
        // in a far-away vertex.
        for (bool smooth : {false, true}) {
            QImage img = blank(8, 8, c.below);
            Tris t;
            const quint32 far = smooth ? (c.src ^ 0x00000001u) : c.src;
            t.add(0, 0, c.src, 8, 0, c.src, 0, 200, far);
            t.draw(img);
            const quint32 got = px(img, 0, 0);
            for (int shift : {24, 16, 8, 0}) {
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                    << std::hex << c.src << " over " << c.below << " smooth " << smooth;
            }
        }
    }
}

TEST(TriangleRasterizer, HugeAndInvalidCoordinates) {
    // Vertices far outside the guard band are clipped, not overflowed.
    QImage img = blank(16, 16);
    Tris t;
    t.add(-1, -1, 1e7, -1, -1, 1e7, 0xFFFF0000);
    t.draw(img);
    EXPECT_EQ(covered(img), 256);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(px(img, x, y), 0xFFFF0000u);
        }
    }
    // A colour ramp survives the clip: near the far vertex it is green, here red.
    QImage ramp = blank(16, 16);
    Tris r;
    r.add(-1, -1, 0xFFFF0000, 4e7, -1, 0xFF00FF00, -1, 4e7, 0xFFFF0000);
    r.draw(ramp);
    EXPECT_EQ((px(ramp, 8, 8) >> 16) & 0xFF, 0xFFu);

    QImage nan = blank(16, 16);
    Tris bad;
    bad.add(0, 0, std::nan(""), 5, 10, 10, 0xFFFF0000);
    bad.draw(nan);
    EXPECT_EQ(covered(nan), 0);
}

TEST(TriangleRasterizer, RespectsClipScaleAndFormat) {
    QImage img = blank(16, 16);
    const float xy[] = {0, 0, 8, 0, 8, 8, 0, 0, 8, 8, 0, 8};
    const quint32 c[] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    TriangleRasterizer::draw(img, xy, c, 6, QRect(0, 0, 16, 4), 2.0f);
    EXPECT_EQ(covered(img), 64); // 16 × 16 scaled square clipped to 4 rows

    QImage rgb(16, 16, QImage::Format_RGB32);
    rgb.fill(0xFF000000);
    TriangleRasterizer::draw(rgb, xy, c, 6, rgb.rect());
    EXPECT_EQ(rgb.pixel(1, 1), 0xFF000000u);
}

TEST(TriangleRasterizer, BandsThreadsAndSpanWidthsDrawTheSameImage) {
    // A seeded mix: smooth and flat, opaque and translucent (one alpha or an alpha per corner),
    // slivers, large and off-image triangles and a few beyond the guard band, drawn through a
    // clip at a fractional scale.
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto coord = [&](double lo, double hi) {
        return lo + (hi - lo) * double(next() % 100000) / 1e5;
    };
    Tris tris;
    for (int i = 0; i < 3000; ++i) {
        const double cx = coord(-20, 180);
        const double cy = coord(-20, 260);
        const double size = i % 97 == 0 ? 300 : coord(0.5, 24);
        const double sliver = i % 13 == 0 ? 0.05 : 1;
        quint32 c[3];
        const quint32 shared = next() % 256;
        for (quint32& v : c) {
            const quint32 a = i % 4 == 0 ? next() % 256 : i % 4 == 1 ? shared : 255;
            v = (a << 24) | (next() & 0xFFFFFF);
        }
        if (i % 5 == 0) {
            c[1] = c[2] = c[0];
        }
        tris.add(cx, cy, c[0], cx + coord(-1, 1) * size, cy + coord(-1, 1) * size * sliver, c[1],
                 cx + coord(-1, 1) * size, cy + coord(-1, 1) * size, c[2]);
    }
    tris.add(-3e6, -2e5, 0x80FF0000, 4e6, 120, 0x8000FF00, 90, 2.5e6, 0x800000FF);
    const int n = int(tris.argb.size());
    const QRect clip(3, 5, 140, 190);

    QImage reference = blank(150, 200, 0xFF102030);
    TriangleRasterizer::draw(reference, tris.xy.data(), tris.argb.data(), n, clip, 0.75f);
    for (int threads : {1, 3, 4}) {
        TriangleRasterizer rasterizer(threads);
        for (int frame = 0; frame < 2; ++frame) { // the second frame reuses the bins
            QImage img = blank(150, 200, 0xFF102030);
            rasterizer.render(img, tris.xy.data(), tris.argb.data(), n, clip, 0.75f);
            EXPECT_EQ(img, reference) << threads << " threads, frame " << frame;
        }
    }
    // Four-pixel span loops only (the eight-pixel ones run where the processor has them).
    TriangleRasterizer::allowWideSpans(false);
    QImage narrow = blank(150, 200, 0xFF102030);
    TriangleRasterizer::draw(narrow, tris.xy.data(), tris.argb.data(), n, clip, 0.75f);
    TriangleRasterizer::allowWideSpans(true);
    EXPECT_EQ(narrow, reference);
    EXPECT_NE(reference, blank(150, 200, 0xFF102030));
}
