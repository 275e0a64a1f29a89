// The rope skipping's scene: the background, the pig with its rope and the
// blink overlay. The event draws no texts of its own.

#include "engine/graphics/RenderDevice.h"
#include "game/contests/Skipping.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>

void CSkipping::OnDraw(const CApplication::Frame& frame)
{
    m_pGame->GetRenderDevice()->DrawSurface(0, 65, m_pBackground, 0, nullptr);
    if (m_nAnim != ROPE_NONE)
        DrawFrame(m_apAnims[m_nAnim], static_cast<unsigned int>(m_AnimPos), 0, 0, 1);
    if (m_nBlinkAnim != ROPE_NONE)
        DrawFrame(m_apAnims[m_nBlinkAnim], static_cast<unsigned int>(m_BlinkAnimPos), 0, 0, 1);
    CContest::OnDraw(frame);
}

const char* CSkipping::FormatResult(char* pszValue, unsigned int nSize)
{
    snprintf(pszValue, nSize, "%d", m_nSkips);
    return "game_result_skips";
}
