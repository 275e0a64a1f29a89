// The hammer throw's scene: the background, the pig with its blink overlay,
// the landed hammer, which lies further away the higher the level of the
// release, and the try's text: its number before it, its distance after.

#include "engine/graphics/RenderDevice.h"
#include "engine/ui/Language.h"
#include "game/contests/Shotput.h"
#include "game/contests/TryRules.h"
#include "game/shell/Hogathlon.h"

void CShotput::OnDraw(const CApplication::Frame& frame)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    pDevice->DrawSurface(0, 65, m_pBackground, 0, nullptr);
    if (m_nAnim != HAMMER_NONE)
        DrawFrame(m_apAnims[m_nAnim], static_cast<unsigned int>(m_AnimPos), 0, 0, 1);
    if (m_nBlinkAnim != HAMMER_NONE)
        DrawFrame(m_apAnims[m_nBlinkAnim], static_cast<unsigned int>(m_BlinkAnimPos), 0, 0, 1);
    if (m_nHammerAnim != HAMMER_NONE)
        DrawFrame(m_apAnims[m_nHammerAnim], static_cast<unsigned int>(m_HammerAnimPos),
                  120 - 20 * m_ThrowLevel, 65, 1);

    char szText[128];
    szText[0] = '\0';
    if (m_State == CONTEST_WAITING)
    {
        CTryRules::StaticFormatTry(m_pGame->GetLanguage()->FindTextA("game_try"), m_TriesDone + 1,
                                   szText, sizeof(szText));
    }
    else if (m_State == HAMMER_TRY_OVER)
    {
        CTryRules::StaticFormatMetres(m_ThrowResult, szText, sizeof(szText));
    }
    if (szText[0])
        DrawMessage(szText, m_TextY[TEXT_TRY], MESSAGE_FLAGS);

    CContest::OnDraw(frame);
}

const char* CShotput::FormatResult(char* pszValue, unsigned int nSize)
{
    CTryRules::StaticFormatMetres(m_BestThrow, pszValue, nSize);
    return "game_result_hammer";
}

const char* CShotput::GetPromptKey()
{
    return m_State == HAMMER_TRY_OVER ? "game_prompt_try" : CContest::GetPromptKey();
}
