// The menu screens: every submenu of the two menu scripts is a screen whose
// name is its id, and every item's name is the frame of the item buttons
// that is its button. The script gives the structure; the game gives the
// look (backgrounds, texts, extra buttons) and the meaning of item values.
// Actions happen when the mouse button or key is released.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const unsigned int kKeyEscape = 1;
const unsigned int kKeyReturn = 28;
const unsigned int kKeyUp = 200;
const unsigned int kKeyDown = 208;

int ScreenId(const CMenu::Item* pSubMenu)
{
    return pSubMenu && pSubMenu->m_pszName ? atoi(pSubMenu->m_pszName) : -1;
}
} // namespace

int CHogathlon::StaticHitFrame(CSprite* pSprite, unsigned int nFrame, int x, int y)
{
    CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(nFrame) : nullptr;
    if (pFrame == nullptr)
        return 0;
    int nWidth = pFrame->rcSource.right - pFrame->rcSource.left;
    int nHeight = pFrame->rcSource.bottom - pFrame->rcSource.top;
    return x >= pFrame->x && x < pFrame->x + nWidth && y >= pFrame->y && y < pFrame->y + nHeight;
}

int CHogathlon::StaticFirstHit(CSprite* pSprite, int nFrames, int x, int y)
{
    for (int i = 0; i < nFrames; ++i)
    {
        if (StaticHitFrame(pSprite, static_cast<unsigned int>(i), x, y))
            return i;
    }
    return -1;
}

void CHogathlon::DrawSpriteFrames(CSprite* pSprite, unsigned int nFlags)
{
    if (pSprite == nullptr)
        return;
    for (unsigned int i = 0; i < pSprite->GetFrameCount(); ++i)
    {
        CSprite::Frame* pFrame = pSprite->GetFrame(i);
        CSurface* pSurface = pSprite->GetSurface(pFrame->nSurface);
        if (pSurface)
            m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, nFlags, &pFrame->rcSource);
    }
}

void CHogathlon::DrawText(CFont* pFont, const char* pszText, int nLeft, int nTop, int nRight,
                          int nBottom, unsigned int nFlags)
{
    if (pszText == nullptr || pFont == nullptr)
        return;
    RECT rc = {nLeft, nTop, nRight, nBottom};
    DrawTextBox(m_pRenderDevice, pszText, static_cast<unsigned int>(strlen(pszText)), pFont, &rc,
                nFlags, nullptr);
}

void CHogathlon::DrawButtons(CSprite* const apTriple[3], int nPressed, int nHovered,
                             unsigned int nFlags)
{
    if (apTriple[0] == nullptr)
        return;
    for (unsigned int j = 0; j < apTriple[0]->GetFrameCount(); ++j)
    {
        int k = static_cast<int>(j);
        CSprite* pSprite = k == nPressed ? apTriple[2] : k == nHovered ? apTriple[1] : apTriple[0];
        CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(j) : nullptr;
        CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
        if (pSurface)
            m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, nFlags, &pFrame->rcSource);
    }
}

void CHogathlon::ShowMainSubMenu(const char* pszName)
{
    m_pMainMenu->SetCurrentSubMenu(pszName);
}

void CHogathlon::ShowResultsScreen(int nScreen)
{
    // The results screen is the script's root, which SetCurrentSubMenu never
    // finds: go back up to it, then down to the standings or the award.
    while (m_pResultsMenu->GetCurrentSubMenu() &&
           m_pResultsMenu->GetCurrentSubMenu() != m_pResultsMenu->GetRoot())
        m_pResultsMenu->Back();
    if (nScreen != 200)
    {
        char szName[16];
        snprintf(szName, sizeof(szName), "%d", nScreen);
        m_pResultsMenu->SetCurrentSubMenu(szName);
    }
    if (m_pResultsMenu->GetCurrentSubMenu())
        m_pResultsMenu->GetCurrentSubMenu()->m_nSelected = -1;
}

