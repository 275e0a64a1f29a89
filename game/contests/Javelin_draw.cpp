// The javelin's scene: the long jump's track, grass and pit, with the pig's
// shadow under the grass, the pig, and the landed javelin far down the field,
// the further the higher the level at the throw.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Language.h"
#include "game/contests/Javelin.h"
#include "game/shell/Hogathlon.h"

void CJavelin::OnDraw(const CApplication::Frame& frame)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    int p = static_cast<int>(m_Position);
    int r = p % 145;
    int d = static_cast<int>(m_Speed * 10.0f);
    int x = 410 - 2 * d;
    int y = d + 309;
    unsigned int nFrame = static_cast<unsigned int>(m_AnimPos);

    pDevice->DrawSurface(0, 65, m_pTrack, 0, nullptr);
    if (m_nAnim >= 0 && m_nAnim < JAVELIN_ANIM_END)
        DrawAnchored(m_apShadows[m_nAnim], nFrame, x, y, 1);
    for (int i = 0; i < 4; ++i)
        pDevice->DrawSurface(2 * (r - 470) + 290 * i, 390 - r - 145 * i, m_pGrassTop, 1, nullptr);
    for (int i = 0; i < 4; ++i)
        pDevice->DrawSurface(2 * r + 290 * i - 180, 530 - r - 145 * i, m_pGrassBottom, 1, nullptr);
    if (m_ThrowDistance - 400.0f <= m_Position)
    {
        // The pig stands the camera's lead further down the track than its
        // position; the pit is drawn with the same lead, so that the board
        // is under its feet exactly when it reaches the line.
        int h = static_cast<int>(m_ThrowDistance - m_Position) % 500;
        pDevice->DrawSurface(2 * (-h - 45) - 2 * d, h + 108 + d, m_pSandPit, 1, nullptr);
    }

    if (m_nAnim >= 0 && m_nAnim < JAVELIN_ANIM_END)
        DrawAnchored(m_apAnims[m_nAnim], nFrame, x, y, 1);
    if (m_nEndAnim != RUN_NONE)
        DrawAnchored(m_apAnims[m_nEndAnim], static_cast<unsigned int>(m_EndAnimPos), x, y, 1);

    if (m_bJavelinLanded)
    {
        // The landed javelin stands where it fell, not where its frame says.
        unsigned int nJavelin = static_cast<unsigned int>(m_JavelinAnimPos);
        CSprite::Frame* pFrame = m_pJavelinAnim->GetFrame(nJavelin);
        if (pFrame)
            DrawFrame(m_pJavelinAnim, nJavelin, 120 - 20 * m_ThrowLevel - pFrame->x, 65 - pFrame->y,
                      1);
    }

    char szText[64];
    const char* pszText = nullptr;
    if (m_State == CONTEST_WAITING)
    {
        StaticFormatTry(m_pGame->GetLanguage()->FindTextA("game_try"), m_TriesDone + 1, szText,
                        sizeof(szText));
        pszText = szText;
    }
    else if (m_State == JAVELIN_TRY_OVER)
    {
        StaticFormatMetres(m_ThrowResult, szText, sizeof(szText));
        pszText = szText;
    }
    DrawMessage(pszText, m_TextY[TEXT_TRY], 0x4a);

    CContest::OnDraw(frame);
}
