// The long jump's scene: the track picture, two strips of grass that scroll
// diagonally with the distance, the sand pit once the take-off line is less
// than 400 units ahead, and the pig, which stands further left and lower the
// faster it runs and the further it flies.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Language.h"
#include "game/contests/LongJump.h"
#include "game/shell/Hogathlon.h"

void CLongJump::OnDraw(const CApplication::Frame& frame)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    int p = static_cast<int>(m_Position);
    int r = p % 145;
    int d = static_cast<int>(m_Speed * 10.0f);

    pDevice->DrawSurface(0, 65, m_pTrack, 0, nullptr);
    for (int i = 0; i < 4; ++i)
        pDevice->DrawSurface(2 * (r - 470) + 290 * i, 390 - r - 145 * i, m_pGrassTop, 1, nullptr);
    for (int i = 0; i < 4; ++i)
        pDevice->DrawSurface(2 * r + 290 * i - 180, 530 - r - 145 * i, m_pGrassBottom, 1, nullptr);
    if (m_JumpDistance - 400.0f <= m_Position)
    {
        // The pig stands the camera's lead further down the track than its
        // position; the pit is drawn with the same lead, so that the board
        // is under its feet exactly when it reaches the line.
        int h = static_cast<int>(m_JumpDistance - m_Position) % 500;
        pDevice->DrawSurface(2 * (-h - 45) - 2 * d, h + 108 + d, m_pSandPit, 1, nullptr);
    }

    if (m_nAnim != RUN_NONE)
    {
        int m = static_cast<int>(m_Speed * 10.0f + m_Flight);
        int x = 410 - 2 * m;
        int y = m + 309;
        DrawAnchored(m_apAnims[m_nAnim], static_cast<unsigned int>(m_AnimPos), x, y, 1);
        if (m_nEndAnim != RUN_NONE)
            DrawAnchored(m_apAnims[m_nEndAnim], static_cast<unsigned int>(m_EndAnimPos), x, y, 1);
    }

    char szText[64];
    const char* pszText = nullptr;
    if (m_State == CONTEST_WAITING)
    {
        StaticFormatTry(m_pGame->GetLanguage()->FindTextA("game_try"), m_TriesDone + 1, szText,
                        sizeof(szText));
        pszText = szText;
    }
    else if (m_State == LONGJUMP_TRY_OVER)
    {
        StaticFormatMetres(m_JumpResult, szText, sizeof(szText));
        pszText = szText;
    }
    DrawMessage(pszText, m_TextY[TEXT_TRY], 0x4a);

    CContest::OnDraw(frame);
}
