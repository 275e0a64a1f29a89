// The screen table: what each screen of the menu scripts shows and what its
// buttons, keys and items do. Drawing and input over the table are in
// Hogathlon_menus.cpp.

#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/contests/PlayerColours.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/TextFormat.h"

#include <cstdio>
#include <cstring>

namespace
{
// Where the best scores' arrows stand and take clicks.
const RECT kArrowLeft = {20, 10, 100, 60};
const RECT kArrowRight = {700, 10, 780, 60};
} // namespace

int CHogathlon::StaticInRect(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

const MenuScreen& CHogathlon::StaticScreen(int nId)
{
    typedef CHogathlon H;
    // clang-format off
    static const MenuScreen s_aScreens[] = {
        // id, background, help band, caption, ticker,
        //     extra buttons, their click, own texts, tick,
        //     Escape, Return, up/down, entered by a click
        {SCREEN_MAIN, BACKGROUND_MAIN, 0, {}, {"menu_main_scroller", nullptr},
            nullptr, nullptr, &H::DrawMainSubtitle, &H::TickMainScreen,
            nullptr, &H::GoToModes, nullptr, nullptr},
        {SCREEN_MODE, BACKGROUND_HIGHSCORE, 0, {"menu_mode_caption", nullptr}, {nullptr, &H::CurrentModeName},
            &H::m_pModeButton, &H::ChooseMode, nullptr, nullptr,
            nullptr, &H::GoToNames, &H::StepMode, &H::EnteredFromModes},
        {SCREEN_NAMES, BACKGROUND_HIGHSCORE, 0, {"menu_players_caption", nullptr}, {nullptr, &H::CurrentModeName},
            nullptr, nullptr, &H::DrawNames, &H::TickNames,
            nullptr, &H::NamesDone, nullptr, &H::EnteredFromNames},
        {SCREEN_SPORTS, BACKGROUND_SPORTS, 0, {"menu_sports_caption", nullptr}, {nullptr, &H::CurrentSportName},
            &H::m_pSportButton, &H::ChooseSport, &H::DrawSportsText, nullptr,
            nullptr, &H::StartFromMenu, &H::StepSport, nullptr},
        {SCREEN_HIGHSCORES, BACKGROUND_HIGHSCORE, 0, {nullptr, &H::HighscoreCaption}, {"menu_highscore_scroller", nullptr},
            nullptr, nullptr, &H::DrawHighscores, &H::TickHighscores,
            nullptr, nullptr, &H::StepHighscores, nullptr},
        {SCREEN_HELP_1, BACKGROUND_HELP_1, 1, {"menu_help_caption", nullptr}, {},
            nullptr, nullptr, &H::DrawHelpTexts, nullptr,
            nullptr, nullptr, nullptr, nullptr},
        {SCREEN_HELP_2, BACKGROUND_HELP_2, 1, {"menu_help_caption", nullptr}, {},
            nullptr, nullptr, &H::DrawHelpTexts, nullptr,
            nullptr, nullptr, nullptr, nullptr},
        {SCREEN_HELP_3, BACKGROUND_HELP_3, 1, {"menu_help_caption", nullptr}, {},
            nullptr, nullptr, &H::DrawHelpTexts, nullptr,
            nullptr, nullptr, nullptr, nullptr},
        {SCREEN_OPTIONS, BACKGROUND_HIGHSCORE, 0, {"menu_options_caption", nullptr}, {"menu_options_hint", nullptr},
            nullptr, nullptr, &H::DrawOptions, &H::TickOptions,
            &H::OptionsEscape, &H::OptionsReturn, &H::OptionsStep, nullptr},
        {SCREEN_EXIT, BACKGROUND_EXIT, 0, {}, {"menu_exit_caption", nullptr},
            nullptr, nullptr, &H::DrawExitText, nullptr,
            nullptr, nullptr, nullptr, nullptr},
        {SCREEN_RESULTS, BACKGROUND_HIGHSCORE, 0, {nullptr, &H::ResultsCaption}, {nullptr, &H::ResultsTicker},
            nullptr, nullptr, &H::DrawResults, nullptr,
            &H::GoToSports, &H::StartFromMenu, nullptr, nullptr},
        // Escape on the standings and the award goes on as their own
        // button does: a running game is never left half-way by a key.
        {SCREEN_STANDINGS, BACKGROUND_HIGHSCORE, 0, {nullptr, &H::PlayerName}, {nullptr, &H::StandingsTicker},
            nullptr, nullptr, &H::DrawStandings, nullptr,
            &H::NextTurn, nullptr, nullptr, nullptr},
        {SCREEN_AWARD, BACKGROUND_NONE, 0, {"menu_award_caption", nullptr}, {},
            nullptr, nullptr, &H::DrawAward, nullptr,
            &H::LeaveAward, nullptr, nullptr, nullptr},
    };
    // Any other id shows nothing but its items.
    static const MenuScreen s_unknown = {SCREEN_NONE, BACKGROUND_NONE, 0, {}, {},
        nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr};
    // clang-format on
    for (const MenuScreen& screen : s_aScreens)
    {
        if (screen.nId == nId)
            return screen;
    }
    return s_unknown;
}

const MenuItemAction* CHogathlon::StaticItemActions(int& nCount)
{
    typedef CHogathlon H;
    static const MenuItemAction s_aActions[] = {
        {101, &H::StartFromMenu}, // start the run of the chosen mode
        {201, &H::StartFromMenu}, // the results' "again"
        {103, &H::EndGame},       // the exit question's "yes"
        {203, &H::GoToSports},    // the results' "sports"
        {301, &H::NextTurn},      // the standings' "next"
        {302, &H::GoToModes},     // the standings' "stop"
        {401, &H::LeaveAward},    // the award's "OK"
    };
    nCount = static_cast<int>(sizeof(s_aActions) / sizeof(s_aActions[0]));
    return s_aActions;
}

const char* CHogathlon::CurrentModeName()
{
    return ModeName(m_nMode);
}

const char* CHogathlon::CurrentSportName()
{
    return SportName(m_nSport);
}

const char* CHogathlon::PlayerName()
{
    return GetCurrentPlayerName();
}

const char* CHogathlon::StandingsTicker()
{
    // After the run's last turn there is no next sport to click for.
    int bLast = m_nSport >= SPORT_COUNT - 1 &&
                (m_nMode != MODE_MULTIPLAYER || m_nCurrentPlayer >= m_nPlayerCount - 1);
    return m_pLanguage->FindTextA(bLast ? "menu_preliminary_scroller_last"
                                        : "menu_preliminary_scroller");
}

const char* CHogathlon::ResultsCaption()
{
    return m_nMode == MODE_TRAINING ? SportName(m_nSport) : ModeName(m_nMode);
}

const char* CHogathlon::ResultsTicker()
{
    // A pig that scored nothing (it waited too long) is not told it did well.
    if (ResultsScore() == 0)
        return KidsText("menu_results_scroller_no_score");
    if (m_nLastRank == -1)
        return m_pLanguage->FindTextA("menu_results_scroller_no_entry");
    if (m_nLastRank == 1)
        return m_pLanguage->FindTextA("menu_results_scroller_first");
    const char* pszFormat = m_pLanguage->FindTextA("menu_results_scroller_entry");
    if (pszFormat == nullptr)
        return nullptr;
    FormatText(m_szTicker, sizeof(m_szTicker), pszFormat, {m_nLastRank});
    return m_szTicker;
}

void CHogathlon::DrawTable(const HighscoreEntry* pTable)
{
    char szNumber[64];
    for (int i = 0; i < HIGHSCORE_RANKS; ++i)
        DrawText(m_pFontNorm, pTable[i].m_szName, 100, 100 + 30 * i, 700, 600, TEXT_LEFT);
    for (int i = 0; i < HIGHSCORE_RANKS; ++i)
    {
        // Scores are unsigned: a big one must not come out negative.
        snprintf(szNumber, sizeof(szNumber), "%u", pTable[i].m_nScore);
        DrawText(m_pFontNorm, szNumber, 100, 100 + 30 * i, 700, 600, TEXT_RIGHT);
    }
}

void CHogathlon::DrawHighscores()
{
    DrawTable(m_nHighscorePage < SPORT_COUNT ? m_pHighscores->GetSportTable(m_nHighscorePage)
                                             : m_pHighscores->GetOverallTable());
    // The arrows beside the caption page on as the arrow keys do.
    DrawText(m_pFontMsg, "<", kArrowLeft.left, kArrowLeft.top, kArrowLeft.right, 600, TEXT_CENTRED);
    DrawText(m_pFontMsg, ">", kArrowRight.left, kArrowRight.top, kArrowRight.right, 600,
             TEXT_CENTRED);
}

const char* CHogathlon::HighscoreCaption()
{
    // The seven sports' tables, then the one of whole runs.
    if (m_nHighscorePage < SPORT_COUNT)
        return SportName(m_nHighscorePage);
    return m_pLanguage->FindTextA("menu_highscore_overall");
}

void CHogathlon::StepHighscores(int nDelta, int)
{
    m_nHighscorePage = (m_nHighscorePage + nDelta + HIGHSCORE_PAGES) % HIGHSCORE_PAGES;
    m_fTickerX = 400.0f;
}

void CHogathlon::TickHighscores()
{
    POINT pt = m_pInputDevice->GetMousePosition();
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        if ((*it).nType != CInputDevice::EVENT_MOUSEUP || (*it).nCode != 0)
            continue;
        if (StaticInRect(kArrowLeft, pt))
            StepHighscores(-1, 1);
        else if (StaticInRect(kArrowRight, pt))
            StepHighscores(1, 1);
    }
}

