#pragma once
// Double-precision vectors, matrices, quaternions and boxes of the lab engine.
// Right-handed, y up; matrices are column-major and transform column vectors.

#include <array>
#include <cmath>

namespace orva::lab3d {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
    constexpr Vec3 operator/(double k) const { return {x / k, y / k, z / k}; }
    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr double lengthSquared() const { return dot(*this); }
    double length() const { return std::sqrt(lengthSquared()); }
    // Unit vector; a zero vector stays zero.
    Vec3 normalized() const {
        const double l = length();
        return l > 0 ? *this / l : *this;
    }
};

constexpr Vec3 operator*(double k, const Vec3& v) {
    return v * k;
}

struct Quat;

// 3 × 3 matrix, column-major: element (row r, column c) is m[c * 3 + r].
struct Mat3 {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr double at(int row, int col) const { return m[col * 3 + row]; }
    constexpr Vec3 operator*(const Vec3& v) const {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
    double determinant() const;
    // Matrix of cofactors: the inverse transpose times the determinant, defined even when
    // the matrix is singular.
    Mat3 cofactor() const;
    constexpr bool operator==(const Mat3&) const = default;
};

// 4 × 4 matrix, column-major: element (row r, column c) is m[c * 4 + r]; the translation is
// in m[12], m[13], m[14].
struct Mat4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translation(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    static Mat4 rotationX(double a);
    static Mat4 rotationY(double a);
    static Mat4 rotationZ(double a);
    static Mat4 rotation(const Quat& q);
    // Right-handed look-at view matrix (camera looking along its −z).
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    constexpr double at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    constexpr bool operator==(const Mat4&) const = default;

    // Affine use: the fourth row is ignored and nothing is divided.
    constexpr Vec3 transformPoint(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    constexpr Vec3 transformDirection(const Vec3& d) const {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
    constexpr Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
    constexpr void setTranslation(const Vec3& t) {
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
    }
    Mat3 upper3x3() const;
    // Inverse transpose of the upper 3 × 3 (up to a positive factor); for a singular block the
    // cofactor matrix stands in. Normals transformed by it still need normalising.
    Mat3 normalMatrix() const;
};

struct Quat {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    static Quat fromAxisAngle(const Vec3& axis, double angle);
    // Shortest rotation taking the unit vector `from` onto the unit vector `to`; opposite
    // vectors get a half turn about an axis perpendicular to `from`.
    static Quat rotationBetween(const Vec3& from, const Vec3& to);

    Quat operator*(const Quat& o) const;
    Quat normalized() const;
    Vec3 rotate(const Vec3& v) const;
    constexpr bool operator==(const Quat&) const = default;
};

struct Aabb {
    Vec3 min{};
    Vec3 max{};

    constexpr Vec3 center() const { return (min + max) * 0.5; }
    constexpr Vec3 size() const { return max - min; }
    constexpr bool operator==(const Aabb&) const = default;
};

} // namespace orva::lab3d
