// The run-up scene: the track picture, strips of grass that scroll
// diagonally with the distance run, the sand pit or the track's tile map
// toward the line, and the pig with its shadow, which stands further left and
// lower the faster it runs.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Language.h"
#include "game/contests/RunContest.h"
#include "game/contests/TryRules.h"
#include "game/shell/Hogathlon.h"

void CRunContest::OnDraw(const CApplication::Frame& frame)
{
    int nLead = GetLead();
    DrawGround(GetRunRules().m_FinishDistance);
    DrawPig(nLead);
    DrawEndAnim(nLead);
    DrawStartMessage();
    CContest::OnDraw(frame);
}

int CRunContest::GetLead()
{
    return static_cast<int>(GetRunRules().m_Speed * 10.0f);
}

void CRunContest::GetAnchor(int nLead, int& x, int& y) const
{
    x = m_Scene.nAnchorX - 2 * nLead;
    y = m_Scene.nAnchorY + nLead;
}

CSprite* CRunContest::GetShadow()
{
    int nAnim = GetRunRules().m_nAnim;
    if (m_Scene.nShadow == SHADOW_NONE || nAnim < 0 || nAnim >= ANIM_MAX)
        return nullptr;
    return m_apShadows[nAnim];
}

void CRunContest::DrawGround(float fLine)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    CRunRules& rules = GetRunRules();
    int d = GetLead();
    int p = static_cast<int>(rules.m_Position);

    pDevice->DrawSurface(0, 65, m_pTrack, 0, nullptr);
    int x, y;
    GetAnchor(d, x, y);
    unsigned int nFrame = static_cast<unsigned int>(rules.m_AnimPos);
    if (m_Scene.nShadow == SHADOW_UNDER_GRASS)
        DrawAnchored(GetShadow(), nFrame, x, y, 1);
    int r = p % 145;
    for (int n = 0; n < 2; ++n)
    {
        if (m_apGrass[n] == nullptr)
            continue;
        for (int i = 0; i < 4; ++i)
            pDevice->DrawSurface(m_Scene.aGrass[n].nLeft + 2 * r + 290 * i,
                                 m_Scene.aGrass[n].nTop - r - 145 * i, m_apGrass[n], 1, nullptr);
    }
    if (m_pPit && fLine - 400.0f <= rules.m_Position)
    {
        // The pig stands the camera's lead further down the track than its
        // position; the pit is drawn with the same lead, so that the board
        // is under its feet exactly when it reaches the line.
        int h = static_cast<int>(fLine - rules.m_Position) % 500;
        pDevice->DrawSurface(2 * (-h - 45) - 2 * d, h + 108 + d, m_pPit, 1, nullptr);
    }
    if (m_Scene.nShadow == SHADOW_UNDER_MAP)
        DrawAnchored(GetShadow(), nFrame, x, y, 1);
    if (m_pTrackMap)
        pDevice->DrawTileMap(
            m_pTrackMap, m_pTrackTiles,
            static_cast<int>(2.0f * static_cast<float>(p) - 2.0f * fLine + 172.0f - 540.0f),
            static_cast<int>(fLine - static_cast<float>(p) + 270.0f), 1, 68, -34, nullptr);
}

void CRunContest::DrawPig(int nLead)
{
    CRunRules& rules = GetRunRules();
    if (rules.m_nAnim < 0 || rules.m_nAnim >= ANIM_MAX)
        return;
    int x, y;
    GetAnchor(nLead, x, y);
    DrawAnchored(m_apAnims[rules.m_nAnim], static_cast<unsigned int>(rules.m_AnimPos), x, y, 1);
}

void CRunContest::DrawEndAnim(int nLead)
{
    CRunRules& rules = GetRunRules();
    if (rules.m_nEndAnim < 0 || rules.m_nEndAnim >= ANIM_MAX)
        return;
    int x, y;
    GetAnchor(nLead, x, y);
    DrawAnchored(m_apAnims[rules.m_nEndAnim], static_cast<unsigned int>(rules.m_EndAnimPos), x, y,
                 1);
}

void CRunContest::DrawStartMessage()
{
    CRunRules& rules = GetRunRules();
    CLanguage* pLanguage = m_pGame->GetLanguage();
    const char* pszStart = nullptr;
    if (m_bActive == 1 && m_RaceTime <= 1000000)
        pszStart = pLanguage->FindTextA("game_go");
    else if (rules.m_Countdown <= 1.0f)
        pszStart = pLanguage->FindTextA("game_set");
    else if (rules.m_Countdown <= 2.0f)
        pszStart = pLanguage->FindTextA("game_ready");
    DrawMessage(pszStart, m_TextY[TEXT_BONUS], MESSAGE_FLAGS);
}

void CRunContest::DrawTryMessage(int nTriesDone, int bTryOver, float fMetres)
{
    char szText[64];
    const char* pszText = nullptr;
    float fY = m_TextY[TEXT_TRY];
    if (m_State == CONTEST_WAITING)
    {
        CTryRules::StaticFormatTry(m_pGame->GetLanguage()->FindTextA("game_try"), nTriesDone + 1,
                                   szText, sizeof(szText));
        pszText = szText;
    }
    else if (bTryOver)
    {
        CTryRules::StaticFormatMetres(fMetres, szText, sizeof(szText));
        pszText = szText;
        // The try's bonus for its metres comes up on the bonus line at the
        // same moment; the width stands below it, on the finish line.
        fY = m_TextY[TEXT_FINISHED];
    }
    DrawMessage(pszText, fY, MESSAGE_FLAGS);
}