void CHogathlon::DrawHelpTexts()
{
    int nId = StaticScreenId(m_pMainMenu);
    const RECT& rc = m_rcHelpText;
    if (nId == m_nHelpText01)
        DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_help_text_01"), rc.left, rc.top,
                 rc.right, rc.bottom, TEXT_PARAGRAPHS);
    if (nId == m_nHelpText02)
        DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_help_text_02"), rc.left, rc.top,
                 rc.right, rc.bottom, TEXT_PARAGRAPHS);
    // The names on the key caps of the pictures.
    static const struct
    {
        int nScreen;
        const char* pszKey;
        RECT rc;
    } kCaps[] = {{SCREEN_HELP_1, "menu_help_key_space", {84, 256, 356, 310}},
                 {SCREEN_HELP_2, "menu_help_key_enter", {94, 260, 216, 314}},
                 {SCREEN_HELP_3, "menu_help_key_esc", {264, 280, 346, 334}}};
    for (const auto& cap : kCaps)
    {
        if (nId == cap.nScreen)
            DrawTextInBox(m_pFontButton, m_pLanguage->FindTextA(cap.pszKey), cap.rc, TEXT_MIDDLE);
    }
    if (nId == SCREEN_HELP_1)
    {
        // Over the space key of the picture, one cry to each tap.
        for (int i = 0; i < 3; ++i)
            DrawText(m_pFontCry, m_pLanguage->FindTextA("menu_help_tap"), 70 + 100 * i,
                     202 - 14 * (i % 2), 170 + 100 * i, 238 - 14 * (i % 2), TEXT_CENTRED);
    }
    if (nId == SCREEN_HELP_2)
        DrawText(m_pFontCry, m_pLanguage->FindTextA("menu_help_jump"), 80, 204, 230, 240,
                 TEXT_CENTRED);
    if (nId == SCREEN_HELP_3)
        DrawHelpSports();
}

