#pragma once
// Screen-space primitives of one render layer: runs of vertices (every three make a triangle)
// that share a depth key. The batch is sorted far to near and drawn with the painter's
// algorithm; its arrays are kept between frames and grow by doubling.
#include <QtGlobal>

#include <vector>

namespace orva::lab3d {

class TriangleBatch {
public:
    static constexpr int initialVertices = 2048;
    static constexpr int initialPrimitives = 512;
    // Depth keys closer than this count as equal: translucency and emission order decide.
    static constexpr double depthEpsilon = 1e-5;

    TriangleBatch();

    // Opens a primitive; larger depth keys are farther away.
    void begin(double depth) {
        if (m_primitiveCount == primitiveCapacity()) {
            growPrimitives();
        }
        const int p = m_primitiveCount++;
        m_depths[p] = depth;
        m_starts[p] = m_vertexCount;
        m_counts[p] = 0;
        m_translucent[p] = 0;
    }
    // Appends a vertex to the open primitive.
    void add(quint32 color, float x, float y) {
        if (m_vertexCount == vertexCapacity()) {
            growVertices();
        }
        const int v = m_vertexCount++;
        m_positions[2 * v] = x;
        m_positions[2 * v + 1] = y;
        m_colors[v] = color;
        const int p = m_primitiveCount - 1;
        ++m_counts[p];
        if ((color >> 24) != 0xffu) {
            m_translucent[p] = 1;
        }
    }
    void clear() {
        m_vertexCount = 0;
        m_primitiveCount = 0;
    }
    // Orders the primitives far to near: by depth key quantised to depthEpsilon (descending),
    // then opaque before translucent, then emission order. Keys that are not numbers go last.
    void sort();

    int vertexCount() const { return m_vertexCount; }
    int primitiveCount() const { return m_primitiveCount; }
    int vertexCapacity() const { return static_cast<int>(m_colors.size()); }
    int primitiveCapacity() const { return static_cast<int>(m_depths.size()); }
    const float* positions() const { return m_positions.data(); }
    const quint32* colors() const { return m_colors.data(); }
    double depth(int p) const { return m_depths[p]; }
    int start(int p) const { return m_starts[p]; }
    int count(int p) const { return m_counts[p]; }
    bool translucent(int p) const { return m_translucent[p] != 0; }
    // The sorted permutation, valid after sort().
    const int* order() const { return m_order.data(); }

private:
    void growVertices();
    void growPrimitives();
    void sortByComparison();

    std::vector<float> m_positions;
    std::vector<quint32> m_colors;
    int m_vertexCount = 0;
    std::vector<double> m_depths;
    std::vector<int> m_starts;
    std::vector<int> m_counts;
    std::vector<quint8> m_translucent;
    std::vector<int> m_order;
    std::vector<quint64> m_keys;
    std::vector<quint64> m_keysTmp;
    std::vector<qint64> m_quantised;
    int m_primitiveCount = 0;
};

} // namespace orva::lab3d
