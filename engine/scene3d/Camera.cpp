#include "engine/scene3d/Camera.h"

CCamera::CCamera()
{
    m_mProjection = CMatrix4::PerspectiveFov(1.5707964f, 4.0f / 3.0f, 1.0f, 1000.0f);
    UpdateFrustum();
}

void CCamera::LookAt(const CVector3& vEye, const CVector3& vAt, const CVector3& vUp)
{
    m_vPosition = vEye;
    m_mView = CMatrix4::LookAt(vEye, vAt, vUp);
    UpdateFrustum();
}

void CCamera::SetPositionAngles(const CVector3& vPosition, float fYaw, float fPitch, float fRoll)
{
    m_vPosition = vPosition;
    // The view is the inverse of placing the camera: undo the translation,
    // then the turn (a rotation's inverse is its transpose).
    m_mView = CMatrix4::Translation(-vPosition) *
              CMatrix4::RotationYawPitchRoll(fYaw, fPitch, fRoll).Transposed();
    UpdateFrustum();
}

void CCamera::SetPerspective(float fFovY, float fAspect, float fNear, float fFar)
{
    m_mProjection = CMatrix4::PerspectiveFov(fFovY, fAspect, fNear, fFar);
    UpdateFrustum();
}

void CCamera::UpdateFrustum()
{
    m_mViewProjection = m_mView * m_mProjection;
    // With row vectors the clip coordinates are p x M, so each plane is a sum
    // or difference of the matrix's columns.
    const float(&m)[4][4] = m_mViewProjection.m;
    auto column = [&m](int j) { return CPlane(m[0][j], m[1][j], m[2][j], m[3][j]); };
    auto add = [](const CPlane& p, const CPlane& q, float f)
    { return CPlane(p.a + f * q.a, p.b + f * q.b, p.c + f * q.c, p.d + f * q.d); };
    CPlane x = column(0), y = column(1), z = column(2), w = column(3);
    m_aFrustum[0] = add(w, x, 1.0f).Normalized();
    m_aFrustum[1] = add(w, x, -1.0f).Normalized();
    m_aFrustum[2] = add(w, y, 1.0f).Normalized();
    m_aFrustum[3] = add(w, y, -1.0f).Normalized();
    m_aFrustum[4] = z.Normalized();
    m_aFrustum[5] = add(w, z, -1.0f).Normalized();
}

int CCamera::IsVisible(const CVector3& v) const
{
    for (const CPlane& plane : m_aFrustum)
        if (plane.DotCoord(v) < 0.0f)
            return 0;
    return 1;
}

int CCamera::IsVisible(const CBoundingVolume& volume) const
{
    if (volume.IsEmpty())
        return 0;
    for (const CPlane& plane : m_aFrustum)
        if (volume.Classify(plane) < 0)
            return 0;
    return 1;
}
