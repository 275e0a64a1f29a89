// The sprint's scene: the track picture, a strip of grass and the track's
// tile map that scroll diagonally with the distance run, and the pig with its
// shadow, which stands further left and lower the faster it runs.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Language.h"
#include "game/contests/Sprint.h"
#include "game/shell/Hogathlon.h"

void CSprint::OnDraw(const CApplication::Frame& frame)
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
        // Running figures hang from an anchor by their frames' own offsets.
        int x = 450 - 2 * d;
        int y = d + 359;
        unsigned int nFrame = static_cast<unsigned int>(m_AnimPos);
        if (m_nAnim < RUN_IDLE_START)
            DrawAnchored(m_apShadows[m_nAnim], nFrame, x, y, 1);
        pDevice->DrawTileMap(m_pTrackMap, m_pTrackTiles,
                             static_cast<int>(2.0f * static_cast<float>(p) -
                                              2.0f * m_FinishDistance + 172.0f - 540.0f),
                             static_cast<int>(m_FinishDistance - static_cast<float>(p) + 270.0f), 1,
                             68, -34, nullptr);
        DrawAnchored(m_apAnims[m_nAnim], nFrame, x, y, 1);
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
