/*
 * Builds boxes from points or corners and tests them against points, other boxes and planes. Both
 * ways of setting a box end in the two-corner overload, which alone derives the radius and clears
 * the empty flag. An empty volume contains and meets nothing, and stays empty when transformed.
 */
#include "engine/scene3d/BoundingVolume.h"

#include <algorithm>
#include <cmath>

CBoundingVolume::CBoundingVolume() : m_vMin(), m_vMax(), m_fRadius(0.0f), m_bEmpty(1) {}

void CBoundingVolume::SetBoundingBox(const CVector3* pPoints, unsigned int nCount)
{
    if (pPoints == nullptr || nCount == 0)
    {
        *this = CBoundingVolume();
        return;
    }
    CVector3 vMin = pPoints[0], vMax = pPoints[0];
    for (unsigned int i = 1; i < nCount; ++i)
    {
        const CVector3& p = pPoints[i];
        vMin = CVector3(std::min(vMin.x, p.x), std::min(vMin.y, p.y), std::min(vMin.z, p.z));
        vMax = CVector3(std::max(vMax.x, p.x), std::max(vMax.y, p.y), std::max(vMax.z, p.z));
    }
    SetBoundingBox(vMin, vMax);
}

void CBoundingVolume::SetBoundingBox(const CVector3& vMin, const CVector3& vMax)
{
    m_vMin = vMin;
    m_vMax = vMax;
    // Half the diagonal: corners (0, 0, 0) and (2, 4, 4) are 6 apart, giving radius 3.
    m_fRadius = (vMax - vMin).Length() * 0.5f;
    m_bEmpty = 0;
}

int CBoundingVolume::Contains(const CVector3& v) const
{
    return !m_bEmpty && v.x >= m_vMin.x && v.x <= m_vMax.x && v.y >= m_vMin.y && v.y <= m_vMax.y &&
           v.z >= m_vMin.z && v.z <= m_vMax.z;
}

int CBoundingVolume::Intersects(const CBoundingVolume& o) const
{
    return !m_bEmpty && !o.m_bEmpty && m_vMin.x <= o.m_vMax.x && o.m_vMin.x <= m_vMax.x &&
           m_vMin.y <= o.m_vMax.y && o.m_vMin.y <= m_vMax.y && m_vMin.z <= o.m_vMax.z &&
           o.m_vMin.z <= m_vMax.z;
}

int CBoundingVolume::Classify(const CPlane& plane) const
{
    if (m_bEmpty)
        return 0;
    CVector3 vCenter = GetCenter();
    CVector3 vHalf = (m_vMax - m_vMin) * 0.5f;
    // The farthest the box extends from its centre along the normal: normal (0.6, 0.8, 0) and half
    // size (1, 2, 5) give 2.2. The normal need not have unit length, as reach and distance scale
    // alike.
    float fReach =
        std::fabs(plane.a) * vHalf.x + std::fabs(plane.b) * vHalf.y + std::fabs(plane.c) * vHalf.z;
    float fDistance = plane.DotCoord(vCenter);
    if (fDistance > fReach)
        return 1;
    if (fDistance < -fReach)
        return -1;
    return 0;
}

CBoundingVolume CBoundingVolume::Transformed(const CMatrix4& m) const
{
    if (m_bEmpty)
        return *this;
    CVector3 aCorners[8];
    // The bits of i choose the corner: 5 takes maximum x, minimum y and maximum z. The new box is
    // axis-aligned again, so a rotation can enlarge it.
    for (int i = 0; i < 8; ++i)
        aCorners[i] = CVector3(i & 1 ? m_vMax.x : m_vMin.x, i & 2 ? m_vMax.y : m_vMin.y,
                               i & 4 ? m_vMax.z : m_vMin.z) *
                      m;
    CBoundingVolume r;
    r.SetBoundingBox(aCorners, 8);
    return r;
}
