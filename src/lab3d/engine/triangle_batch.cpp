/*
 * Keeps primitives in parallel arrays and works out their drawing order without moving them.
 * sort() turns each depth into an integer bucket, then packs bucket, translucency and index into
 * one key for a radix sort or, when the buckets spread too far, compares them instead. Either way
 * the result is a permutation in m_order.
 */
#include "lab3d/engine/triangle_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orva::lab3d {

namespace {

// Lies below -kQuantLimit, so in descending order a NaN depth comes after every number, infinities
// included.
constexpr qint64 kNotANumber = std::numeric_limits<qint64>::min();
constexpr double kQuantLimit = 4.0e18;

// Depth key in units of the epsilon, so that sorting on it is a total order.
inline qint64 quantise(double depth) {
    if (std::isnan(depth)) {
        return kNotANumber;
    }
    const double s =
        std::clamp(std::floor(depth / TriangleBatch::depthEpsilon), -kQuantLimit, kQuantLimit);
    return static_cast<qint64>(s);
}

} // namespace

TriangleBatch::TriangleBatch()
    : m_positions(2 * initialVertices)
    , m_colors(initialVertices)
    , m_depths(initialPrimitives)
    , m_starts(initialPrimitives)
    , m_counts(initialPrimitives)
    , m_translucent(initialPrimitives)
    , m_order(initialPrimitives) {}

void TriangleBatch::growVertices() {
    const size_t n = std::max<size_t>(1, m_colors.size()) * 2;
    m_positions.resize(2 * n);
    m_colors.resize(n);
}

void TriangleBatch::growPrimitives() {
    const size_t n = std::max<size_t>(1, m_depths.size()) * 2;
    m_depths.resize(n);
    m_starts.resize(n);
    m_counts.resize(n);
    m_translucent.resize(n);
    m_order.assign(n, 0);
}

void TriangleBatch::sort() {
    const int n = m_primitiveCount;
    if (m_quantised.size() < m_depths.size()) {
        m_quantised.resize(m_depths.size());
        m_keys.resize(m_depths.size());
        m_keysTmp.resize(m_depths.size());
    }
    if (n == 0) {
        return;
    }
    qint64 qMin = std::numeric_limits<qint64>::max();
    qint64 qMax = std::numeric_limits<qint64>::min();
    for (int p = 0; p < n; ++p) {
        const qint64 q = quantise(m_depths[p]);
        m_quantised[p] = q;
        qMin = std::min(qMin, q);
        qMax = std::max(qMax, q);
    }
    // Unsigned, because the difference between a large bucket and the NaN value would overflow
    // qint64. One NaN among numbers already puts the range past 32 bits and onto the comparison
    // path.
    const quint64 range = quint64(qMax) - quint64(qMin);
    if (range >= (quint64(1) << 32)) {
        sortByComparison();
        return;
    }

    // One 64-bit key per primitive: distance from the farthest bucket, the translucent flag,
    // the emission index. Ascending keys are the wanted order; an LSD radix sort keeps it
    // linear and skips the bytes that do not vary.
    std::array<std::array<int, 256>, 8> histogram{};
    for (int p = 0; p < n; ++p) {
        // With qMax 500, a translucent primitive 3 in bucket 498 gets 2 << 32 | 1 << 31 | 3.
        const quint64 key = ((quint64(qMax) - quint64(m_quantised[p])) << 32) |
                            (quint64(m_translucent[p]) << 31) | quint64(p);
        m_keys[p] = key;
        // Byte counts do not depend on the order of the keys, so all eight histograms can be
        // filled before anything moves.
        for (int b = 0; b < 8; ++b) {
            ++histogram[b][(key >> (8 * b)) & 0xffu];
        }
    }
    quint64* src = m_keys.data();
    quint64* dst = m_keysTmp.data();
    for (int b = 0; b < 8; ++b) {
        auto& h = histogram[b];
        const quint64 sample = (src[0] >> (8 * b)) & 0xffu;
        if (h[sample] == n) {
            continue;
        }
        // Counts become start offsets: 2, 0, 3 turn into 0, 2, 2. Filling forwards then keeps
        // equal bytes in their earlier order, which the passes over higher bytes rely on.
        int sum = 0;
        for (int& c : h) {
            const int count = c;
            c = sum;
            sum += count;
        }
        for (int i = 0; i < n; ++i) {
            const quint64 k = src[i];
            dst[h[(k >> (8 * b)) & 0xffu]++] = k;
        }
        std::swap(src, dst);
    }
    for (int i = 0; i < n; ++i) {
        m_order[i] = static_cast<int>(src[i] & 0x7fffffffu);
    }
}

void TriangleBatch::sortByComparison() {
    const int n = m_primitiveCount;
    for (int p = 0; p < n; ++p) {
        m_order[p] = p;
    }
    // The index as last criterion leaves no ties, so the result is fixed although std::sort is not
    // stable.
    std::sort(m_order.begin(), m_order.begin() + n, [this](int p, int q) {
        if (m_quantised[p] != m_quantised[q]) {
            return m_quantised[p] > m_quantised[q];
        }
        if (m_translucent[p] != m_translucent[q]) {
            return m_translucent[p] < m_translucent[q];
        }
        return p < q;
    });
}

} // namespace orva::lab3d
