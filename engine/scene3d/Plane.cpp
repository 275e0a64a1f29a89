/*
 * Builds planes from points and normals, rescales them and intersects them with lines.
 */
#include "engine/scene3d/Plane.h"

#include "engine/scene3d/Line.h"

#include <cmath>

CPlane CPlane::FromPointNormal(const CVector3& vPoint, const CVector3& vNormal)
{
    // This d makes DotCoord zero at vPoint: normal (0, 0, 1) through z = 5 gives d = -5.
    return CPlane(vNormal.x, vNormal.y, vNormal.z, -vNormal.Dot(vPoint));
}

CPlane CPlane::FromPoints(const CVector3& p0, const CVector3& p1, const CVector3& p2)
{
    return FromPointNormal(p0, (p1 - p0).Cross(p2 - p0).Normalized());
}

CPlane CPlane::Normalized() const
{
    float fLength = GetNormal().Length();
    if (fLength <= 0.0f)
        return *this;
    float f = 1.0f / fLength;
    return CPlane(a * f, b * f, c * f, d * f);
}

int CPlane::Intersect(const CLine& line, CVector3& vOut) const
{
    float fDenominator = DotNormal(line.m_vDirection);
    if (fDenominator == 0.0f)
        return 0;
    // A DotCoord of 6 at the origin and a denominator of -2 give line parameter 3.
    vOut = line.GetPoint(-DotCoord(line.m_vOrigin) / fDenominator);
    return 1;
}
