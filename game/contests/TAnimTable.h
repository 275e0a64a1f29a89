#pragma once

// The pig's animations as an event's rules know them, apart from their
// pictures: by number, each with its frame count and its own frame rate
// (the event fills them in from its sprites), the current one with its
// frame position, and the frame rates by level at which the animations that
// the taps drive play. Every change of animation starts it at frame 0.

#include "game/contests/ContestRules.h"

class CConfig;

// g_<prefix>_Fps00 up to the top level, into afFps.
void ReadFpsByLevel(CConfig* pConfig, const char* pszPrefix, float* afFps);

template <int COUNT> class CTAnimTable
{
public:
    explicit CTAnimTable(int nFirstAnim) : m_nAnim(nFirstAnim), m_AnimPos(0.0f)
    {
        for (float& fFps : m_Fps)
            fFps = 0.0f;
        for (int i = 0; i < COUNT; ++i)
        {
            m_anFrames[i] = 1;
            m_afAnimFps[i] = 0.0f;
        }
    }

    void SetAnim(int nAnim)
    {
        m_nAnim = nAnim;
        m_AnimPos = 0.0f;
    }
    // The frame count, never below 1, so that an animation always ends.
    int GetFrames(int nAnim) const
    {
        if (nAnim < 0 || nAnim >= COUNT || m_anFrames[nAnim] < 1)
            return 1;
        return m_anFrames[nAnim];
    }
    void ReadFps(CConfig* pConfig, const char* pszPrefix)
    {
        ReadFpsByLevel(pConfig, pszPrefix, m_Fps);
    }

    int m_nAnim;
    float m_AnimPos;
    float m_Fps[LEVEL_MAX + 1];
    // From the sprites: frames and own frame rate of each animation.
    int m_anFrames[COUNT];
    float m_afAnimFps[COUNT];
};
