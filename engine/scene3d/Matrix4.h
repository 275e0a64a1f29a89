#pragma once

// A 4 x 4 transform of 32-bit floats stored row by row. Points are row
// vectors multiplied from the left, p' = p x M, with the translation in the
// fourth row; in a product A x B the transform A acts first. Angles are
// radians. RotationYawPitchRoll turns about y, then x, then about y again.

#include "engine/Export.h"
#include "engine/scene3d/Vector3.h"

class ENGINE_API CMatrix4
{
public:
    // The identity.
    CMatrix4();
    CMatrix4(float f00, float f01, float f02, float f03, float f10, float f11, float f12, float f13,
             float f20, float f21, float f22, float f23, float f30, float f31, float f32,
             float f33);

    static CMatrix4 Identity() { return CMatrix4(); }
    static CMatrix4 Translation(float fX, float fY, float fZ);
    static CMatrix4 Translation(const CVector3& v) { return Translation(v.x, v.y, v.z); }
    static CMatrix4 Scaling(float fX, float fY, float fZ);
    static CMatrix4 RotationX(float fAngle);
    static CMatrix4 RotationY(float fAngle);
    static CMatrix4 RotationZ(float fAngle);
    // RotationY(yaw) x RotationX(pitch) x RotationY(roll).
    static CMatrix4 RotationYawPitchRoll(float fYaw, float fPitch, float fRoll);
    // About a unit axis through the origin.
    static CMatrix4 RotationAxis(const CVector3& vAxis, float fAngle);
    // A left-handed view: the eye looks along +z of the result.
    static CMatrix4 LookAt(const CVector3& vEye, const CVector3& vAt, const CVector3& vUp);
    // A left-handed perspective projection to depths 0 (near) to 1 (far).
    static CMatrix4 PerspectiveFov(float fFovY, float fAspect, float fNear, float fFar);

    CMatrix4 operator*(const CMatrix4& m) const;
    bool operator==(const CMatrix4& m) const;
    CMatrix4 Transposed() const;
    // The inverse; 0 and the matrix left alone when it is singular.
    int Invert(CMatrix4& out) const;
    // The same transform with its translation row made (0, 0, 0, 1), for
    // directions and normals.
    CMatrix4 WithoutTranslation() const;

    // (x, y, z, 1) x M, divided by the resulting w when w is not 1 (a w of 0,
    // a point at infinity, leaves the values undivided rather than infinite).
    CVector3 TransformCoord(const CVector3& v) const;

    float m[4][4];
};

inline CVector3 operator*(const CVector3& v, const CMatrix4& m)
{
    return m.TransformCoord(v);
}
