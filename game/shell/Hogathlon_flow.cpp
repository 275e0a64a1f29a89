// The screen state machine: entering and leaving states, the start of a run,
// the turns of a run, and what each state does in a tick and a frame.

#include "engine/app/Desktop.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "engine/ui/Edit.h"
#include "engine/ui/Language.h"
#include "game/contests/Contest.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/Hogathlon.h"

#include <cmath>

void CHogathlon::SetState(int nState, CClass* pContestClass)
{
    // A demo's sport ends on the main screen and enters no score anywhere;
    // the real input device comes back at the next tick.
    if (m_pDemoDevice && nState != STATE_CONTEST)
    {
        nState = STATE_MENU;
        m_bDemoOver = 1;
    }
    if (m_nState == STATE_CONTEST && m_pContest)
    {
        // A contest class outside the sport table stores no score.
        int nSport = SportIndexOfClass(m_pContest->GetClass());
        if (nSport >= 0)
            m_Players[m_nCurrentPlayer].m_anScores[nSport] =
                static_cast<unsigned int>(m_pContest->m_Score);
        m_pSoundDevice->StopSound(CSoundDevice::CHANNEL_ALL, 0);
        m_pContest->Exit();
        delete m_pContest;
        m_pContest = nullptr;
        m_pRenderDevice->FlushSurfaces();
        CDesktop::StaticShowCursor(1);
    }

    EnterCeremony(nState);
    switch (nState)
    {
    case STATE_RESULTS:
        if (m_pMusicStream)
            m_pSoundDevice->PlayStream(CSoundDevice::CHANNEL_ANY, m_pMusicStream,
                                       CSoundDevice::PLAY_LOOPING);
        ShowResultsScreen(SCREEN_RESULTS);
        EnterRunScore();
        break;
    case STATE_PRELIMINARY:
        ShowResultsScreen(SCREEN_STANDINGS);
        break;
    case STATE_AWARD:
        ShowResultsScreen(SCREEN_AWARD);
        break;
    case STATE_ENDSCREEN:
        if (!LoadEndScreen())
        {
            // Nothing of a broken end screen may be drawn: the game ends now.
            UnloadEndScreen();
            m_bQuit = 1;
        }
        break;
    case STATE_CONTEST:
    {
        CDesktop::StaticShowCursor(0);
        m_pRenderDevice->FlushSurfaces();
        if (m_pMusicStream)
            m_pSoundDevice->StopStream(m_pMusicStream, 1);
        LoadLoadingScreen();
        DrawLoading(0.0f, 1);
        // A sport whose class is not part of the program, or only a base of
        // the events, fails like a contest that cannot load.
        CContest* pContest = nullptr;
        if (pContestClass && pContestClass->IsA(CContest::StaticGetClass()) &&
            !pContestClass->IsAbstract())
            pContest = static_cast<CContest*>(CObject::StaticConstructObject(pContestClass));
        m_pContest = pContest;
        int bReady = pContest && pContest->Init(this);
        UnloadLoadingScreen();
        if (!bReady)
        {
            if (pContest)
            {
                pContest->Exit();
                delete pContest;
            }
            m_pContest = nullptr;
            CDesktop::StaticShowCursor(1);
            if (m_pLog)
                m_pLog->Logf(CTextOutDevice::FORMAT_WARNING, "Could not start contest \"%s\".\n",
                             pContestClass ? pContestClass->GetName() : "");
            nState = STATE_MENU;
        }
        break;
    }
    default:
        break;
    }
    m_nState = nState;
    m_fTickerX = 400.0f;
}

void CHogathlon::EnterRunScore()
{
    // A run's score enters the table once, however often its results are
    // shown.
    if (!m_bScoreToEnter || m_nMode == MODE_MULTIPLAYER)
        return;
    m_bScoreToEnter = 0;
    if (m_nMode == MODE_SINGLEPLAYER)
        m_nLastRank =
            m_pHighscores->InsertTotalScore(m_Players[0].GetName(), m_Players[0].m_anScores);
    else
        m_nLastRank = m_pHighscores->InsertSportScore(m_Players[0].GetName(), m_nSport,
                                                      m_Players[0].m_anScores[m_nSport]);
    // Written now as well as at the end: a game that is killed or loses its
    // power later must not take the player's new score with it.
    m_pHighscores->Save(m_pFileSys, HighscoreTable::StaticFileName(m_bKids));
}

void CHogathlon::SetSport(int nSport)
{
    m_nSport = nSport;
    m_pSportClass = ClassOfSportIndex(nSport);
}

