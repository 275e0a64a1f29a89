/*
 * Turns each input tick into key presses on the scripted device and records how the contest went.
 * OnTick is the entry point: it follows the game's current contest by pointer, resets the
 * per-contest state when that pointer changes, and hands over to PlayContest. That function first
 * updates the state timer, then lets Note measure, and only afterwards decides between leaving,
 * tapping and the action key. Times are in microseconds of the tick clock, and the keys that go
 * on, leave or escape share one timestamp, so they hold each other back.
 */
#include "game/bot/BotPlayer.h"

#include "engine/command/Config.h"
#include "engine/core/AsciiCase.h"
#include "game/contests/Contest.h"
#include "game/contests/JavelinRules.h"
#include "game/contests/LongJumpRules.h"
#include "game/contests/ShotputRules.h"
#include "game/shell/Hogathlon.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const unsigned int KEY_ESCAPE = 1;
const unsigned int KEY_RETURN = 28;
const unsigned int KEY_SPACE = 57;
// A key is held this long at most, and at least one tick.
const int64_t HOLD_MAX = 40000;
// A player who sees a waiting screen presses a key after a moment, and
// again now and then while nothing happens.
const int64_t GO_ON_AFTER = 300000;
const int64_t GO_ON_AGAIN = 600000;
const int64_t LEAVE_AGAIN = 1000000;
// No gap between taps shrinks below this share of the planned one.
const float GAP_MIN = 0.25f;

// Whether a bound line runs the command: its first word, in any case.
int IsCommand(const char* pszLine, const char* pszCommand)
{
    while (*pszLine == ' ' || *pszLine == '\t')
        ++pszLine;
    // Arguments after the first word are cut off, so a binding such as "+action 1" still matches
    // "+action".
    std::string sWord(pszLine, strcspn(pszLine, " \t"));
    return AsciiEqualNoCase(sWord.c_str(), pszCommand);
}

// The lowest-numbered key with a matching binding wins. Without a config or a match the caller's
// default is used.
unsigned int FindBoundKey(CConfig* pConfig, const char* pszCommand, unsigned int nDefault)
{
    if (pConfig == nullptr)
        return nDefault;
    for (unsigned int nKey = 1; nKey < 256; ++nKey)
    {
        const char* pszBound = pConfig->GetBinding(static_cast<unsigned char>(nKey), 0);
        if (pszBound && IsCommand(pszBound, pszCommand))
            return nKey;
    }
    return nDefault;
}
} // namespace

CBotPlayer::CBotPlayer(CHogathlon* pGame, const Plan& plan)
    : m_pGame(pGame), m_Plan(plan), m_Outcome(), m_nRhythmKey(KEY_SPACE), m_nActionKey(KEY_RETURN),
      m_pContest(nullptr), m_nContestStart(0), m_nNextTap(0), m_bTapping(0), m_nState(-1),
      m_nStateSince(0), m_nLastGoOn(0), m_nDoneTarget(-1), m_nLateTarget(-1), m_nLateAt(0),
      m_nSpinSince(-1), m_nSpinTry(-1), m_bFouled(0)
{
    SetPlan(plan);
}

CBotPlayer::Plan CBotPlayer::StaticDefaultPlan(float fRate, unsigned int nSeed)
{
    Plan plan;
    plan.fRate = fRate;
    plan.fJitter = 0.1f;
    plan.nSeed = nSeed;
    plan.nTiming = TIMING_GOOD;
    plan.fTimingError = 0.15f;
    plan.fSpinTime = 8.0f;
    plan.nPlayCap = 240000000;
    return plan;
}

const char* CBotPlayer::StaticTimingName(int nTiming)
{
    // Indexed by TIMING, so the order must follow the enum; a value outside it yields an empty
    // string.
    static const char* const apszNames[TIMING_COUNT] = {"good", "early", "late", "never"};
    return nTiming >= 0 && nTiming < TIMING_COUNT ? apszNames[nTiming] : "";
}

// Besides storing the plan this makes runs repeatable: the generator is reseeded, and the
// distribution drops any value it held back from the previous sequence. Clearing m_pContest makes
// the next tick start afresh, even if the same contest is still running.
void CBotPlayer::SetPlan(const Plan& plan)
{
    m_Plan = plan;
    m_Outcome = Outcome();
    m_Outcome.fDistance = -1.0f;
    m_Random.seed(plan.nSeed);
    m_Normal.reset();
    m_pContest = nullptr;
    m_bTapping = 0;
}

void CBotPlayer::FindKeys()
{
    CConfig* pConfig = m_pGame ? m_pGame->GetConfig() : nullptr;
    m_nRhythmKey = FindBoundKey(pConfig, "+rhythm", KEY_SPACE);
    m_nActionKey = FindBoundKey(pConfig, "+action", KEY_RETURN);
}

