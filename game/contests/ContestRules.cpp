/*
 * Turns key presses and elapsed time into a level, a score and a contest state. Execute only
 * records a tap's time and count; the next TickRhythm turns them into a tap rate, lets LevelModel
 * move the level, and then adds bonuses and points. The race clock links these steps: taps are
 * stamped with it, AdvanceClocks moves it, and it must advance before TickRhythm in the same tick.
 * m_bActive gates the race clock, the rhythm and the heart, so clearing it freezes play.
 */
#include "game/contests/ContestRules.h"

#include "engine/command/Config.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
// Execute tells the commands apart by their index here: 0 is the rhythm key, the other the action
// key.
const CCommandExec::COMMAND kCommands[] = {
    {"+rhythm", 1, "USAGE: +rhythm\n"},
    {"+action", 1, "USAGE: +action\n"},
};
const int kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

// In the order of CONTEST_TEXT. TEXT_TRY has no name here, so ReadTuning leaves its position
// alone.
const char* const kTextNames[TEXT_COUNT - 1] = {
    "TxtYSport",        "TxtYName",   "TxtYFinished", "TxtYTime",
    "TxtYDisqualified", "TxtYResult", "TxtYBonus",
};

// With prefix "XX", name "FMin" and index 3 this reads "g_XX_FMin03"; a negative index leaves the
// number off, as in "g_XX_Fall".
float ReadVar(CConfig* pConfig, const char* pszPrefix, const char* pszName, int nIndex)
{
    char szName[64];
    if (nIndex < 0)
        snprintf(szName, sizeof(szName), "g_%s_%s", pszPrefix, pszName);
    else
        snprintf(szName, sizeof(szName), "g_%s_%s%02d", pszPrefix, pszName, nIndex);
    return pConfig->GetVarFloat(szName);
}
} // namespace

CContestRules::CContestRules()
    : m_State(CONTEST_WAITING), m_bActive(0), m_EndStamp(-1), m_HeadSlide(100.0f), m_bWarned(0),
      m_ScoreDiffFac(0), m_ScoreFair(0), m_ScoreGood(0), m_BonusShowTime(0.0f), m_BonusIndex(-1),
      m_EventBonus(0), m_pszEventBonusKey(nullptr), m_Fall(0), m_LevelBeats(0), m_DropTime(0),
      m_PulseAcc(0.0f), m_PulseDec(0.0f), m_Pulse(0.0f), m_HeartPhase(0.0f), m_TapRate(0.0f),
      m_Taps(0), m_Level(0), m_RaceTime(-3), m_WaitTime(-3), m_PrevTap(0), m_LastTap(0), m_Score(0),
      m_ExitDelay(0.0f), m_LastGroup(GROUP_UNSEEN)
{
    for (int i = 0; i < LEVEL_MAX; ++i)
    {
        m_FMin[i] = 0.0f;
        m_SMin[i] = 0;
        m_SMax[i] = 0;
        m_FPen[i] = 0.0f;
        m_TDwn[i] = 0.0f;
        m_LevelScore[i] = 0;
    }
    for (int g = 0; g < LEVEL_GROUPS; ++g)
    {
        m_StayBonus[g] = 0;
        m_StayTime[g] = 0.0f;
        m_GroupTime[g] = 0.0f;
    }
    for (float& fY : m_TextY)
        fY = 0.0f;
    for (float& fTarget : m_PulseTarget)
        fTarget = 0.0f;
}