void CHogathlon::DrawMenuScreen(const Frame& frame, CMenu* pMenu)
{
    CMenu::Item* pSubMenu = pMenu->GetCurrentSubMenu();
    int nId = ScreenId(pSubMenu);
    m_pRenderDevice->Clear(0, m_pRenderDevice->ColorToBBColor(0xFFC40109), 0.0f, 0);
    int bHelp = nId == 2 || nId == 13 || nId == 15;
    if (bHelp)
        m_pRenderDevice->DrawRect(0, 389, 800, 149, m_pRenderDevice->ColorToBBColor(0xFFE74605));

    CSprite* pBackground = nullptr;
    const char* pszCaption = nullptr;
    const char* pszTicker = nullptr;
    char szTicker[256];
    CSprite* const* apExtra = nullptr;
    switch (nId)
    {
    case 21:
        pBackground = m_pMainBackground;
        pszTicker = m_pLanguage->FindTextA("menu_main_scroller");
        break;
    case 0:
        pBackground = m_pHighscoreBackground;
        pszCaption = m_pLanguage->FindTextA("menu_mode_caption");
        pszTicker = ModeName(m_nMode);
        apExtra = m_pModeButton;
        break;
    case 4:
        pBackground = m_pHighscoreBackground;
        pszCaption = m_pLanguage->FindTextA("menu_players_caption");
        pszTicker = ModeName(m_nMode);
        break;
    case 6:
        pBackground = m_pSportsBackground;
        pszCaption = m_pLanguage->FindTextA("menu_sports_caption");
        pszTicker = SportName(m_nSport);
        apExtra = m_pSportButton;
        break;
    case 1:
        pBackground = m_pHighscoreBackground;
        pszCaption = m_pLanguage->FindTextA("menu_highscore_caption");
        pszTicker = SportName(0);
        break;
    case 2:
    case 13:
    case 15:
        pBackground = m_pHelpBackground[nId == 2 ? 0 : nId == 13 ? 1 : 2];
        pszCaption = m_pLanguage->FindTextA("menu_help_caption");
        break;
    case 100:
        pBackground = m_pExitBackground;
        pszTicker = m_pLanguage->FindTextA("menu_exit_caption");
        break;
    case 200:
        pBackground = m_pHighscoreBackground;
        pszCaption = m_nMode == MODE_TRAINING ? SportName(m_nSport) : ModeName(m_nMode);
        if (m_nLastRank == -1)
            pszTicker = m_pLanguage->FindTextA("menu_results_scroller_no_entry");
        else if (m_nLastRank == 1)
            pszTicker = m_pLanguage->FindTextA("menu_results_scroller_first");
        else
        {
            const char* pszFormat = m_pLanguage->FindTextA("menu_results_scroller_entry");
            if (pszFormat)
            {
                // The language file's text is the format; it takes one rank.
                snprintf(szTicker, sizeof(szTicker), pszFormat, m_nLastRank);
                pszTicker = szTicker;
            }
        }
        break;
    case 300:
        pBackground = m_pHighscoreBackground;
        pszCaption = GetCurrentPlayerName();
        pszTicker = m_pLanguage->FindTextA("menu_preliminary_scroller");
        break;
    case 400:
        pszCaption = m_pLanguage->FindTextA("menu_award_caption");
        break;
    default:
        break;
    }
    DrawSpriteFrames(pBackground, 1);

    char szNumber[64];
    const HighscoreEntry* pTable = nullptr;
    if (nId == 1)
        pTable = m_pHighscores->GetSportTable(0);
    else if (nId == 200)
        pTable = m_nMode == MODE_TRAINING ? m_pHighscores->GetSportTable(m_nSport)
                                          : m_pHighscores->GetOverallTable();
    if (pTable)
    {
        for (int i = 0; i < HIGHSCORE_RANKS; ++i)
            DrawText(m_pFontNorm, pTable[i].m_szName, 100, 100 + 30 * i, 700, 600, 0x49);
        for (int i = 0; i < HIGHSCORE_RANKS; ++i)
        {
            snprintf(szNumber, sizeof(szNumber), "%d", static_cast<int>(pTable[i].m_nScore));
            DrawText(m_pFontNorm, szNumber, 100, 100 + 30 * i, 700, 600, 0x44);
        }
    }
    if (bHelp)
    {
        if (nId == m_nHelpText01)
            DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_help_text_01"), m_rcHelpText.left,
                     m_rcHelpText.top, m_rcHelpText.right, m_rcHelpText.bottom, 9);
        if (nId == m_nHelpText02)
            DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_help_text_02"), m_rcHelpText.left,
                     m_rcHelpText.top, m_rcHelpText.right, m_rcHelpText.bottom, 9);
    }
    if (nId == 4)
    {
        DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_players_subtitle"), 0, 120, 800, 600,
                 0x42);
        if (m_nMode == MODE_MULTIPLAYER)
        {
            for (CEdit* pEdit : m_pPlayerEdit)
                pEdit->OnDraw(m_pRenderDevice);
        }
        else
        {
            m_pNameEdit->OnDraw(m_pRenderDevice);
        }
    }
    if (nId == 6)
        DrawText(m_pFontNorm,
                 m_pLanguage->FindTextA(m_nSport >= 0 ? "menu_sports_begin" : "menu_sports_select"),
                 0, 380, 800, 600, 0x42);
    if (nId == 100)
        DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_exit_text"), 0, 380, 800, 600, 0x42);
    if (nId == 200)
    {
        const char* pszFormat = m_pLanguage->FindTextA("menu_results_score");
        if (pszFormat)
        {
            snprintf(szNumber, sizeof(szNumber), pszFormat,
                     static_cast<int>(m_Players[0].m_anScores[m_nSport]));
            DrawText(m_pFontNorm, szNumber, 0, 380, 800, 600, 0x42);
        }
    }
    if (nId == 300)
    {
        for (int i = 0; i < SPORT_COUNT; ++i)
        {
            DrawText(m_pFontNorm, SportName(i), 100, 100 + 30 * i, 700, 600, 0x49);
            snprintf(szNumber, sizeof(szNumber), "%d",
                     static_cast<int>(m_Players[m_nCurrentPlayer].m_anScores[i]));
            DrawText(m_pFontNorm, szNumber, 100, 100 + 30 * i, 700, 600, 0x44);
        }
    }

    if (apExtra)
        DrawButtons(apExtra, m_nPressedButton, m_nHoveredButton, 1);
    if (pszCaption)
        DrawText(m_pFontMsg, pszCaption, 0, 15, 800, 600, 0x42);
    if (pszTicker)
    {
        m_fTickerX -= frame.fElapsed * 100.0f;
        if (m_fTickerX < -400.0f)
            m_fTickerX = 1200.0f;
        int x = static_cast<int>(m_fTickerX);
        DrawText(m_pFontMsg, pszTicker, x - 400, 430, x + 400, 600, 0x42);
    }

    if (pSubMenu)
    {
        for (int j = 0; j < pSubMenu->GetItemCount(); ++j)
        {
            unsigned int nFrame = static_cast<unsigned int>(atoi(pSubMenu->GetItem(j)->m_pszName));
            CSprite* pSprite = j == m_nPressedItem          ? m_pItemButton[2]
                               : j == pSubMenu->m_nSelected ? m_pItemButton[1]
                                                            : m_pItemButton[0];
            CSprite::Frame* pFrame = pSprite ? pSprite->GetFrame(nFrame) : nullptr;
            CSurface* pSurface = pFrame ? pSprite->GetSurface(pFrame->nSurface) : nullptr;
            if (pSurface)
                m_pRenderDevice->DrawSurface(pFrame->x, pFrame->y, pSurface, 0, &pFrame->rcSource);
        }
    }
}

