// The long jump's scene: the run-up field toward the take-off line, and the
// pig, which stands further left and lower the faster it runs and the
// further it flies.

#include "game/contests/LongJump.h"

void CLongJump::OnDraw(const CApplication::Frame& frame)
{
    DrawGround(m_JumpDistance);
    int nFlown = static_cast<int>(m_Speed * 10.0f + m_Flight);
    DrawPig(nFlown);
    DrawEndAnim(nFlown);
    DrawTryMessage(m_TriesDone, m_State == LONGJUMP_TRY_OVER, m_JumpResult);
    CContest::OnDraw(frame);
}

const char* CLongJump::FormatResult(char* pszValue, unsigned int nSize)
{
    StaticFormatMetres(m_BestMetres, pszValue, nSize);
    return "game_result_width";
}

const char* CLongJump::GetPromptKey()
{
    if (m_State == LONGJUMP_TRY_OVER)
        return IsTryOverDelayOver(m_ExitDelay) ? "game_prompt_try" : nullptr;
    return CContest::GetPromptKey();
}