// Also undoes the threshold penalties LevelModel added during play, since m_FMin is read afresh.
void CContestRules::ReadTuning(CConfig* pConfig, const char* pszPrefix)
{
    // Variables count from 01, arrays from 0: the values of level n lie at index n - 1 throughout
    // this class.
    for (int i = 0; i < LEVEL_MAX; ++i)
    {
        m_FMin[i] = ReadVar(pConfig, pszPrefix, "FMin", i + 1);
        m_SMin[i] = static_cast<int>(ReadVar(pConfig, pszPrefix, "SMin", i + 1));
        m_SMax[i] = static_cast<int>(ReadVar(pConfig, pszPrefix, "SMax", i + 1));
        m_FPen[i] = ReadVar(pConfig, pszPrefix, "FPen", i + 1);
        m_TDwn[i] = ReadVar(pConfig, pszPrefix, "TDwn", i + 1);
        m_LevelScore[i] = static_cast<int>(ReadVar(pConfig, pszPrefix, "Score", i + 1));
    }
    m_ScoreDiffFac = static_cast<int>(ReadVar(pConfig, pszPrefix, "ScoreDiffFac", -1));
    m_ScoreFair = static_cast<int>(ReadVar(pConfig, pszPrefix, "ScoreFair", -1));
    m_ScoreGood = static_cast<int>(ReadVar(pConfig, pszPrefix, "ScoreGood", -1));
    for (int g = 0; g < LEVEL_GROUPS; ++g)
    {
        char szName[32];
        snprintf(szName, sizeof(szName), "Score_SIA%d", g);
        m_StayBonus[g] = static_cast<int>(ReadVar(pConfig, pszPrefix, szName, -1));
        snprintf(szName, sizeof(szName), "Score_SIA%d_Time", g);
        m_StayTime[g] = ReadVar(pConfig, pszPrefix, szName, -1);
    }
    // One more entry than the other tables, because level 0 has a resting pulse too; here the
    // index is the level itself.
    for (int i = 0; i <= LEVEL_MAX; ++i)
        m_PulseTarget[i] = ReadVar(pConfig, pszPrefix, "Pulse", i);
    m_PulseAcc = ReadVar(pConfig, pszPrefix, "PulseAcc", -1);
    m_PulseDec = ReadVar(pConfig, pszPrefix, "PulseDec", -1);
    for (int i = 0; i < TEXT_COUNT - 1; ++i)
        m_TextY[i] = ReadVar(pConfig, pszPrefix, kTextNames[i], -1);
    m_Fall = static_cast<int>(ReadVar(pConfig, pszPrefix, "Fall", -1));
}

void CContestRules::ReadExitDelay(CConfig* pConfig)
{
    m_ExitDelay = pConfig->GetVarFloat("g_ContestExitDelay");
}

int CContestRules::Execute(const char* pszLine, CTextOutDevice* pOut,
                           CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(kCommands, kCommandCount, tok, plCompletion);
    // Negative covers both an unknown command and a completion request; the caller sees 0 for
    // either.
    if (nCommand < 0)
        return 0;
    // Arguments are ignored: each execution is one press of the key.
    if (nCommand == 0)
        OnCmdRhythm(tok, pOut);
    else
        OnCmdAction(tok, pOut);
    return 1;
}

void CContestRules::OnCmdRhythm(const Tokenizer&, CTextOutDevice*)
{
    if (m_RaceTime < 0)
        return;
    // The race clock moves only between ticks, so two taps within one tick get the same time. Both
    // raise m_Taps, but TickRhythm sees a single beat.
    m_LastTap = m_RaceTime;
    ++m_Taps;
}

void CContestRules::OnCmdAction(const Tokenizer&, CTextOutDevice*) {}

// Brings both clocks from -3 to 0 in three calls. AdvanceClocks adds time only from 0 on, so the
// two never move the same clock in its negative phase.
void CContestRules::OnFrameDrawn()
{
    if (m_RaceTime < 0)
        ++m_RaceTime;
    if (m_WaitTime < 0)
        ++m_WaitTime;
}

void CContestRules::AdvanceClocks(int64_t nDt, int64_t nNow)
{
    int bOver = m_State == CONTEST_FINISHED || m_State == CONTEST_DISQUALIFIED;
    if (m_bActive && m_RaceTime >= 0 && !bOver)
        m_RaceTime += nDt;
    // The -1 guard keeps the first stamp; later ticks would otherwise push the exit delay ahead
    // forever.
    if (bOver && m_EndStamp == -1)
        m_EndStamp = nNow;
    if (m_WaitTime >= 0 && m_State == CONTEST_WAITING)
        m_WaitTime += nDt;
}

int CContestRules::IsLeaveEvent(int bKeyUp, int bMouseUp, unsigned int nKey, int64_t nNow) const
{
    if (m_State == CONTEST_FINISHED || m_State == CONTEST_DISQUALIFIED)
        return (bKeyUp || bMouseUp) && IsExitDelayOver(nNow);
    // Compared with a menu key as OnTick maps it, not with the raw key code.
    const unsigned int kKeyEscape = 1;
    return bKeyUp && nKey == kKeyEscape;
}

int CContestRules::IsExitDelayOver(int64_t nNow) const
{
    // The stamp test rejects the -1 of an event whose end has not been stamped yet. The delay must
    // be exceeded: with 2 seconds configured, exactly 2000000 microseconds is still too early.
    return (m_State == CONTEST_FINISHED || m_State == CONTEST_DISQUALIFIED) && m_EndStamp > 0 &&
           static_cast<double>(nNow - m_EndStamp) > static_cast<double>(m_ExitDelay) * 1000000.0;
}

