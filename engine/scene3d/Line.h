#pragma once

// An infinite line through an origin along a direction; points on it are
// origin + t x direction. The direction need not be of unit length.

#include "engine/Export.h"
#include "engine/scene3d/Vector3.h"

class ENGINE_API CLine
{
public:
    CLine() : m_vOrigin(), m_vDirection(0.0f, 0.0f, 1.0f) {}
    CLine(const CVector3& vOrigin, const CVector3& vDirection)
        : m_vOrigin(vOrigin), m_vDirection(vDirection)
    {
    }
    static CLine FromPoints(const CVector3& p0, const CVector3& p1) { return CLine(p0, p1 - p0); }

    CVector3 GetPoint(float t) const { return m_vOrigin + m_vDirection * t; }
    // The parameter of the point nearest to v; 0 for a line without direction.
    float ClosestParameter(const CVector3& v) const;
    CVector3 ClosestPoint(const CVector3& v) const { return GetPoint(ClosestParameter(v)); }
    float Distance(const CVector3& v) const { return (v - ClosestPoint(v)).Length(); }

    CVector3 m_vOrigin;
    CVector3 m_vDirection;
};