void CHogathlon::DrawHelpSports()
{
    // Under the seven sports' pictures, beside the escape key, and in the
    // band, which this page leaves without a help text.
    for (int i = 0; i < SPORT_COUNT; ++i)
    {
        char szKey[32];
        snprintf(szKey, sizeof(szKey), "menu_help_sport_%d", i);
        DrawText(m_pFontNorm, m_pLanguage->FindTextA(szKey), 33 + 105 * i, 222, 137 + 105 * i, 246,
                 TEXT_CENTRED);
    }
    DrawText(m_pFontTitle, m_pLanguage->FindTextA("menu_help_back"), 360, 292, 580, 332,
             TEXT_CENTRED);
    DrawText(m_pFontMsg, m_pLanguage->FindTextA("menu_help_cheer_1"), 0, 420, 800, 460,
             TEXT_CENTRED);
    DrawText(m_pFontMsg, m_pLanguage->FindTextA("menu_help_cheer_2"), 0, 470, 800, 510,
             TEXT_CENTRED);
}

void CHogathlon::DrawNames()
{
    DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_players_subtitle"), 0, 120, 800, 600,
             TEXT_CENTRED);
    if (m_nMode != MODE_MULTIPLAYER)
    {
        m_pNameEdit->OnDraw(m_pRenderDevice);
        return;
    }
    for (int k = 0; k < PLAYERS_MAX; ++k)
    {
        m_pPlayerEdit[k]->OnDraw(m_pRenderDevice);
        // Each player's colours at the end of their name field, as their
        // pig will wear them, inside the field's border.
        RECT rc;
        m_pPlayerEdit[k]->GetWindowRect(rc);
        const int kInset = 3;
        int nHeight = rc.bottom - rc.top - 2 * kInset;
        nHeight = nHeight < CPlayerColours::BADGE_HEIGHT ? nHeight : CPlayerColours::BADGE_HEIGHT;
        int nWidth = CPlayerColours::BADGE_WIDTH * nHeight / CPlayerColours::BADGE_HEIGHT;
        CPlayerColours::StaticDrawBadge(m_pRenderDevice, rc.right - nWidth - kInset,
                                        rc.top + (rc.bottom - rc.top - nHeight) / 2, k, nWidth,
                                        nHeight);
    }
}