unsigned int CContestRules::TickRhythm(int64_t nDt)
{
    if (!m_bActive)
        return 0;

    int bBeat = 0;
    if (m_Taps <= 1)
    {
        if (m_LastTap > m_PrevTap)
            m_PrevTap = m_LastTap;
    }
    else
    {
        if (m_LastTap > m_PrevTap)
        {
            bBeat = 1;
            // Taps 200000 microseconds apart give a rate of 5 per second. The branch guarantees a
            // positive difference.
            m_TapRate = static_cast<float>(1000000.0 / static_cast<double>(m_LastTap - m_PrevTap));
            m_PrevTap = m_LastTap;
        }
        else
        {
            // Over no time at all the quotient is infinite and the rate stays.
            float fDecayed =
                static_cast<float>(1000000.0 / static_cast<double>(m_RaceTime - m_PrevTap));
            // The rate only falls here. At 5 taps per second, 100 ms after the last tap the
            // quotient is 10 and changes nothing; after 250 ms it is 4 and becomes the rate.
            if (fDecayed < m_TapRate)
                m_TapRate = fDecayed;
        }
        LevelModel(nDt, bBeat);
    }

    // Stay bonus: time in the level's group of four, reset whenever the group
    // changes; level 0 belongs to none.
    unsigned int nCues = 0;
    // Levels 1 to 4 give group 0, 5 to 8 give 1, 9 to 12 give 2. The -1 of level 0 must not index
    // m_GroupTime, hence the return below.
    int nGroup = m_Level > 0 ? static_cast<int>(m_Level - 1) / 4 : -1;
    if (nGroup != m_LastGroup)
    {
        for (float& fTime : m_GroupTime)
            fTime = 0.0f;
    }
    m_LastGroup = nGroup;
    if (m_Level == 0)
        return nCues;
    m_GroupTime[nGroup] += static_cast<float>(nDt) / 1000000.0f;
    // Only the current group has gathered time; the others hold 0, so every stay time must be
    // above 0 to be earned by staying. Clearing the timer at payout lets a long stay earn the
    // bonus repeatedly.
    for (int g = 0; g < LEVEL_GROUPS; ++g)
    {
        if (m_GroupTime[g] >= m_StayTime[g])
        {
            m_Score += m_StayBonus[g];
            m_GroupTime[g] = 0.0f;
            m_BonusShowTime = 1.0f;
            m_BonusIndex = g;
            nCues |= CUE_BONUS;
        }
    }

    if (bBeat)
    {
        int nLevel = static_cast<int>(m_Level);
        int nDiff = nLevel - GetTapLevel();
        if (nDiff < 0)
            nDiff = -nDiff;
        // Uses the level after LevelModel has moved it. At level 5 with a rate worth level 3, 50
        // points and a factor of 10 leave 50 - 2 * 10 = 30. A result of 0 or less is dropped, so a
        // poor tap never costs score.
        int nPoints = m_LevelScore[nLevel - 1] - nDiff * m_ScoreDiffFac;
        if (nPoints > 0)
            m_Score += nPoints;
    }
    return nCues;
}

void CContestRules::LevelModel(int64_t nDt, int bBeat)
{
    int nLevel = static_cast<int>(m_Level);
    // Index nLevel is the threshold of the next level up, and the bound keeps level 12 from
    // reading past the table.
    if (nLevel < LEVEL_MAX && m_TapRate >= m_FMin[nLevel])
    {
        // Leaving level 0 needs no counted taps. At most one level is gained per tick, and the
        // count starts again at the new level.
        if (nLevel == 0 || m_LevelBeats >= m_SMin[nLevel - 1])
        {
            m_Level = static_cast<unsigned int>(nLevel + 1);
            m_LevelBeats = 0;
        }
        else if (bBeat)
        {
            ++m_LevelBeats;
        }
        return;
    }
    // Once m_SMax taps are used up this no longer holds, even at a sufficient rate: the player
    // must climb or the drop time runs. Level 1 has no such hold.
    if (nLevel >= 2 && m_TapRate >= m_FMin[nLevel - 1] && m_LevelBeats < m_SMax[nLevel - 1])
    {
        if (bBeat)
            ++m_LevelBeats;
        return;
    }
    if (nLevel >= 1)
    {
        if (static_cast<double>(m_DropTime) > static_cast<double>(m_TDwn[nLevel - 1]) * 1000000.0)
        {
            m_Level = static_cast<unsigned int>(nLevel - 1);
            m_LevelBeats = 0;
            m_DropTime = 0;
            // Losing level 5 raises indices 4 to 11, each by its own penalty, so level 5 and all
            // above become harder to reach again.
            for (int i = nLevel - 1; i < LEVEL_MAX; ++i)
                m_FMin[i] += m_FPen[i];
        }
        else
        {
            // The sum survives ticks that climb or hold the level; within this method only losing
            // a level clears it.
            m_DropTime += nDt;
        }
    }
}