int CHogathlon::StartRun()
{
    if (m_nMode == MODE_MULTIPLAYER)
    {
        char szName[256];
        int nCount = 0;
        for (int k = 0; k < PLAYERS_MAX; ++k)
        {
            m_pPlayerEdit[k]->GetWindowTextA(szName, sizeof(szName));
            if (szName[0])
                m_Players[nCount++].SetName(szName);
        }
        if (nCount == 0)
            return 0;
        m_nPlayerCount = nCount;
    }
    else
    {
        char szName[256];
        m_pNameEdit->GetWindowTextA(szName, sizeof(szName));
        if (szName[0] == '\0')
        {
            const char* pszStandard = m_pLanguage->FindTextA("name_standard");
            m_Players[0].SetName(pszStandard ? pszStandard : "");
        }
        else
        {
            m_Players[0].SetName(szName);
        }
    }
    for (Player& player : m_Players)
        player.ClearScores();
    m_nCurrentPlayer = 0;
    m_bScoreToEnter = 1;
    if (m_nMode != MODE_TRAINING)
        SetSport(0);
    SetState(STATE_CONTEST, m_pSportClass);
    return 1;
}

void CHogathlon::NextTurn()
{
    if (m_nMode == MODE_MULTIPLAYER && m_nCurrentPlayer < m_nPlayerCount - 1)
    {
        ++m_nCurrentPlayer;
        SetState(STATE_CONTEST, m_pSportClass);
        return;
    }
    int nNext = m_nSport + 1;
    if (nNext >= 7)
    {
        SetState(STATE_AWARD, nullptr);
        return;
    }
    m_nCurrentPlayer = 0;
    SetSport(nNext);
    SetState(STATE_CONTEST, m_pSportClass);
}

void CHogathlon::FocusNameField()
{
    if (m_nMode == MODE_MULTIPLAYER)
    {
        CWnd::SetFocus(m_pPlayerEdit[0]);
        return;
    }
    m_pNameEdit->SetWindowTextA(m_pHighscores->GetLastName());
    CWnd::SetFocus(m_pNameEdit);
}

void CHogathlon::OnTick()
{
    if (m_bQuit)
        return;
    ++m_nTicks;
    // The tick whose input ended a demo is over: that input was the demo's.
    if (m_pDemoDevice && TickDemo())
        return;
    switch (m_nState)
    {
    case STATE_MENU:
        // The press that ended a demo is not also a press on the menu.
        if (m_bDemoRelease && IsInputHeld())
            break;
        m_bDemoRelease = 0;
        HandleMenuInput(m_pMainMenu);
        break;
    case STATE_RESULTS:
    case STATE_PRELIMINARY:
    case STATE_AWARD:
        HandleMenuInput(m_pResultsMenu);
        break;
    case STATE_ENDSCREEN:
        TickEndScreen();
        break;
    case STATE_CONTEST:
        ExecuteBindings();
        // The bindings may have left the contest.
        if (m_pContest)
            m_pContest->OnTick(
                static_cast<int64_t>(static_cast<double>(m_fTickDuration) * 1000000.0));
        break;
    default:
        break;
    }
}

void CHogathlon::OnDraw(const Frame& frame)
{
    if (m_bQuit)
        return;
    m_pRenderDevice->BeginScene();
    switch (m_nState)
    {
    case STATE_MENU:
        DrawMenuScreen(frame, m_pMainMenu);
        break;
    case STATE_RESULTS:
    case STATE_PRELIMINARY:
    case STATE_AWARD:
        DrawMenuScreen(frame, m_pResultsMenu);
        break;
    case STATE_ENDSCREEN:
        DrawEndScreen(frame);
        break;
    case STATE_CONTEST:
        m_pRenderDevice->Clear(0, COLOR_CONTEST, 0.0f, 0);
        if (m_pContest)
            m_pContest->OnDraw(frame);
        if (m_pDemoDevice)
            DrawDemoCaption();
        break;
    default:
        break;
    }
    m_pRenderDevice->EndScene();
    m_pRenderDevice->Present();
}

void CHogathlon::KeepSounds(CSound* const* apSounds, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        CSound* pSound = apSounds[i];
        if (pSound == nullptr || m_nKeptSounds == KEPT_SOUNDS_MAX)
            continue;
        int bKept = 0;
        for (int k = 0; k < m_nKeptSounds && !bKept; ++k)
            bKept = m_apKeptSounds[k] == pSound;
        if (bKept)
            continue;
        pSound->AddRef();
        m_apKeptSounds[m_nKeptSounds++] = pSound;
    }
}