void CHogathlon::TickNames()
{
    if (m_nMode != MODE_MULTIPLAYER)
    {
        m_pNameEdit->OnTick(m_pInputDevice);
        return;
    }
    // Shift as it stood at each Tab: a quick Shift+Tab comes and goes
    // within one tick, so the state at the tick's end would miss it.
    const unsigned int kKeyTab = 15, kKeyLeftShift = 42, kKeyRightShift = 54;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        const CInputDevice::Event& event = *it;
        int bDown = event.nType == CInputDevice::EVENT_KEYDOWN;
        if ((bDown || event.nType == CInputDevice::EVENT_KEYUP) &&
            (event.nCode == kKeyLeftShift || event.nCode == kKeyRightShift))
            m_bShiftDown = bDown;
        else if (bDown && event.nCode == kKeyTab)
            MoveNameFocus(m_bShiftDown ? -1 : 1);
    }
    m_bShiftDown =
        m_pInputDevice->IsKeyPressed(kKeyLeftShift) || m_pInputDevice->IsKeyPressed(kKeyRightShift);
    for (CEdit* pEdit : m_pPlayerEdit)
        pEdit->OnTick(m_pInputDevice);
}

void CHogathlon::MoveNameFocus(int nDelta)
{
    int nField = 0;
    for (int k = 0; k < PLAYERS_MAX; ++k)
    {
        if (CWnd::GetFocus() == m_pPlayerEdit[k])
            nField = k;
    }
    CWnd::SetFocus(m_pPlayerEdit[(nField + nDelta + PLAYERS_MAX) % PLAYERS_MAX]);
}

void CHogathlon::DrawSportsText()
{
    DrawText(m_pFontNorm,
             m_pLanguage->FindTextA(m_nSport >= 0 ? "menu_sports_begin" : "menu_sports_select"), 0,
             380, 800, 600, TEXT_CENTRED);
}

void CHogathlon::DrawExitText()
{
    DrawText(m_pFontNorm, m_pLanguage->FindTextA("menu_exit_text"), 0, 380, 800, 600, TEXT_CENTRED);
}

void CHogathlon::DrawMainSubtitle()
{
    // Under the title lettering of the main picture, as if part of it.
    DrawText(m_pFontTitle, m_pLanguage->FindTextA("menu_main_subtitle"), 0, 142, 800, 182,
             TEXT_CENTRED);
}

void CHogathlon::DrawResults()
{
    DrawTable(m_nMode == MODE_TRAINING ? m_pHighscores->GetSportTable(m_nSport)
                                       : m_pHighscores->GetOverallTable());
    // A practice shows its sport's score, a one-player run its total.
    int bRun = m_nMode == MODE_SINGLEPLAYER;
    const char* pszFormat =
        m_pLanguage->FindTextA(bRun ? "menu_results_total" : "menu_results_score");
    if (pszFormat == nullptr)
        return;
    char szScore[64];
    FormatText(szScore, sizeof(szScore), pszFormat, {ResultsScore()});
    DrawText(m_pFontNorm, szScore, 0, 380, 800, 600, TEXT_CENTRED);
    DrawResultsMedals(TextWidth(m_pFontNorm, szScore, static_cast<unsigned int>(strlen(szScore))));
}