void CBotPlayer::OnTick(CInputDeviceScript& device, int64_t nNow)
{
    CContest* pContest = m_pGame && m_pGame->GetState() == CHogathlon::STATE_CONTEST
                             ? m_pGame->GetContest()
                             : nullptr;
    if (pContest == nullptr)
    {
        m_pContest = nullptr;
        m_bTapping = 0;
        return;
    }
    if (pContest != m_pContest)
        StartContest(pContest, nNow);
    PlayContest(device, pContest, nNow);
}

// The random generator is left alone here, so contests played in a row under one plan continue the
// same jitter sequence rather than repeat it.
void CBotPlayer::StartContest(CContest* pContest, int64_t nNow)
{
    FindKeys();
    m_pContest = pContest;
    m_Outcome = Outcome();
    m_Outcome.bStarted = 1;
    m_Outcome.fDistance = -1.0f;
    m_nContestStart = nNow;
    m_bTapping = 0;
    m_nState = -1;
    m_nStateSince = nNow;
    m_nLastGoOn = nNow;
    m_nDoneTarget = -1;
    m_nLateTarget = -1;
    m_nSpinSince = -1;
    m_nSpinTry = -1;
    m_bFouled = 0;
}

void CBotPlayer::PlayContest(CInputDeviceScript& device, CContest* pContest, int64_t nNow)
{
    // This must come before Note, which recognises the first tick of a state by m_nStateSince
    // being equal to nNow.
    if (pContest->m_State != m_nState)
    {
        m_nState = pContest->m_State;
        m_nStateSince = nNow;
    }
    Note(pContest, nNow);
    int bOver = pContest->m_State == CONTEST_FINISHED || pContest->m_State == CONTEST_DISQUALIFIED;
    if (bOver)
    {
        m_bTapping = 0;
        // The exit delay is in seconds. With a delay of 2, the first leaving press comes after
        // more than 2.3 seconds in the end state, then at most once a second.
        int64_t nDelay = static_cast<int64_t>(pContest->m_ExitDelay * 1000000.0f);
        if (nNow - m_nStateSince > nDelay + GO_ON_AFTER && nNow - m_nLastGoOn >= LEAVE_AGAIN)
        {
            device.AddKeyPress(nNow, m_nActionKey, device.GetTickLength());
            m_nLastGoOn = nNow;
        }
        return;
    }
    if (m_Plan.nPlayCap > 0 && nNow - m_nContestStart >= m_Plan.nPlayCap)
    {
        m_bTapping = 0;
        // The figures are taken once, on the first tick at the cap, while Escape may be repeated
        // until the contest goes away.
        if (!m_Outcome.bCapped)
        {
            m_Outcome.bCapped = 1;
            m_Outcome.nDuration = nNow - m_nContestStart;
            m_Outcome.nRaceTime = pContest->m_RaceTime;
            m_Outcome.nScore = pContest->m_Score;
        }
        if (nNow - m_nLastGoOn >= LEAVE_AGAIN)
        {
            device.AddKeyPress(nNow, KEY_ESCAPE, device.GetTickLength());
            m_nLastGoOn = nNow;
        }
        return;
    }
    // Clearing m_bTapping outside active play drops the old schedule, so tapping resumes at once
    // instead of catching up on missed taps.
    if (pContest->m_bActive && pContest->m_RaceTime >= 0)
        Tap(device, nNow);
    else
        m_bTapping = 0;
    if (IsWaitingForKey(pContest) && nNow - m_nStateSince >= GO_ON_AFTER &&
        nNow - m_nLastGoOn >= GO_ON_AGAIN)
    {
        device.AddKeyPress(nNow, m_nActionKey, device.GetTickLength());
        m_nLastGoOn = nNow;
    }
    Act(device, pContest, nNow);
}

void CBotPlayer::Tap(CInputDeviceScript& device, int64_t nNow)
{
    if (m_Plan.fRate <= 0.0f)
        return;
    if (!m_bTapping)
    {
        m_bTapping = 1;
        m_nNextTap = nNow;
    }
    if (nNow < m_nNextTap)
        return;
    float fGap = 1000000.0f / m_Plan.fRate;
    int64_t nTick = device.GetTickLength();
    // The hold is 40% of the gap within its limits: 8 taps a second give a gap of 125000 and a
    // hold cut from 50000 to 40000; 20 taps give 50000 and 20000.
    int64_t nHold = std::max(nTick, std::min(HOLD_MAX, static_cast<int64_t>(fGap * 0.4f)));
    device.AddKeyPress(nNow, m_nRhythmKey, nHold);
    float fFactor = std::max(GAP_MIN, 1.0f + m_Plan.fJitter * m_Normal(m_Random));
    // Counting from the planned time, not from nNow, keeps tick rounding from slowing the average
    // rate. With 20000 ticks and no jitter, a tap planned for 125000 goes out at 140000, yet the
    // next is still planned for 250000.
    m_nNextTap += static_cast<int64_t>(fGap * fFactor);
    // The key must come up between two presses.
    if (m_nNextTap < nNow + nHold)
        m_nNextTap = nNow + nHold;
}

