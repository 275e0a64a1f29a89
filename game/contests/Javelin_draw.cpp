// The javelin's scene: the run-up field toward the throw line with the pig's
// shadow under the grass, the pig, and the landed javelin far down the
// field, the further the higher the level at the throw.

#include "engine/graphics/Sprite.h"
#include "game/contests/Javelin.h"

void CJavelin::OnDraw(const CApplication::Frame& frame)
{
    int nLead = GetLead();
    DrawGround(m_ThrowDistance);
    DrawPig(nLead);
    DrawEndAnim(nLead);

    if (m_bJavelinLanded)
    {
        // The landed javelin stands where it fell, not where its frame says.
        unsigned int nJavelin = static_cast<unsigned int>(m_JavelinAnimPos);
        CSprite::Frame* pFrame = m_pJavelinAnim->GetFrame(nJavelin);
        if (pFrame)
            DrawFrame(m_pJavelinAnim, nJavelin, 120 - 20 * m_ThrowLevel - pFrame->x, 65 - pFrame->y,
                      1);
    }

    DrawTryMessage(m_TriesDone, m_State == JAVELIN_TRY_OVER, m_ThrowResult);
    CContest::OnDraw(frame);
}

const char* CJavelin::FormatResult(char* pszValue, unsigned int nSize)
{
    StaticFormatMetres(m_BestMetres, pszValue, nSize);
    return "game_result_distance";
}

const char* CJavelin::GetPromptKey()
{
    if (m_State == JAVELIN_TRY_OVER)
        return IsTryOverDelayOver(m_ExitDelay) ? "game_prompt_try" : nullptr;
    return CContest::GetPromptKey();
}
