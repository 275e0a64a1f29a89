/*
 * Evaluates a wave through interchangeable static solvers that share one signature, so Solve calls
 * whichever one the object's function pointer holds.
 */
#include "engine/scene3d/WaveFunc.h"

#include <cmath>

namespace
{
const float kTwoPi = 6.2831855f;
}

CWaveFunc::CWaveFunc()
    : m_fAmplitude(1.0f), m_fWaveLength(1.0f), m_fOffsetX(0.0f), m_fOffsetY(0.0f),
      m_pfnSolver(&CWaveFunc::Constant)
{
}

float CWaveFunc::Constant(const CWaveFunc& wave, float)
{
    // Offset Y is not added here, unlike in the waves.
    return wave.m_fAmplitude;
}

float CWaveFunc::Sin(const CWaveFunc& wave, float fTime)
{
    float x = wave.Phase(fTime);
    return (std::sin((x + 0.75f) * kTwoPi) + 1.0f) * wave.m_fAmplitude * 0.5f + wave.m_fOffsetY;
}

float CWaveFunc::Cos(const CWaveFunc& wave, float fTime)
{
    float x = wave.Phase(fTime);
    // The quarter-turn shift puts phase 0 at cos(270 degrees) = 0, so this wave starts halfway up
    // and rising.
    return (std::cos((x + 0.75f) * kTwoPi) + 1.0f) * wave.m_fAmplitude * 0.5f + wave.m_fOffsetY;
}

float CWaveFunc::SawTooth(const CWaveFunc& wave, float fTime)
{
    float f = std::fmod(wave.Phase(fTime), 1.0f);
    return f * wave.m_fAmplitude + wave.m_fOffsetY;
}

float CWaveFunc::InvSawTooth(const CWaveFunc& wave, float fTime)
{
    float f = std::fmod(wave.Phase(fTime), 1.0f);
    return (1.0f - f) * wave.m_fAmplitude + wave.m_fOffsetY;
}

float CWaveFunc::Rectangle(const CWaveFunc& wave, float fTime)
{
    float f = std::fmod(wave.Phase(fTime), 1.0f);
    return f <= 0.5f ? wave.m_fOffsetY : wave.m_fOffsetY + wave.m_fAmplitude;
}

float CWaveFunc::Triangle(const CWaveFunc& wave, float fTime)
{
    float f = std::fmod(wave.Phase(fTime), 1.0f);
    float g = f <= 0.5f ? f : 1.0f - f;
    // g peaks at 0.5, so the factor 2 stretches it to the full amplitude: phase 0.75, amplitude 4
    // and offset Y 1 give 2 * 0.25 * 4 + 1 = 3.
    return 2.0f * g * wave.m_fAmplitude + wave.m_fOffsetY;
}
