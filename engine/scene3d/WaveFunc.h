#pragma once

// A value that can change over time: a constant, or one of a few periodic
// waves. With x = t / wave length + offset X and f = fmod(x, 1) (the sign of
// x), the waves run from offset Y to offset Y + amplitude; a sine starts its
// period at its minimum.

#include "engine/Export.h"

class ENGINE_API CWaveFunc
{
public:
    typedef float (*PFNSOLVER)(const CWaveFunc& wave, float fTime);

    // A constant 1.
    CWaveFunc();

    float Solve(float fTime) const { return m_pfnSolver(*this, fTime); }

    float GetAmplitude() const { return m_fAmplitude; }
    void SetAmplitude(float f) { m_fAmplitude = f; }
    float GetWaveLength() const { return m_fWaveLength; }
    void SetWaveLength(float f) { m_fWaveLength = f; }
    float GetOffsetX() const { return m_fOffsetX; }
    void SetOffsetX(float f) { m_fOffsetX = f; }
    float GetOffsetY() const { return m_fOffsetY; }
    void SetOffsetY(float f) { m_fOffsetY = f; }
    PFNSOLVER GetSolver() const { return m_pfnSolver; }
    void SetSolver(PFNSOLVER pfnSolver) { m_pfnSolver = pfnSolver; }

    // The amplitude, whatever the time.
    static float Constant(const CWaveFunc& wave, float fTime);
    static float Sin(const CWaveFunc& wave, float fTime);
    static float Cos(const CWaveFunc& wave, float fTime);
    static float SawTooth(const CWaveFunc& wave, float fTime);
    static float InvSawTooth(const CWaveFunc& wave, float fTime);
    // Offset Y for f up to 0.5, offset Y + amplitude above.
    static float Rectangle(const CWaveFunc& wave, float fTime);
    static float Triangle(const CWaveFunc& wave, float fTime);

private:
    float Phase(float fTime) const { return fTime / m_fWaveLength + m_fOffsetX; }

    float m_fAmplitude;
    float m_fWaveLength;
    float m_fOffsetX; // a phase, in periods
    float m_fOffsetY; // the base value
    PFNSOLVER m_pfnSolver;
};
