/*
 * Implements the matrix and quaternion operations that are too long to sit inline. The Mat4
 * builders start from the identity and write only the elements they need, so the fourth row stays
 * 0, 0, 0, 1. Products of matrices and of quaternions both apply the right-hand factor first.
 * Quaternions are expected to have unit length wherever they are used as rotations.
 */
#include "lab3d/engine/math3d.h"

namespace orva::lab3d {

double Mat3::determinant() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Mat3 Mat3::cofactor() const {
    auto a = [this](int r, int c) { return at(r, c); };
    Mat3 out;
    // The signs of the cofactors are folded into the order of each subtraction below. A diagonal
    // of 2, 3, 4 gives 12, 8, 6, which is the inverse transpose times the determinant 24.
    auto set = [&out](int r, int c, double v) { out.m[c * 3 + r] = v; };
    set(0, 0, a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1));
    set(0, 1, a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2));
    set(0, 2, a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    set(1, 0, a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2));
    set(1, 1, a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0));
    set(1, 2, a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1));
    set(2, 0, a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1));
    set(2, 1, a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2));
    set(2, 2, a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0));
    return out;
}

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.setTranslation(t);
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// The angle is in radians; a positive one turns +y towards +z.
Mat4 Mat4::rotationX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    Mat4 r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// A positive angle turns +z towards +x, so the minus sign sits in the first column here, unlike in
// the other two.
Mat4 Mat4::rotationY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    Mat4 r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Mat4 Mat4::rotationZ(double a) {
    const double c = std::cos(a), s = std::sin(a);
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Mat4 Mat4::rotation(const Quat& q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    // Holds for a unit quaternion only. A quarter turn about z has z = w = sqrt(0.5), giving m[0]
    // = 0 and m[1] = 1, so +x goes to +y.
    r.m[0] = 1 - 2 * (y * y + z * z);
    r.m[1] = 2 * (x * y + z * w);
    r.m[2] = 2 * (x * z - y * w);
    r.m[4] = 2 * (x * y - z * w);
    r.m[5] = 1 - 2 * (x * x + z * z);
    r.m[6] = 2 * (y * z + x * w);
    r.m[8] = 2 * (x * z + y * w);
    r.m[9] = 2 * (y * z - x * w);
    r.m[10] = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // Points from the target back to the eye, because the camera looks along -z.
    const Vec3 zAxis = (eye - target).normalized();
    // `up` must not be parallel to the view direction: the cross product would be zero, stay zero
    // when normalised, and flatten the matrix.
    const Vec3 xAxis = up.cross(zAxis).normalized();
    const Vec3 yAxis = zAxis.cross(xAxis);
    Mat4 r;
    // The axes fill the rows, not the columns: this is the inverse of the camera's rotation.
    r.m[0] = xAxis.x;
    r.m[4] = xAxis.y;
    r.m[8] = xAxis.z;
    r.m[1] = yAxis.x;
    r.m[5] = yAxis.y;
    r.m[9] = yAxis.z;
    r.m[2] = zAxis.x;
    r.m[6] = zAxis.y;
    r.m[10] = zAxis.z;
    // Moves the eye to the origin, measured along the rotated axes.
    r.m[12] = -xAxis.dot(eye);
    r.m[13] = -yAxis.dot(eye);
    r.m[14] = -zAxis.dot(eye);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            // Column c of the result is this matrix applied to column c of `o`.
            r.m[c * 4 + row] = m[row] * o.m[c * 4] + m[4 + row] * o.m[c * 4 + 1] +
                               m[8 + row] * o.m[c * 4 + 2] + m[12 + row] * o.m[c * 4 + 3];
        }
    }
    return r;
}

Mat3 Mat4::upper3x3() const {
    return Mat3{{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}};
}

Mat3 Mat4::normalMatrix() const {
    const Mat3 upper = upper3x3();
    Mat3 n = upper.cofactor();
    // For a scale of (-1, 1, 1) the cofactors are 1, -1, -1 and the determinant is -1; negating
    // gives -1, 1, 1, the true inverse transpose.
    if (upper.determinant() < 0) {
        // The inverse transpose is cofactor / det: a mirroring transform flips the sign.
        for (double& v : n.m) {
            v = -v;
        }
    }
    return n;
}

Quat Quat::fromAxisAngle(const Vec3& axis, double angle) {
    const Vec3 a = axis.normalized();
    const double s = std::sin(angle / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle / 2)};
}

Quat Quat::rotationBetween(const Vec3& from, const Vec3& to) {
    const double d = from.dot(to);
    const Vec3 c = from.cross(to);
    // For unit inputs the cross product has length sin θ and w is 1 + cos θ, so normalising yields
    // the half-angle form without trigonometry. It approaches zero only for opposite vectors.
    const Quat q{c.x, c.y, c.z, 1 + d};
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-24) {
        return q.normalized();
    }
    // Opposite: turn half way round an axis perpendicular to `from`.
    Vec3 axis = Vec3{1, 0, 0}.cross(from);
    // `from` lies along x, so its cross product with x vanishes and z is used.
    if (axis.lengthSquared() < 1e-12) {
        axis = Vec3{0, 0, 1}.cross(from);
    }
    axis = axis.normalized();
    // w = 0 is the cosine of half of 180 degrees.
    return {axis.x, axis.y, axis.z, 0};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat Quat::normalized() const {
    const double l = std::sqrt(x * x + y * y + z * z + w * w);
    // Written as a negation so that a NaN length also returns the identity.
    if (!(l > 0)) {
        return {};
    }
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::rotate(const Vec3& v) const {
    const Vec3 u{x, y, z};
    // Expands q * v * conjugate(q) for a unit quaternion into two cross products, with no matrix
    // needed.
    const Vec3 t = u.cross(v) * 2.0;
    return v + t * w + u.cross(t);
}

} // namespace orva::lab3d