void CBotPlayer::Act(CInputDeviceScript& device, CContest* pContest, int64_t nNow)
{
    if (m_Plan.nTiming == TIMING_NEVER)
        return;
    int64_t nTick = device.GetTickLength();
    // A late press already scheduled is sent without aiming again, so it goes out even if the aim
    // has vanished by then.
    if (m_nLateTarget >= 0 && nNow >= m_nLateAt)
    {
        device.AddKeyPress(nNow, m_nActionKey, nTick);
        m_nDoneTarget = m_nLateTarget;
        m_nLateTarget = -1;
    }
    // Aiming happens on each tick, even far from the moment, because AimHammer starts its spin
    // timer on the first call that sees the spin. Targets already pressed for or scheduled are
    // skipped, which limits each to one press.
    Aim aim;
    if (!FindAim(pContest, nNow, aim) || aim.nTarget == m_nDoneTarget ||
        aim.nTarget == m_nLateTarget)
        return;
    // Half a tick picks the tick nearest the moment: with 20000 ticks the limit is 0.01 seconds,
    // so 0.025 left waits and 0.005 left presses.
    float fHalfTick = static_cast<float>(nTick) * 0.5e-6f;
    if (m_Plan.nTiming == TIMING_LATE)
    {
        if (aim.fSeconds <= fHalfTick)
        {
            m_nLateTarget = aim.nTarget;
            m_nLateAt = nNow + static_cast<int64_t>(m_Plan.fTimingError * 1000000.0f);
        }
        return;
    }
    float fLead = m_Plan.nTiming == TIMING_EARLY ? m_Plan.fTimingError : 0.0f;
    // If the press would do nothing yet, the target stays open and is tried again next tick. An
    // early plan with an error of 0.15 widens the limit to about 0.16 seconds.
    if (aim.bReady && aim.fSeconds <= fHalfTick + fLead)
    {
        device.AddKeyPress(nNow, m_nActionKey, nTick);
        m_nDoneTarget = aim.nTarget;
    }
}

void CBotPlayer::Note(CContest* pContest, int64_t nNow)
{
    CContestRules& c = *pContest;
    if (c.m_State == CONTEST_FINISHED || c.m_State == CONTEST_DISQUALIFIED)
    {
        // Duration and race clock are frozen on the first ended tick.
        if (!m_Outcome.bEnded)
        {
            m_Outcome.bEnded = 1;
            m_Outcome.bDisqualified = c.m_State == CONTEST_DISQUALIFIED;
            m_Outcome.nDuration = nNow - m_nContestStart;
            m_Outcome.nRaceTime = c.m_RaceTime;
        }
        // The tries' events settle on their best try during the end.
        m_Outcome.nScore = c.m_Score;
    }
    m_Outcome.nScoreFair = c.m_ScoreFair;
    m_Outcome.nScoreGood = c.m_ScoreGood;

    float fMetres = -1.0f;
    // A try's result is read only on the tick its state is entered, so one try is measured once.
    int bJustOver = m_nStateSince == nNow;
    if (CLongJumpRules* pJump = dynamic_cast<CLongJumpRules*>(pContest))
    {
        // The foul is remembered because its state comes before the try-over state, where it turns
        // the result into 0. Waiting for a new try clears it.
        if (c.m_State == LONGJUMP_FOULED)
            m_bFouled = 1;
        else if (c.m_State == LONGJUMP_TRY_OVER && bJustOver)
            fMetres = m_bFouled ? 0.0f : std::max(0.0f, pJump->m_JumpResult);
        else if (c.m_State == CONTEST_WAITING)
            m_bFouled = 0;
    }
    else if (CJavelinRules* pThrow = dynamic_cast<CJavelinRules*>(pContest))
    {
        if (c.m_State == JAVELIN_TRY_OVER && bJustOver)
            fMetres = std::max(0.0f, pThrow->m_ThrowResult);
    }
    else if (CShotputRules* pHammer = dynamic_cast<CShotputRules*>(pContest))
    {
        if (c.m_State == HAMMER_TRY_OVER && bJustOver)
            fMetres = std::max(0.0f, pHammer->m_ThrowResult);
    }
    // A negative value means no try ended on this tick. A fouled or zero try still lifts the
    // initial -1 to 0, which separates it from an event without measurement.
    if (fMetres >= 0.0f && fMetres > m_Outcome.fDistance)
        m_Outcome.fDistance = fMetres;
}

int CBotPlayer::IsWaitingForKey(CContest* pContest)
{
    int nState = pContest->m_State;
    if (nState == CONTEST_WAITING)
        return 1;
    // The try-over state is compared only once the contest's type is known, as each event has its
    // own constant.
    if (dynamic_cast<CLongJumpRules*>(pContest))
        return nState == LONGJUMP_TRY_OVER;
    if (dynamic_cast<CJavelinRules*>(pContest))
        return nState == JAVELIN_TRY_OVER;
    if (dynamic_cast<CShotputRules*>(pContest))
        return nState == HAMMER_TRY_OVER;
    return 0;
}
