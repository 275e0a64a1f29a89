#pragma once

// A point or direction in the plane, two 32-bit floats; texture coordinates
// are stored as these. A plain record: copied as memory, no invariants.
class CVector2
{
public:
    CVector2() : x(0.0f), y(0.0f) {}
    CVector2(float fX, float fY) : x(fX), y(fY) {}

    CVector2 operator+(const CVector2& v) const { return CVector2(x + v.x, y + v.y); }
    CVector2 operator-(const CVector2& v) const { return CVector2(x - v.x, y - v.y); }
    CVector2 operator*(float f) const { return CVector2(x * f, y * f); }
    float Dot(const CVector2& v) const { return x * v.x + y * v.y; }

    float x, y;
};
