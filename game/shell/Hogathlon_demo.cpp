// The attract mode: after a minute on the main screen without a key, a click
// or a mouse move, the bot plays one sport at random in front of the player,
// with a "Demo" caption. Any key or click ends it and brings the main screen
// back; the demo's score enters nothing.
//
// The bot plays through a scripted input device put in the place of the real
// one, which it watches: the real keyboard and mouse reach neither the
// bindings nor the contest while the demo runs, they only end it. The key
// that ended it is let go of before the main screen takes keys again, so the
// same press does not also act on the menu.

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/input/InputDeviceScript.h"
#include "engine/sound/SoundDevice.h"
#include "engine/ui/Language.h"
#include "game/bot/BotPlayer.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/MenuScreen.h"

#include <cstdlib>

namespace
{
const float DEMO_DELAY = 60.0f;
const float DEMO_RATE = 7.0f;
// A demo whose sport has not ended by then is left.
const int64_t DEMO_CAP = 120000000;
const int SPORTS = 7;
} // namespace

float CHogathlon::DemoDelay() const
{
    // "g_DemoDelay" may shorten or lengthen the wait; 0 or less turns the
    // attract mode off.
    const char* pszDelay = m_pConfig ? m_pConfig->GetVarString("g_DemoDelay") : nullptr;
    return pszDelay ? static_cast<float>(atof(pszDelay)) : DEMO_DELAY;
}

void CHogathlon::TickMainScreen()
{
    // The wait starts over whenever the main screen was left, and with any
    // input on it.
    int bWasHere = m_nMainScreenTick + 1 == m_nTicks;
    m_nMainScreenTick = m_nTicks;
    if (!bWasHere || !m_pInputDevice->BeginEvents().IsEnd())
    {
        m_fIdleTime = 0.0f;
        return;
    }
    m_fIdleTime += m_fTickDuration;
    float fDelay = DemoDelay();
    if (fDelay > 0.0f && m_fIdleTime >= fDelay)
        StartDemo();
}

void CHogathlon::StartDemo()
{
    m_fIdleTime = 0.0f;
    CInputDeviceScript* pDevice = new CInputDeviceScript;
    if (!pDevice->Init(m_hWnd))
    {
        delete pDevice;
        return;
    }
    m_nDemoMode = m_nMode;
    m_nDemoSport = m_nSport;
    CBotPlayer::Plan plan =
        CBotPlayer::StaticDefaultPlan(DEMO_RATE, static_cast<unsigned int>(rand()));
    plan.nPlayCap = DEMO_CAP;
    m_pDemoBot = new CBotPlayer(this, plan);
    pDevice->SetPlayer(m_pDemoBot);
    pDevice->Watch(m_pInputDevice);
    m_pInputDevice = pDevice;
    m_pDemoDevice = pDevice;
    m_bDemoOver = 0;
    m_nMode = MODE_TRAINING;
    m_nCurrentPlayer = 0;
    // The head-up display shows the standard pig's name; a run sets the
    // players' names afresh when it starts.
    const char* pszName = m_pLanguage ? m_pLanguage->FindTextA("name_standard") : nullptr;
    m_Players[0].SetName(pszName ? pszName : "");
    SetSport(rand() % SPORTS);
    if (m_pLog)
        m_pLog->Logf(CTextOutDevice::FORMAT_INFO, "Demo of \"%s\".\n",
                     m_pSportClass ? m_pSportClass->GetName() : "");
    SetState(STATE_CONTEST, m_pSportClass);
    // A sport that could not start is back on the menu.
    if (m_nState != STATE_CONTEST)
        EndDemo();
}

int CHogathlon::TickDemo()
{
    if (m_pDemoDevice->HasWatchedInput())
    {
        m_bDemoOver = 1;
        if (m_pLog)
            m_pLog->Logf(CTextOutDevice::FORMAT_INFO, "Demo ended by the player.\n");
    }
    if (!m_bDemoOver)
        return 0;
    EndDemo();
    return 1;
}

void CHogathlon::EndDemo()
{
    if (m_pDemoDevice == nullptr)
        return;
    m_bDemoOver = 1;
    if (m_nState == STATE_CONTEST)
        SetState(STATE_MENU, nullptr);
    m_pInputDevice = m_pDemoDevice->Unwatch();
    m_pDemoDevice->Exit();
    delete m_pDemoDevice;
    m_pDemoDevice = nullptr;
    delete m_pDemoBot;
    m_pDemoBot = nullptr;
    m_bDemoOver = 0;
    m_bDemoRelease = 1;
    m_nMode = m_nDemoMode;
    SetSport(m_nDemoSport);
    m_fIdleTime = 0.0f;
    ShowMainSubMenu(SCREEN_MAIN);
    if (m_pMusicStream)
        m_pSoundDevice->PlayStream(CSoundDevice::CHANNEL_ANY, m_pMusicStream,
                                   CSoundDevice::PLAY_LOOPING);
}

int CHogathlon::IsInputHeld()
{
    for (unsigned int nKey = 1; nKey < 256; ++nKey)
        if (m_pInputDevice->IsKeyPressed(nKey))
            return 1;
    for (unsigned int nButton = 0; nButton < 4; ++nButton)
        if (m_pInputDevice->IsMouseButtonPressed(nButton))
            return 1;
    return 0;
}

void CHogathlon::DrawDemoCaption()
{
    const char* pszCaption = m_pLanguage->FindTextA("demo_caption");
    const char* pszHint = m_pLanguage->FindTextA("demo_hint");
    if (pszCaption)
        DrawText(m_pFontMsg, pszCaption, 0, 70, 800, 120, TEXT_CENTRED);
    if (pszHint)
        DrawText(m_pFontNorm, pszHint, 0, 120, 800, 150, TEXT_CENTRED);
}
