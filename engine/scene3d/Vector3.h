#pragma once

// A point or direction in space, three 32-bit floats. Points are row vectors
// that matrices multiply from the left (see Matrix4.h). A plain record:
// copied as memory, no invariants.

#include <cmath>

class CVector3
{
public:
    CVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    CVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    CVector3 operator+(const CVector3& v) const { return CVector3(x + v.x, y + v.y, z + v.z); }
    CVector3 operator-(const CVector3& v) const { return CVector3(x - v.x, y - v.y, z - v.z); }
    CVector3 operator-() const { return CVector3(-x, -y, -z); }
    CVector3 operator*(float f) const { return CVector3(x * f, y * f, z * f); }
    CVector3& operator+=(const CVector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    float Dot(const CVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    CVector3 Cross(const CVector3& v) const
    {
        return CVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    // A zero vector stays zero rather than turning into not-a-number.
    CVector3 Normalized() const
    {
        float fLength = Length();
        return fLength > 0.0f ? *this * (1.0f / fLength) : CVector3();
    }

    float x, y, z;
};
