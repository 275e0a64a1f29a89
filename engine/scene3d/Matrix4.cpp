/*
 * Builds and combines transforms for row vectors, so a matrix's rows are the images of the axes
 * and its fourth row is the offset. The factories return new matrices that callers chain with
 * operator*, leftmost first, and TransformCoord finally applies the result to a point. The
 * factories check none of their arguments; only Invert reports failure.
 */
#include "engine/scene3d/Matrix4.h"

#include <cmath>
#include <cstring>

CMatrix4::CMatrix4()
    : CMatrix4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
               0.0f, 1.0f)
{
}

CMatrix4::CMatrix4(float f00, float f01, float f02, float f03, float f10, float f11, float f12,
                   float f13, float f20, float f21, float f22, float f23, float f30, float f31,
                   float f32, float f33)
    : m{{f00, f01, f02, f03}, {f10, f11, f12, f13}, {f20, f21, f22, f23}, {f30, f31, f32, f33}}
{
}

CMatrix4 CMatrix4::Translation(float fX, float fY, float fZ)
{
    CMatrix4 r;
    r.m[3][0] = fX;
    r.m[3][1] = fY;
    r.m[3][2] = fZ;
    return r;
}

CMatrix4 CMatrix4::Scaling(float fX, float fY, float fZ)
{
    CMatrix4 r;
    r.m[0][0] = fX;
    r.m[1][1] = fY;
    r.m[2][2] = fZ;
    return r;
}

// A positive angle turns +y towards +z: at 90 degrees (0, 1, 0) becomes row 1, (0, 0, 1).
CMatrix4 CMatrix4::RotationX(float fAngle)
{
    float c = std::cos(fAngle), s = std::sin(fAngle);
    return CMatrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

// A positive angle turns +z towards +x.
CMatrix4 CMatrix4::RotationY(float fAngle)
{
    float c = std::cos(fAngle), s = std::sin(fAngle);
    return CMatrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

// A positive angle turns +x towards +y.
CMatrix4 CMatrix4::RotationZ(float fAngle)
{
    float c = std::cos(fAngle), s = std::sin(fAngle);
    return CMatrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

CMatrix4 CMatrix4::RotationYawPitchRoll(float fYaw, float fPitch, float fRoll)
{
    // Stored animations and skeletons were authored against this order, the
    // third angle turning about y once more, so it is kept as it is.
    return RotationY(fYaw) * RotationX(fPitch) * RotationY(fRoll);
}

// The axis is normalized first because the terms below hold only for unit length. For axis (1, 0,
// 0) they reduce to RotationX.
CMatrix4 CMatrix4::RotationAxis(const CVector3& vAxis, float fAngle)
{
    CVector3 a = vAxis.Normalized();
    float c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    return CMatrix4(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y, 0,
                    t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x, 0,
                    t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c, 0, 0, 0, 0,
                    1);
}

// The camera's axes stand in the columns, so multiplying a point takes its dot product with each,
// and the last row subtracts the eye's own. The eye must differ from the target and the up vector
// must not be parallel to the view, or the cross product has no direction.
CMatrix4 CMatrix4::LookAt(const CVector3& vEye, const CVector3& vAt, const CVector3& vUp)
{
    CVector3 z = (vAt - vEye).Normalized();
    CVector3 x = vUp.Cross(z).Normalized();
    // Already of unit length, since z and x are perpendicular unit vectors.
    CVector3 y = z.Cross(x);
    return CMatrix4(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -x.Dot(vEye),
                    -y.Dot(vEye), -z.Dot(vEye), 1);
}

CMatrix4 CMatrix4::PerspectiveFov(float fFovY, float fAspect, float fNear, float fFar)
{
    float fYScale = 1.0f / std::tan(fFovY * 0.5f);
    float fXScale = fYScale / fAspect;
    // For near 1 and far 5 this is 1.25. Depth 1 gives (1.25 - 1.25) / 1 = 0 and depth 5 gives
    // (6.25 - 1.25) / 5 = 1; the 1 in the fourth column makes w the view depth. Near and far must
    // differ.
    float fDepth = fFar / (fFar - fNear);
    return CMatrix4(fXScale, 0, 0, 0, 0, fYScale, 0, 0, 0, 0, fDepth, 1, 0, 0, -fNear * fDepth, 0);
}

CMatrix4 CMatrix4::operator*(const CMatrix4& b) const
{
    CMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] +
                        m[i][3] * b.m[3][j];
    return r;
}

// Exact comparison without tolerance, so equal transforms reached by different calculations may
// compare unequal.
bool CMatrix4::operator==(const CMatrix4& b) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j])
                return false;
    return true;
}

CMatrix4 CMatrix4::Transposed() const
{
    CMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

int CMatrix4::Invert(CMatrix4& out) const
{
    // Gauss-Jordan elimination with partial pivoting, in double precision so
    // that nearly singular transforms keep their digits.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // The left half starts as this matrix and the right half as the identity. Row steps
            // that turn the left into the identity turn the right into the inverse.
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col)
    {
        int nPivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[nPivot][col]))
                nPivot = row;
        // The limit is absolute, not relative to the matrix's size, so a uniform scaling by 1e-13
        // also counts as singular.
        if (std::fabs(a[nPivot][col]) < 1e-12)
            return 0;
        if (nPivot != col)
            for (int j = 0; j < 8; ++j)
            {
                double t = a[col][j];
                a[col][j] = a[nPivot][j];
                a[nPivot][j] = t;
            }
        // Taken before the loop, which overwrites the pivot with 1; the factor f below is copied
        // for the same reason.
        double fScale = 1.0 / a[col][col];
        for (int j = 0; j < 8; ++j)
            a[col][j] *= fScale;
        for (int row = 0; row < 4; ++row)
        {
            if (row == col)
                continue;
            double f = a[row][col];
            for (int j = 0; j < 8; ++j)
                a[row][j] -= f * a[col][j];
        }
    }
    // Written only after success, so out may be this very matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return 1;
}

// The fourth column of the upper three rows is kept, so a projection still divides by w.
CMatrix4 CMatrix4::WithoutTranslation() const
{
    CMatrix4 r = *this;
    r.m[3][0] = 0.0f;
    r.m[3][1] = 0.0f;
    r.m[3][2] = 0.0f;
    r.m[3][3] = 1.0f;
    return r;
}

CVector3 CMatrix4::TransformCoord(const CVector3& v) const
{
    float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    // Transforms without perspective give w = 1 and skip the division. A negative w is divided as
    // well, so under PerspectiveFov a point behind the eye comes out mirrored in x and y.
    if (w != 1.0f && w != 0.0f)
    {
        float fInv = 1.0f / w;
        return CVector3(x * fInv, y * fInv, z * fInv);
    }
    return CVector3(x, y, z);
}