void CHogathlon::DrawStandings()
{
    if (m_nMode == MODE_MULTIPLAYER)
        CPlayerColours::StaticDrawBadge(m_pRenderDevice, 60, 100, m_nCurrentPlayer);
    char szNumber[64];
    for (int i = 0; i < SPORT_COUNT; ++i)
    {
        DrawText(m_pFontNorm, SportName(i), 100, 100 + 30 * i, 700, 600, TEXT_LEFT);
        unsigned int nScore = m_Players[m_nCurrentPlayer].m_anScores[i];
        snprintf(szNumber, sizeof(szNumber), "%u", nScore);
        DrawText(m_pFontNorm, szNumber, 100, 100 + 30 * i, 700, 600, TEXT_RIGHT);
        // The medal the score earns, beside it.
        m_Ceremony.DrawMedal(m_pRenderDevice, 708, 100 + 30 * i - 4, MedalOf(i, nScore));
    }
}

int CHogathlon::ChooseMode(int nMode)
{
    if (nMode >= MODE_COUNT)
        return 0;
    m_nMode = nMode;
    m_fTickerX = 400.0f;
    FocusNameField();
    ShowMainSubMenu(SCREEN_NAMES);
    return 0;
}

int CHogathlon::ChooseSport(int nSport)
{
    if (nSport >= SPORT_COUNT)
        return 0;
    SetSport(nSport);
    m_fTickerX = 400.0f;
    StartRun();
    // The rest of the tick's events are for no screen.
    return 1;
}

void CHogathlon::StepSport(int nDelta, int bSideways)
{
    if (bSideways)
        return;
    int nSport = m_nSport + nDelta;
    if (nSport >= 0 && nSport < SPORT_COUNT)
        SetSport(nSport);
    m_fTickerX = 400.0f;
}

void CHogathlon::StepMode(int nDelta, int bSideways)
{
    // The mode buttons stand in a row; the ticker names the mode chosen.
    if (!bSideways)
        return;
    int nMode = m_nMode + nDelta;
    if (nMode >= 0 && nMode < MODE_COUNT)
        m_nMode = nMode;
    m_fTickerX = 400.0f;
}

void CHogathlon::EnteredFromModes(int)
{
    FocusNameField();
}

void CHogathlon::EnteredFromNames(int nItem)
{
    // "Next" on the names starts a run at once outside practice.
    if (nItem != 0 || m_nMode == MODE_TRAINING)
        return;
    SetSport(0);
    if (!StartRun())
        ShowMainSubMenu(SCREEN_NAMES);
}

void CHogathlon::GoToModes()
{
    // Within the menu only the screen changes (the ticker runs on); from the
    // result screens the state is left as well.
    ShowMainSubMenu(SCREEN_MODE);
    if (m_nState != STATE_MENU)
        SetState(STATE_MENU, nullptr);
}

void CHogathlon::GoToNames()
{
    FocusNameField();
    ShowMainSubMenu(SCREEN_NAMES);
}

void CHogathlon::GoToSports()
{
    // After a run the sports screen is for practice: a click plays the sport
    // it shows.
    m_nMode = MODE_TRAINING;
    ShowMainSubMenu(SCREEN_SPORTS);
    SetState(STATE_MENU, nullptr);
}

void CHogathlon::NamesDone()
{
    if (m_nMode == MODE_TRAINING)
        ShowMainSubMenu(SCREEN_SPORTS);
    if (m_nMode != MODE_MULTIPLAYER)
        return;
    // Return takes a party from field to field, and starts it from the last.
    if (CWnd::GetFocus() != m_pPlayerEdit[PLAYERS_MAX - 1])
        MoveNameFocus(1);
    else
        EnteredFromNames(0);
}

void CHogathlon::StartFromMenu()
{
    StartRun();
}

void CHogathlon::EndGame()
{
    SetState(STATE_ENDSCREEN, nullptr);
}

void CHogathlon::LeaveAward()
{
    if (m_nMode == MODE_MULTIPLAYER)
        GoToModes();
    else
        SetState(STATE_RESULTS, nullptr);
}
