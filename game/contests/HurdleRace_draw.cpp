// The hurdle race's scene: the sprint's track with the hurdle track's tile
// map, and the hurdles around the pig. A hurdle no further ahead than the
// pig's own camera offset stands behind it and is drawn first; the rest are
// drawn after the pig and cover it.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Language.h"
#include "game/contests/HurdleRace.h"
#include "game/shell/Hogathlon.h"

void CHurdleRace::DrawHurdle(const Hurdle& hurdle, int nDistance)
{
    DrawAnchored(m_pHurdleAnim, static_cast<unsigned int>(hurdle.fKnockPos), 450 - 2 * nDistance,
                 nDistance + 359, 1);
}

void CHurdleRace::OnDraw(const CApplication::Frame& frame)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    int d = static_cast<int>(m_Speed * 10.0f);
    int p = static_cast<int>(m_Position);

    pDevice->DrawSurface(0, 65, m_pTrack, 0, nullptr);
    int r = p % 145;
    for (int i = 0; i < 4; ++i)
        pDevice->DrawSurface(2 * (r - 470) + 290 * i, 385 - r - 145 * i, m_pGrass, 1, nullptr);

    if (m_nAnim != RUN_NONE)
    {
        int x = 450 - 2 * d;
        int y = d + 359;
        unsigned int nFrame = static_cast<unsigned int>(m_AnimPos);
        int nSlot = m_nAnim == HURDLE_ANIM_JUMP ? RUN_IDLE_START : m_nAnim;
        if (nSlot <= RUN_IDLE_START)
            DrawAnchored(m_apShadows[nSlot], nFrame, x, y, 1);
        pDevice->DrawTileMap(m_pTrackMap, m_pTrackTiles,
                             static_cast<int>(2.0f * static_cast<float>(p) -
                                              2.0f * m_FinishDistance + 172.0f - 540.0f),
                             static_cast<int>(m_FinishDistance - static_cast<float>(p) + 270.0f), 1,
                             68, -34, nullptr);
        for (unsigned int i = 0; i < m_HurdleCount; ++i)
        {
            int nDistance = static_cast<int>(m_pHurdles[i].fPosition - m_Position);
            if (nDistance <= d)
                DrawHurdle(m_pHurdles[i], nDistance);
        }
        DrawAnchored(m_apAnims[m_nAnim], nFrame, x, y, 1);
        for (unsigned int i = 0; i < m_HurdleCount; ++i)
        {
            int nDistance = static_cast<int>(m_pHurdles[i].fPosition - m_Position);
            if (nDistance > d)
                DrawHurdle(m_pHurdles[i], nDistance);
        }
        if (m_nEndAnim != RUN_NONE)
            DrawAnchored(m_apAnims[m_nEndAnim], static_cast<unsigned int>(m_EndAnimPos), x, y, 1);
    }

    CLanguage* pLanguage = m_pGame->GetLanguage();
    const char* pszStart = nullptr;
    if (m_bActive == 1 && m_RaceTime <= 1000000)
        pszStart = pLanguage->FindTextA("game_go");
    else if (m_Countdown <= 1.0f)
        pszStart = pLanguage->FindTextA("game_set");
    else if (m_Countdown <= 2.0f)
        pszStart = pLanguage->FindTextA("game_ready");
    DrawMessage(pszStart, m_TextY[TEXT_BONUS], 0x4a);

    CContest::OnDraw(frame);
}
