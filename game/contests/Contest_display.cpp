// The head-up display that every event shows over its scene: the top bar
// with the race clock and the score, the bottom bar with the player's name,
// the head, the beating heart and the power bar, and the centred messages.

#include "engine/command/Config.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TextBox.h"
#include "engine/ui/Language.h"
#include "game/contests/Contest.h"
#include "game/contests/HudLayout.h"
#include "game/shell/Hogathlon.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const unsigned int kFlagsLeftTop = TEXTBOX_ONELINE | TEXTBOX_TOP | TEXTBOX_LEFT;
// No TEXTBOX_TOP here, unlike MESSAGE_FLAGS; OnDraw uses it for the result value alone.
const unsigned int kFlagsCentre = TEXTBOX_ONELINE | TEXTBOX_HCENTER;
// The prompt stands low over the scene, above the bottom bar.
const float kPromptY = 480.0f;

// A null text or font draws nothing, and the test must stay ahead of strlen, which cannot take
// null.
void DrawText(CRenderDevice* pDevice, CFont* pFont, const char* pszText, int nLeft, int nTop,
              int nRight, int nBottom, unsigned int nFlags, POINT* pOffset)
{
    if (pszText == nullptr || pFont == nullptr)
        return;
    RECT rc = {nLeft, nTop, nRight, nBottom};
    DrawTextBox(pDevice, pszText, static_cast<unsigned int>(strlen(pszText)), pFont, &rc, nFlags,
                pOffset);
}
} // namespace

// A missing sprite, frame or surface draws nothing, so callers need not check what they pass. The
// frame's own position is added to (dx, dy).
void CContest::DrawFrame(CSprite* pSprite, unsigned int nFrame, int dx, int dy, unsigned int nFlags)
{
    if (pSprite == nullptr)
        return;
    CSprite::Frame* pFrame = pSprite->GetFrame(nFrame);
    if (pFrame == nullptr)
        return;
    CSurface* pSurface = pSprite->GetSurface(pFrame->nSurface);
    if (pSurface == nullptr)
        return;
    m_pGame->GetRenderDevice()->DrawSurface(pFrame->x + dx, pFrame->y + dy, pSurface, nFlags,
                                            &pFrame->rcSource);
}

void CContest::DrawAnchored(CSprite* pSprite, unsigned int nFrame, int x, int y,
                            unsigned int nFlags)
{
    CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(nFrame) : nullptr;
    // DrawFrame adds the frame's own offset back, so it is taken off twice here: with x 400 and a
    // frame x of 30, dx is 340 and the picture lands at 370, which is 400 less 30.
    if (pFrame)
        DrawFrame(pSprite, nFrame, x - 2 * pFrame->x, y - 2 * pFrame->y, nFlags);
}

void CContest::DrawMessage(const char* pszText, float fY, unsigned int nFlags)
{
    m_pGame->DrawTextInBox(m_pGame->GetFontMsg(), pszText, RECT{0, static_cast<int>(fY), 800, 600},
                           nFlags);
}

const char* CContest::FormatResult(char* pszValue, unsigned int nSize)
{
    HudFormatFinishTime(m_RaceTime, pszValue, nSize);
    return "game_time";
}

const char* CContest::GetPromptKey()
{
    if (m_State == CONTEST_WAITING)
        return "game_prompt_start";
    // Measured on the game's timer, like the end stamp, so the prompt appears just when a key
    // begins to leave the event.
    if (IsExitDelayOver(m_pGame->GetTimer()->GetTime()))
        return "game_prompt_next";
    return nullptr;
}

void CContest::DrawPrompt(double fSeconds)
{
    // On for 0.7 s of every second: a line that comes and goes catches a
    // child's eye where a still one is part of the picture.
    const char* pszKey = GetPromptKey();
    // The blink follows the running time, not the moment the prompt began: 12.3 s shows it, 12.8 s
    // hides it.
    if (pszKey == nullptr || fmod(fSeconds, 1.0) >= 0.7)
        return;
    char szKey[64];
    snprintf(szKey, sizeof(szKey), "%s%s", pszKey, m_pGame->IsKids() ? "_kids" : "");
    DrawMessage(m_pGame->GetLanguage()->FindTextA(szKey), kPromptY, CContest::MESSAGE_FLAGS);
}

