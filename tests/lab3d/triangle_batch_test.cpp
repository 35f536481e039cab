/*
 * Checks the draw order and storage of a batch of primitives. Each begin opens a primitive at a
 * depth and the add calls after it append its vertices; sort then fills an index order and leaves
 * the primitives where they are.
 */
#include "lab3d/engine/triangle_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orva::lab3d;

namespace {

void triangle(TriangleBatch& b, double depth, quint32 color = 0xFF000000) {
    b.begin(depth);
    for (int i = 0; i < 3; ++i) {
        b.add(color, float(i), float(i));
    }
}

// Returns a copy of the indices, so a result can still be compared after the batch is sorted
// again.
std::vector<int> sorted(TriangleBatch& b) {
    b.sort();
    return {b.order(), b.order() + b.primitiveCount()};
}

} // namespace

TEST(TriangleBatch, SortsFarToNearWithTieBreaks) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, quint32>> prims; // depth, colour
        std::vector<int> expected;
    };
    const quint32 opaque = 0xFF112233;
    const quint32 glass = 0x80112233;
    // Expected lists hold insertion indices in drawing order. Depths 2.000006 and 2.000005 differ
    // by only 1e-6, so they count as tied and the opaque one goes first although it is nearer.
    const Case cases[] = {
        {"farther first", {{1, opaque}, {3, opaque}, {2, opaque}}, {1, 2, 0}},
        {"farther by 1e-5 beats the flags", {{2, opaque}, {2 + 2e-5, glass}}, {1, 0}},
        {"near-equal: opaque first", {{2.000006, glass}, {2.000005, opaque}}, {1, 0}},
        {"equal: emission order", {{2, glass}, {2, glass}, {2, opaque}, {2, opaque}}, {2, 3, 0, 1}},
        {"negative depths", {{-5, opaque}, {-1, opaque}, {-3, opaque}}, {1, 2, 0}},
        {"huge range", {{1e30, opaque}, {0, opaque}, {-1e30, opaque}, {1, opaque}}, {0, 3, 1, 2}},
        {"NaN last", {{std::nan(""), opaque}, {1, glass}, {2, opaque}}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        TriangleBatch b;
        for (const auto& [depth, color] : c.prims) {
            triangle(b, depth, color);
        }
        EXPECT_EQ(sorted(b), c.expected) << c.name;
    }
}

TEST(TriangleBatch, SortIsATotalOrderOnCrowdedDepths) {
    // Depths packed closer than the epsilon: the result is a permutation, and every pair at
    // least the epsilon apart is drawn far to near.
    TriangleBatch b;
    std::vector<double> depths;
    for (int i = 0; i < 600; ++i) {
        // 613 is prime and does not divide 7919, so the 600 depths are distinct but shuffled, in
        // steps of 3.3e-6.
        const double d = 1.0 + ((i * 7919) % 613) * 3.3e-6;
        depths.push_back(d);
        triangle(b, d, i % 3 == 0 ? 0x80FFFFFF : 0xFFFFFFFF);
    }
    const auto order = sorted(b);
    std::vector<int> pos(order.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(pos[order[i]], -1);
        pos[order[i]] = int(i);
    }
    for (int p = 0; p < 600; ++p) {
        for (int q = 0; q < 600; ++q) {
            // The margin over 1e-5 absorbs rounding. Depths three steps apart (9.9e-6) may come in
            // either order; four steps (1.32e-5) may not.
            if (depths[p] - depths[q] >= 1.0001e-5) {
                ASSERT_LT(pos[p], pos[q]) << p << " " << q;
            }
        }
    }
    // The same input sorts the same way again.
    EXPECT_EQ(sorted(b), order);
}

TEST(TriangleBatch, TracksTranslucencyAndGrowsByDoubling) {
    TriangleBatch b;
    b.begin(1);
    b.add(0xFFFFFFFF, 0, 0);
    // A single vertex just short of full alpha is enough to make the whole primitive translucent.
    b.add(0xFEFFFFFF, 1, 0);
    b.add(0xFFFFFFFF, 0, 1);
    EXPECT_TRUE(b.translucent(0));
    EXPECT_EQ(b.count(0), 3);

    b.clear();
    EXPECT_EQ(b.primitiveCount(), 0);
    for (int i = 0; i < 512; ++i) {
        b.begin(i);
    }
    EXPECT_EQ(b.primitiveCapacity(), 512);
    // The 513th primitive forces the growth; the depth checks below show that old entries were
    // carried over.
    b.begin(512);
    EXPECT_EQ(b.primitiveCapacity(), 1024);
    EXPECT_EQ(b.depth(512), 512);
    EXPECT_EQ(b.depth(3), 3);

    b.clear();
    b.begin(0);
    for (int i = 0; i < 2048; ++i) {
        b.add(0xFF000000u + quint32(i), float(i), 0);
    }
    EXPECT_EQ(b.vertexCapacity(), 2048);
    b.add(0xFF000000, 0, 0);
    EXPECT_EQ(b.vertexCapacity(), 4096);
    EXPECT_EQ(b.colors()[2047], 0xFF000000u + 2047);
    // Positions are interleaved x, y pairs, so vertex 2047 has its x at index 2 × 2047.
    EXPECT_EQ(b.positions()[2 * 2047], 2047.0f);
    EXPECT_EQ(b.primitiveCapacity(), 1024); // arrays never shrink
}