void CHogathlon::ActOnItem(int nValue)
{
    switch (nValue)
    {
    case 101:
    case 201:
        StartRun();
        break;
    case 103:
        SetState(STATE_ENDSCREEN, nullptr);
        break;
    case 203:
        ShowMainSubMenu("6");
        SetState(STATE_MENU, nullptr);
        break;
    case 301:
        NextTurn();
        break;
    case 302:
        ShowMainSubMenu("0");
        SetState(STATE_MENU, nullptr);
        break;
    case 401:
        if (m_nMode == MODE_MULTIPLAYER)
        {
            ShowMainSubMenu("0");
            SetState(STATE_MENU, nullptr);
        }
        else
        {
            SetState(STATE_RESULTS, nullptr);
        }
        break;
    default:
        break;
    }
}

void CHogathlon::HandleMenuInput(CMenu* pMenu)
{
    POINT pt = m_pInputDevice->GetMousePosition();
    CMenu::Item* pSubMenu = pMenu->GetCurrentSubMenu();
    if (pSubMenu == nullptr)
        return;
    int nId = ScreenId(pSubMenu);
    CSprite* pExtra = nId == 0 ? m_pModeButton[0] : nId == 6 ? m_pSportButton[0] : nullptr;
    int nExtraCount = pExtra ? static_cast<int>(pExtra->GetFrameCount()) : 0;
    if (nId == 4)
    {
        if (m_nMode == MODE_MULTIPLAYER)
        {
            for (CEdit* pEdit : m_pPlayerEdit)
                pEdit->OnTick(m_pInputDevice);
        }
        else
        {
            m_pNameEdit->OnTick(m_pInputDevice);
        }
    }

    pSubMenu->m_nSelected = -1;
    for (int j = 0; j < pSubMenu->GetItemCount(); ++j)
    {
        if (StaticHitFrame(m_pItemButton[0],
                           static_cast<unsigned int>(atoi(pSubMenu->GetItem(j)->m_pszName)), pt.x,
                           pt.y))
            pSubMenu->m_nSelected = j;
    }
    m_nHoveredButton = pExtra ? StaticFirstHit(pExtra, nExtraCount, pt.x, pt.y) : -1;

    int nState = m_nState;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        const CInputDevice::Event& event = *it;
        // Once an action has left this state (a contest has begun, the end
        // screen is up), the rest of the tick's events belong to no menu.
        if (m_nState != nState)
            return;
        if (event.nType == CInputDevice::EVENT_MOUSEUP && event.nCode == 0)
        {
            if (nId == 0)
            {
                int i = StaticFirstHit(pExtra, nExtraCount, pt.x, pt.y);
                if (i >= 0 && i < MODE_COUNT)
                {
                    m_nMode = i;
                    m_fTickerX = 400.0f;
                    FocusNameField();
                    ShowMainSubMenu("4");
                }
            }
            else if (nId == 6)
            {
                int i = StaticFirstHit(pExtra, nExtraCount < 7 ? nExtraCount : 7, pt.x, pt.y);
                if (i >= 0)
                {
                    SetSport(i);
                    m_fTickerX = 400.0f;
                    StartRun();
                    return;
                }
            }
            m_nPressedItem = -1;
            m_nPressedButton = -1;
            int nSelected = pSubMenu->m_nSelected;
            if (pMenu->GetCurrentSubMenu() == pSubMenu && nSelected >= 0 &&
                StaticHitFrame(
                    m_pItemButton[0],
                    static_cast<unsigned int>(atoi(pSubMenu->GetItem(nSelected)->m_pszName)), pt.x,
                    pt.y))
            {
                const CMenu::Item* pItem = pMenu->EnterSelectedItem();
                if (pItem)
                {
                    ActOnItem(pItem->m_nValue);
                }
                else
                {
                    if (pMenu->GetCurrentSubMenu())
                        pMenu->GetCurrentSubMenu()->m_nSelected = -1;
                    m_fTickerX = 400.0f;
                    if (nId == 0)
                        FocusNameField();
                    if (nId == 4 && nSelected == 0 && m_nMode != MODE_TRAINING)
                    {
                        SetSport(0);
                        if (!StartRun())
                            ShowMainSubMenu("4");
                    }
                }
            }
        }
        else if (event.nType == CInputDevice::EVENT_MOUSEUP)
        {
            m_nPressedItem = -1;
            m_nPressedButton = -1;
        }
        else if (event.nType == CInputDevice::EVENT_MOUSEDOWN && event.nCode == 0)
        {
            int nSelected = pSubMenu->m_nSelected;
            if (nSelected >= 0)
            {
                if (StaticHitFrame(
                        m_pItemButton[0],
                        static_cast<unsigned int>(atoi(pSubMenu->GetItem(nSelected)->m_pszName)),
                        pt.x, pt.y))
                    m_nPressedItem = nSelected;
                if (pExtra)
                {
                    int i = StaticFirstHit(pExtra, nExtraCount, pt.x, pt.y);
                    if (i >= 0)
                        m_nPressedButton = i;
                }
            }
        }
        else if (event.nType == CInputDevice::EVENT_KEYUP)
        {
            m_nPressedItem = -1;
            if (event.nCode == kKeyEscape)
            {
                if (nId == 200)
                {
                    ShowMainSubMenu("6");
                    SetState(STATE_MENU, nullptr);
                }
                else
                {
                    pMenu->Back();
                }
            }
            else if (event.nCode == kKeyReturn)
            {
                if (nId == 0)
                {
                    FocusNameField();
                    ShowMainSubMenu("4");
                }
                else if (nId == 4 && m_nMode == MODE_TRAINING)
                    ShowMainSubMenu("6");
                else if (nId == 6 || nId == 200)
                    StartRun();
                else if (nId == 21)
                    ShowMainSubMenu("0");
            }
            else if (event.nCode == kKeyUp && nId == 6)
            {
                if (m_nSport > 0)
                    SetSport(m_nSport - 1);
                m_fTickerX = 400.0f;
            }
            else if (event.nCode == kKeyDown && nId == 6)
            {
                if (m_nSport < 6)
                    SetSport(m_nSport + 1);
                m_fTickerX = 400.0f;
            }
        }
    }
}
