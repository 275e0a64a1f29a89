// The weightlifting's scene: the background and the pig under its weight.

#include "engine/graphics/RenderDevice.h"
#include "game/contests/Weightlifting.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>

// Draws from back to front: the background, the pig, then the contest's own layer on top.
void CWeightlifting::OnDraw(const CApplication::Frame& frame)
{
    m_pGame->GetRenderDevice()->DrawSurface(0, 65, m_pBackground, 0, nullptr);
    // The cast drops the fraction, so position 3.9 still shows frame 3.
    DrawFrame(m_apAnims[m_nAnim], static_cast<unsigned int>(m_AnimPos), 0, 0, 1);
    CContest::OnDraw(frame);
}

const char* CWeightlifting::FormatResult(char* pszValue, unsigned int nSize)
{
    // Microseconds to seconds: 2,340,000 prints as "2.3 s".
    snprintf(pszValue, nSize, "%.1f s", static_cast<double>(m_HeldTime) / 1000000.0);
    return "game_result_lift";
}