void CContestRules::UpdateHeart(float fElapsed)
{
    if (!m_bActive)
        return;
    float fTarget = m_PulseTarget[m_Level <= static_cast<unsigned int>(LEVEL_MAX) ? m_Level : 0];
    if (m_Pulse < fTarget)
    {
        m_Pulse += m_PulseAcc * fElapsed;
        // Stops at the target; a long frame would otherwise overshoot and make the pulse swing
        // around it.
        if (m_Pulse > fTarget)
            m_Pulse = fTarget;
    }
    else if (m_Pulse > fTarget)
    {
        m_Pulse -= m_PulseDec * fElapsed;
        if (m_Pulse < fTarget)
            m_Pulse = fTarget;
    }
    // A pulse of 4 over 0.1 seconds adds 0.4. Subtracting 2 rather than setting 0 keeps the
    // remainder, so 2.3 goes on from 0.3 and the beat stays even.
    m_HeartPhase += m_Pulse * fElapsed;
    while (m_HeartPhase >= 2.0f)
        m_HeartPhase -= 2.0f;
}

int CContestRules::GetTapLevel() const
{
    int n = 0;
    // Stops at the first threshold missed, so a higher one that happens to be met does not count.
    while (n < LEVEL_MAX && m_TapRate >= m_FMin[n])
        ++n;
    return n;
}

int CContestRules::GetRatingClass(unsigned int nScore) const
{
    // A score equal to a threshold stays in the class below: with fair at 500 and good at 1000, a
    // score of 1000 is fair and 1001 good.
    if (nScore > static_cast<unsigned int>(m_ScoreGood))
        return 2;
    if (nScore > static_cast<unsigned int>(m_ScoreFair))
        return 1;
    return 0;
}

const char* CContestRules::StaticRatingCountVar(int nClass)
{
    return nClass == 2 ? "g_RatingsGood" : nClass == 1 ? "g_RatingsFair" : "g_RatingsBad";
}

void CContestRules::StaticRatingKey(int nClass, int bKids, int nIndex, char* pszDest,
                                    unsigned int nSize)
{
    const char* pszClass = nClass == 2 ? "good" : nClass == 1 ? "fair" : "bad";
    snprintf(pszDest, nSize, "game_rating_%s%s%02d", bKids ? "kids_" : "", pszClass, nIndex);
}

int CContestRules::IsStanding() const
{
    return m_RaceTime >= 0 && m_Level == 0 && m_State != CONTEST_WAITING;
}

unsigned int CContestRules::ApplyStandingRule(int64_t nStandTime)
{
    unsigned int nCues = 0;
    // A first call already at RUN_DEFAULT_TIME raises both cues at once.
    if (nStandTime >= RUN_WARNING_TIME && !m_bWarned)
    {
        nCues |= CUE_WARNING;
        m_bWarned = 1;
    }
    // Nothing latches this part, so calling again after the disqualification returns the cue
    // again.
    if (nStandTime >= RUN_DEFAULT_TIME)
    {
        nCues |= CUE_DEFAULTED;
        m_State = CONTEST_DISQUALIFIED;
        m_bActive = 0;
        m_Score = 0;
    }
    return nCues;
}

int CContestRules::StaticChance(float fPsb)
{
    // Written as a negation so that a NaN is turned away as well.
    if (!(fPsb > 0.0f))
        return 0;
    double fDivisor = 5000.0 / static_cast<double>(fPsb);
    // Capped before the cast, as a tiny probability gives a quotient no int can hold. A
    // probability of 2500 gives divisor 2, a chance of one half; 10000 gives 0, raised to 1 below,
    // which always fires.
    int nDivisor = fDivisor >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(fDivisor);
    if (nDivisor < 1)
        nDivisor = 1;
    return rand() % nDivisor == 0;
}

float CContestRules::StaticReadSetting(CConfig* pConfig, const char* pszName, float fDefault)
{
    // The string tells an unset variable from one set to 0, which the float alone cannot.
    return pConfig->GetVarString(pszName) ? pConfig->GetVarFloat(pszName) : fDefault;
}

unsigned int CContestRules::AwardBonus(int nPoints, const char* pszTextKey)
{
    if (nPoints <= 0)
        return 0;
    m_Score += nPoints;
    m_EventBonus = nPoints;
    // Only the pointer is kept, so the text must live as long as the bonus may be shown.
    m_pszEventBonusKey = pszTextKey;
    m_BonusShowTime = 1.0f;
    // Shares the display fields with the stay bonuses: a later bonus replaces the one shown, while
    // the points of both remain.
    m_BonusIndex = BONUS_EVENT;
    return CUE_BONUS;
}
