#pragma once

// The plane a x + b y + c z + d = 0. Its normal (a, b, c) points to the
// positive side; after Normalize, DotCoord is the signed distance.

#include "engine/Export.h"
#include "engine/scene3d/Vector3.h"

class CLine;

class ENGINE_API CPlane
{
public:
    CPlane() : a(0.0f), b(0.0f), c(0.0f), d(0.0f) {}
    CPlane(float fA, float fB, float fC, float fD) : a(fA), b(fB), c(fC), d(fD) {}

    static CPlane FromPointNormal(const CVector3& vPoint, const CVector3& vNormal);
    // The plane through three points; the normal follows (p1 - p0) x (p2 - p0).
    static CPlane FromPoints(const CVector3& p0, const CVector3& p1, const CVector3& p2);

    CVector3 GetNormal() const { return CVector3(a, b, c); }
    float DotCoord(const CVector3& v) const { return a * v.x + b * v.y + c * v.z + d; }
    float DotNormal(const CVector3& v) const { return a * v.x + b * v.y + c * v.z; }
    // Scales to a unit normal; a degenerate plane stays as it is.
    CPlane Normalized() const;
    // Where the line meets the plane; 0 when it runs parallel to it.
    int Intersect(const CLine& line, CVector3& vOut) const;

    float a, b, c, d;
};
