#pragma once

// A rotation as a unit quaternion (x, y, z, w). Products follow the matrix
// order: in a x b the rotation a acts first, so that
// (a x b).ToMatrix() == a.ToMatrix() x b.ToMatrix().

#include "engine/Export.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Vector3.h"

class ENGINE_API CQuaternion
{
public:
    // The identity rotation.
    CQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    CQuaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    // The same sense of turning as CMatrix4::RotationAxis.
    static CQuaternion RotationAxis(const CVector3& vAxis, float fAngle);
    // The rotation part of a matrix without scaling.
    static CQuaternion FromMatrix(const CMatrix4& m);
    // Spherical interpolation along the shorter arc; t from 0 (a) to 1 (b).
    static CQuaternion Slerp(const CQuaternion& a, const CQuaternion& b, float t);

    CQuaternion operator*(const CQuaternion& q) const;
    float Dot(const CQuaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    // A zero quaternion becomes the identity.
    CQuaternion Normalized() const;
    CQuaternion Conjugate() const { return CQuaternion(-x, -y, -z, w); }
    CMatrix4 ToMatrix() const;

    float x, y, z, w;
};