// Besides drawing, this moves the start delay, the head, the heart, the bonus time and the key
// help, so it must run once per drawn frame; a second call would speed them all up.
void CContest::OnDraw(const CApplication::Frame& frame)
{
    CRenderDevice* pDevice = m_pGame->GetRenderDevice();
    float fElapsed = frame.fElapsed;
    double fSeconds = static_cast<double>(frame.nTime) / 1000000.0;

    OnFrameDrawn();

    // Four strips stacked without gaps, 20 + 27 + 15 + 3 = 65 pixels, as tall as the bottom bar.
    // The display's frames go over them, so the strips come first.
    pDevice->DrawRect(0, 0, 800, 20, pDevice->ColorToBBColor(0x000000));
    pDevice->DrawRect(0, 20, 800, 27, pDevice->ColorToBBColor(0x5D2200));
    pDevice->DrawRect(0, 47, 800, 15, pDevice->ColorToBBColor(0x963802));
    pDevice->DrawRect(0, 62, 800, 3, pDevice->ColorToBBColor(0x5D2200));
    for (unsigned int i = 0; i <= 22; ++i)
    {
        // Frame 10 belongs to no bar.
        if (i != 10)
            DrawFrame(m_pDisplay, i, 0, 0, 0);
    }

    // One buffer serves the clock, score, pulse, bonus and result in turn; each text must be drawn
    // before the next is written.
    char szText[64];
    HudFormatClock(m_RaceTime, szText, sizeof(szText));
    DrawText(pDevice, m_pGame->GetFontScore(), szText, 10, 26, 800, 600, kFlagsLeftTop, nullptr);
    snprintf(szText, sizeof(szText), "%06d", m_Score);
    DrawText(pDevice, m_pGame->GetFontScore(), szText, 605, 26, 800, 600, kFlagsLeftTop, nullptr);

    pDevice->DrawRect(0, 535, 800, 65, 0);
    for (unsigned int i = 23; i <= 53; ++i)
        DrawFrame(m_pDisplay, i, 0, 0, 0);

    const char* pszName = m_pGame->GetCurrentPlayerName();
    int nWidth =
        TextWidth(m_pGame->GetFontNorm(), pszName, static_cast<unsigned int>(strlen(pszName)));
    // HudNameOffset assumes a 140-pixel box, which is the 100 to 240 passed below; change them
    // together.
    POINT ptSwing = {HudNameOffset(nWidth, fSeconds), 0};
    DrawText(pDevice, m_pGame->GetFontNorm(), pszName, 100, 554, 240, 600, kFlagsLeftTop,
             ptSwing.x != 0 ? &ptSwing : nullptr);

    // The head waits m_HeadSlide pixels low until the race clock reaches 0, then rises 300 pixels
    // a second: 150 pixels take half a second. The clamp keeps a long frame from lifting it past
    // its place.
    if (m_RaceTime >= 0 && m_HeadSlide > 0.0f)
    {
        m_HeadSlide -= 300.0f * fElapsed;
        if (m_HeadSlide < 0.0f)
            m_HeadSlide = 0.0f;
    }
    if (m_pHead)
        pDevice->DrawSurface(0, 518 + static_cast<int>(m_HeadSlide), m_pHead, 1, nullptr);

    // Must precede the drawing of the heart, whose frame is the whole part of m_HeartPhase.
    UpdateHeart(fElapsed);
    DrawFrame(m_pHearts, static_cast<unsigned int>(m_HeartPhase), 0, 0, 0);
    HudFormatPulse(m_Pulse, szText, sizeof(szText));
    DrawText(pDevice, m_pGame->GetFontNorm(), szText, 740, 554, 800, 600, kFlagsLeftTop, nullptr);

    HudSegment aSegments[HUD_SEGMENTS_MAX];
    int nSegments = HudPowerBar(m_Level, GetTapLevel(), aSegments);
    for (int i = 0; i < nSegments; ++i)
    {
        // DrawFrame is not used because the segment's x comes from HudPowerBar and the frame's own
        // position is ignored. A surface is found only if the frame was, so pFrame is valid below.
        CSprite::Frame* pFrame = m_pPowerBar ? m_pPowerBar->GetFrame(aSegments[i].nFrame) : nullptr;
        CSurface* pSurface = pFrame ? m_pPowerBar->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface)
            pDevice->DrawSurface(aSegments[i].x, 554, pSurface, 0, &pFrame->rcSource);
    }

    if (m_BonusIndex >= 0 && m_State != CONTEST_FINISHED)
    {
        // Tested before the time is taken off, so the bonus goes one frame after its time runs
        // out: 1.0 s at 0.4 s a frame draws at 1.0, 0.6 and 0.2, then clears at -0.2.
        if (m_BonusShowTime < 0.0f)
        {
            m_BonusIndex = -1;
        }
        else
        {
            char szKey[32];
            snprintf(szKey, sizeof(szKey), "game_bonus%d", m_BonusIndex);
            // BONUS_EVENT is 3, one past the end of m_StayBonus, so the event's own bonus must
            // take its points and text from its own fields.
            int bEvent = m_BonusIndex == BONUS_EVENT;
            const char* pszBonus =
                m_pGame->GetLanguage()->FindTextA(bEvent ? m_pszEventBonusKey : szKey);
            snprintf(szText, sizeof(szText), "%d %s",
                     bEvent ? m_EventBonus : m_StayBonus[m_BonusIndex], pszBonus ? pszBonus : "");
            DrawMessage(szText, m_TextY[TEXT_BONUS], CContest::MESSAGE_FLAGS);
            m_BonusShowTime -= fElapsed;
        }
    }

    CLanguage* pLanguage = m_pGame->GetLanguage();
    if (m_State == CONTEST_FINISHED)
    {
        // Fills szText, which is drawn only after the label; nothing in between may write to it.
        const char* pszLabel = FormatResult(szText, sizeof(szText));
        DrawMessage(pLanguage->FindTextA(pszLabel), m_TextY[TEXT_FINISHED],
                    CContest::MESSAGE_FLAGS);
        DrawMessage(szText, m_TextY[TEXT_TIME], kFlagsCentre);
        // The rating is picked at random, so it is kept after the first finished frame; otherwise
        // the text would change with every frame.
        if (m_pRatingText == nullptr)
            m_pRatingText = GetRatingText(static_cast<unsigned int>(m_Score));
        DrawMessage(m_pRatingText, m_TextY[TEXT_RESULT], CContest::MESSAGE_FLAGS);
    }
    if (m_State == CONTEST_DISQUALIFIED)
        DrawMessage(pLanguage->FindTextA("game_disqualified"), m_TextY[TEXT_DISQUALIFIED],
                    CContest::MESSAGE_FLAGS);
    DrawPrompt(fSeconds);
    if (m_State == CONTEST_WAITING)
    {
        float fKeyHelpTime = m_pGame->GetConfig()->GetVarFloat("g_KeyHelpTime");
        // The waiting clock is in microseconds and the setting in seconds: 5 means past 5000000.
        // The help also stays away once the race clock has passed 0.
        if (m_pKeyHelp && static_cast<double>(m_WaitTime) > fKeyHelpTime * 1000000.0 &&
            m_RaceTime <= 0)
        {
            float fFrames = static_cast<float>(m_pKeyHelp->GetFrameCount());
            ms_fKeyHelpPos += m_pKeyHelp->GetFPS() * fElapsed;
            // A long frame may pass the end more than once: with 10 frames, 23.5 becomes 3.5.
            // Without the test for 0 frames the loop would never end.
            while (fFrames > 0.0f && ms_fKeyHelpPos >= fFrames)
                ms_fKeyHelpPos -= fFrames;
            DrawFrame(m_pKeyHelp, static_cast<unsigned int>(ms_fKeyHelpPos), 0, 0, 1);
        }
        // The name from the bottom bar again, here with the whole screen width and so without the
        // swing.
        DrawMessage(pszName, m_TextY[TEXT_NAME], CContest::MESSAGE_FLAGS);
        DrawMessage(m_pGame->SportName(CHogathlon::SportIndexOfClass(GetClass())),
                    m_TextY[TEXT_SPORT], CContest::MESSAGE_FLAGS);
    }
}
