/*
 * Builds rotations as quaternions, combines and blends them, and turns them into matrices and
 * back. RotationAxis, FromMatrix and Slerp normalize what they work with, because ToMatrix yields
 * a pure rotation only for unit length and does not check it. FromMatrix undoes ToMatrix by
 * solving its entries for x, y, z and w, so the signs in the two must change together.
 */
#include "engine/scene3d/Quaternion.h"

#include <cmath>

CQuaternion CQuaternion::RotationAxis(const CVector3& vAxis, float fAngle)
{
    // The components hold half the angle: a quarter turn about z gives (0, 0, 0.707, 0.707), whose
    // matrix has the first row (0, 1, 0).
    CVector3 a = vAxis.Normalized();
    float s = std::sin(fAngle * 0.5f);
    return CQuaternion(a.x * s, a.y * s, a.z * s, std::cos(fAngle * 0.5f));
}

CQuaternion CQuaternion::FromMatrix(const CMatrix4& mat)
{
    const float(&m)[4][4] = mat.m;
    float fTrace = m[0][0] + m[1][1] + m[2][2];
    CQuaternion q;
    // The divisor s is four times the component solved for, here w. The branches choose a large
    // one to keep s well away from zero: a half turn about x has trace -1 and takes the next
    // branch with s = 4, giving (1, 0, 0, 0).
    if (fTrace > 0.0f)
    {
        float s = std::sqrt(fTrace + 1.0f) * 2.0f;
        q = CQuaternion((m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s,
                        0.25f * s);
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = CQuaternion(0.25f * s, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s,
                        (m[1][2] - m[2][1]) / s);
    }
    else if (m[1][1] > m[2][2])
    {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = CQuaternion((m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s,
                        (m[2][0] - m[0][2]) / s);
    }
    else
    {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = CQuaternion((m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s,
                        (m[0][1] - m[1][0]) / s);
    }
    return q.Normalized();
}

CQuaternion CQuaternion::Slerp(const CQuaternion& a, const CQuaternion& b, float t)
{
    CQuaternion c = b;
    float fCos = a.Dot(b);
    // q and -q are the same rotation, so flipping b on a negative dot product selects the shorter
    // arc.
    if (fCos < 0.0f)
    {
        fCos = -fCos;
        c = CQuaternion(-b.x, -b.y, -b.z, -b.w);
    }
    float fA, fB;
    if (fCos > 0.9995f)
    {
        // Nearly the same rotation: the sine below would vanish.
        fA = 1.0f - t;
        fB = t;
    }
    else
    {
        float fAngle = std::acos(fCos);
        float fSin = std::sin(fAngle);
        // With 45 degrees between a and c, t = 0.5 makes both weights 0.383 / 0.707 = 0.541.
        fA = std::sin((1.0f - t) * fAngle) / fSin;
        fB = std::sin(t * fAngle) / fSin;
    }
    return CQuaternion(a.x * fA + c.x * fB, a.y * fA + c.y * fB, a.z * fA + c.z * fB,
                       a.w * fA + c.w * fB)
        .Normalized();
}

CQuaternion CQuaternion::operator*(const CQuaternion& q) const
{
    // The Hamilton product q * this, so that this turns first.
    return CQuaternion(q.w * x + q.x * w + q.y * z - q.z * y, q.w * y - q.x * z + q.y * w + q.z * x,
                       q.w * z + q.x * y - q.y * x + q.z * w,
                       q.w * w - q.x * x - q.y * y - q.z * z);
}

CQuaternion CQuaternion::Normalized() const
{
    float fLength = std::sqrt(Dot(*this));
    if (fLength <= 0.0f)
        return CQuaternion();
    float f = 1.0f / fLength;
    return CQuaternion(x * f, y * f, z * f, w * f);
}

CMatrix4 CQuaternion::ToMatrix() const
{
    float xx = x * x, yy = y * y, zz = z * z;
    float xy = x * y, xz = x * z, yz = y * z, xw = x * w, yw = y * w, zw = z * w;
    return CMatrix4(1 - 2 * (yy + zz), 2 * (xy + zw), 2 * (xz - yw), 0, 2 * (xy - zw),
                    1 - 2 * (xx + zz), 2 * (yz + xw), 0, 2 * (xz + yw), 2 * (yz - xw),
                    1 - 2 * (xx + yy), 0, 0, 0, 0, 1);
}
