#pragma once

// A viewer: a left-handed view transform (the camera looks along its own +z)
// and a perspective projection to depths 0 to 1. The six frustum planes are
// remade whenever either changes, with their normals pointing inwards, so
// that a volume wholly outside one plane is not visible.

#include "engine/Export.h"
#include "engine/scene3d/BoundingVolume.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Plane.h"
#include "engine/scene3d/Vector3.h"

class ENGINE_API CCamera
{
public:
    // At the origin looking along +z, 90 degrees of height, aspect 4:3
    // (the 800 x 600 screen), depths 1 to 1000.
    CCamera();

    void LookAt(const CVector3& vEye, const CVector3& vAt, const CVector3& vUp);
    // Placed at the position and turned as RotationYawPitchRoll turns.
    void SetPositionAngles(const CVector3& vPosition, float fYaw, float fPitch, float fRoll);
    void SetPerspective(float fFovY, float fAspect, float fNear, float fFar);

    const CVector3& GetPosition() const { return m_vPosition; }
    const CMatrix4& GetViewMatrix() const { return m_mView; }
    const CMatrix4& GetProjectionMatrix() const { return m_mProjection; }
    const CMatrix4& GetViewProjectionMatrix() const { return m_mViewProjection; }
    // Frustum planes: left, right, bottom, top, near, far.
    const CPlane& GetFrustumPlane(int i) const { return m_aFrustum[i]; }

    int IsVisible(const CVector3& v) const;
    int IsVisible(const CBoundingVolume& volume) const;

private:
    void UpdateFrustum();

    CVector3 m_vPosition;
    CMatrix4 m_mView;
    CMatrix4 m_mProjection;
    CMatrix4 m_mViewProjection;
    CPlane m_aFrustum[6];
};
