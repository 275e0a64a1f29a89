#pragma once

// The space a mesh takes up: an axis-aligned box and the sphere around the
// box's centre that holds the box. Empty until a box is set.

#include "engine/Export.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Plane.h"
#include "engine/scene3d/Vector3.h"

class ENGINE_API CBoundingVolume
{
public:
    CBoundingVolume();

    // The box around the points; an empty volume for no points.
    void SetBoundingBox(const CVector3* pPoints, unsigned int nCount);
    void SetBoundingBox(const CVector3& vMin, const CVector3& vMax);

    int IsEmpty() const { return m_bEmpty; }
    const CVector3& GetMin() const { return m_vMin; }
    const CVector3& GetMax() const { return m_vMax; }
    CVector3 GetCenter() const { return (m_vMin + m_vMax) * 0.5f; }
    float GetRadius() const { return m_fRadius; }

    int Contains(const CVector3& v) const;
    int Intersects(const CBoundingVolume& other) const;
    // -1 wholly on the negative side of the plane, 1 wholly on the positive
    // side, 0 cut by it (also for an empty volume).
    int Classify(const CPlane& plane) const;
    // The box around the eight transformed corners.
    CBoundingVolume Transformed(const CMatrix4& m) const;

private:
    CVector3 m_vMin;
    CVector3 m_vMax;
    float m_fRadius;
    int m_bEmpty;
};
