/*
 * Builds, chains, applies and inverts the affine matrices. Row r of column c is m[c * 4 + r], so
 * the images of the x, y and z axes start at m[0], m[4] and m[8], and the translation at m[12].
 * TRS makes a matrix from its parts, operator* joins two, and AffineInverse undoes one with the
 * help of TransformVector.
 */
#include "engine/core/math.hpp"

namespace engine {

// The angles in e are degrees. For e = (0, 90, 0) and unit scale, r02 is 1 and r20 is -1, so the z
// axis turns onto +x.
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    const float d = kPi / 180.0f;
    const float cx = std::cos(e.x * d), sx = std::sin(e.x * d);
    const float cy = std::cos(e.y * d), sy = std::sin(e.y * d);
    const float cz = std::cos(e.z * d), sz = std::sin(e.z * d);
    // R = Ry * Rx * Rz: roll about Z first, then X, then Y.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 r;
    // Each rotation column takes one scale factor, so scale acts along the object's own axes,
    // before the rotation.
    r.m[0] = r00 * s.x; r.m[1] = r10 * s.x; r.m[2] = r20 * s.x; r.m[3] = 0;
    r.m[4] = r01 * s.y; r.m[5] = r11 * s.y; r.m[6] = r21 * s.y; r.m[7] = 0;
    r.m[8] = r02 * s.z; r.m[9] = r12 * s.z; r.m[10] = r22 * s.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

// The product applies o first and this matrix second, so a parent stands on the left of its child.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, for directions and offsets. Scale still applies, so a unit vector
// may come back longer or shorter.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::AffineInverse() const {
    // Inverse of the 3x3 part by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    // Cofactors of the first row: they give the determinant and, divided by it, the first column
    // of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    if (det == 0.0f) {
        // A zero scale has no inverse; fall back to dropping the 3x3 part.
        r.m[12] = -m[12]; r.m[13] = -m[13]; r.m[14] = -m[14];
        // The 3x3 part of r is still the default identity here, so only the translation is undone.
        return r;
    }
    const float inv = 1.0f / det;
    r.m[0] = A * inv; r.m[4] = -(b * i - c * h) * inv; r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv; r.m[5] = (a * i - c * g) * inv;  r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv; r.m[6] = -(a * h - b * g) * inv; r.m[10] = (a * e - b * d) * inv;
    // The old translation has to go through the inverted 3x3 part. With scale 2 and translation 4
    // on x, 1 maps to 6; the inverse has 0.5 and -2, and 6 * 0.5 - 2 is 1 again.
    const Vec3 t = r.TransformVector({m[12], m[13], m[14]});
    r.m[12] = -t.x; r.m[13] = -t.y; r.m[14] = -t.z;
    return r;
}

}  // namespace engine
