/*
 * Checks the contest rules on their own, without a screen or a running game: the rhythm model, its
 * scores and bonuses, the clocks, the ways a contest ends, and the settings behind them. Times are
 * whole microseconds in the clocks and float seconds in the tuning. CRhythmDriver puts command,
 * clocks and rhythm tick in their order for the tapping tests, on top of the round numbers from
 * SetTuning. The other tests set the fields of a CContestRules by hand and call one rule at a
 * time, so many expected values depend on the exact number of ticks before them.
 */
#include "game/contests/ContestRules.h"
#include "engine/command/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The game's tick: the float just below 0.02 seconds.
const int64_t kTick = 19999;

// Thresholds of one tap per second per level, two beats before each climb,
// four taps of hold, a tenth of a second of grace and half a tap of penalty.
void SetTuning(CContestRules& r)
{
    for (int i = 0; i < LEVEL_MAX; ++i)
    {
        // Level n has its values at index n - 1: index 0 is the threshold of one tap per second
        // that leads to level 1.
        r.m_FMin[i] = static_cast<float>(i + 1);
        r.m_SMin[i] = 2;
        r.m_SMax[i] = 4;
        r.m_FPen[i] = 0.5f;
        r.m_TDwn[i] = 0.1f;
        r.m_LevelScore[i] = 10 * (i + 1);
    }
    r.m_ScoreDiffFac = 3;
    for (int g = 0; g < LEVEL_GROUPS; ++g)
    {
        r.m_StayBonus[g] = 100 * (g + 1);
        // Far longer than any test here taps, so no stay bonus mixes into the scores unless a test
        // lowers the time.
        r.m_StayTime[g] = 1000.0f;
    }
}

// Drives the rules the way a contest tick does: the bound key's command runs
// first, then the clocks, then the rhythm model.
class CRhythmDriver
{
public:
    CRhythmDriver()
    {
        SetTuning(m_r);
        // A new object waits with its race clock at -3 and ignores taps. Setting both fields
        // starts the driver with the rhythm section live and the clock at 0.
        m_r.m_bActive = 1;
        m_r.m_RaceTime = 0;
    }
    unsigned int Tick(int bTap)
    {
        if (bTap)
            m_r.Execute("+rhythm", nullptr, nullptr);
        // The tap above has already been stamped with the clock as it stood before this step.
        // Swapping the two would move each tap time one tick later.
        m_r.AdvanceClocks(kTick, m_nNow += kTick);
        ++m_nTicks;
        return m_r.TickRhythm(kTick);
    }
    // Taps every nEvery ticks, nTaps times, stopping on the tap's own tick.
    void TapEvery(int nEvery, int nTaps)
    {
        for (int i = 0; i < nTaps; ++i)
        {
            // Only the very first tap of a driver comes without idle ticks before it. Later calls
            // keep the spacing: with nEvery 10 the taps fall on ticks 1, 11, 21 and so on, even
            // across several calls.
            if (m_nTicks > 0)
            {
                for (int k = 1; k < nEvery; ++k)
                    Tick(0);
            }
            Tick(1);
        }
    }

    CContestRules m_r;
    // The time that AdvanceClocks gets as "now", kept apart from the race clock, which starts at
    // 0.
    int64_t m_nNow = 1000000;
    int m_nTicks = 0;
};

// The state expected once the tick that carries the tap is done.
struct TapStep
{
    int nTap; // 1-based number of the tap
    unsigned int nLevel;
    int nBeats;
    int nScore;
};

TEST(ContestRulesTest, SteadyTappingClimbsHoldsAndScores)
{
    // A tap every ten ticks is 5.00025 taps per second: up to level 5.
    const TapStep aSteps[] = {
        {1, 0, 0, 0},    // the reference time only
        {2, 1, 0, 0},    // level 0 climbs at once; 10 - 4 x 3 is below 0
        {3, 1, 1, 0},    // beats toward the next climb
        {4, 1, 2, 0},    // the climb to 2 follows at the next tick
        {5, 2, 1, 11},   // 20 - 3 x 3
        {6, 2, 2, 22},   // then level 3
        {7, 3, 1, 46},   // 30 - 2 x 3
        {8, 3, 2, 70},   // then level 4
        {9, 4, 1, 107},  // 40 - 1 x 3
        {10, 4, 2, 144}, // then level 5
        {11, 5, 1, 194}, // the rate does not reach 6: held at its own rate
        {12, 5, 2, 244}, {13, 5, 3, 294}, {14, 5, 4, 344}, // four beats of hold used up
    };
    CRhythmDriver d;
    int nTap = 0;
    for (const TapStep& step : aSteps)
    {
        // Only the taps missing since the last row are made, as all rows share one driver and
        // build on its state.
        d.TapEvery(10, step.nTap - nTap);
        nTap = step.nTap;
        EXPECT_EQ(step.nLevel, d.m_r.m_Level) << "level after tap " << step.nTap;
        EXPECT_EQ(step.nBeats, d.m_r.m_LevelBeats) << "beats after tap " << step.nTap;
        EXPECT_EQ(step.nScore, d.m_r.m_Score) << "score after tap " << step.nTap;
    }
    EXPECT_NEAR(5.00025f, d.m_r.m_TapRate, 1e-4f);
    EXPECT_EQ(0, d.m_r.m_DropTime) << "holding and climbing never run the drop time";

    // The hold is used up: the drop time runs, and the level falls once it
    // has passed 0.1 s: six ticks of 19,999 us are not yet past it.
    for (int k = 0; k < 6; ++k)
        d.Tick(0);
    EXPECT_EQ(5u, d.m_r.m_Level) << "the level survives while the drop time is below its limit";
    // The fifth idle tick brings the drop time to 99,995 us and the sixth to 119,994, yet the
    // level stands until the seventh. A tick thus judges the time gathered before it and adds its
    // own afterwards.
    EXPECT_EQ(6 * kTick, d.m_r.m_DropTime);
    d.Tick(0);
    EXPECT_EQ(4u, d.m_r.m_Level) << "dropped once past the limit";
    EXPECT_EQ(0, d.m_r.m_DropTime);
    EXPECT_FLOAT_EQ(4.0f, d.m_r.m_FMin[3]) << "levels below the lost one keep their threshold";
    EXPECT_FLOAT_EQ(5.5f, d.m_r.m_FMin[4]) << "the lost level's threshold rises";
    EXPECT_FLOAT_EQ(12.5f, d.m_r.m_FMin[11]) << "and every one above it";

    // Tapping on at 5 per second no longer reaches level 5.
    d.Tick(0);
    d.Tick(0);
    // Seven idle ticks above and two here make this the tenth tick since the last tap, so the rate
    // is 5.00025 again, now below the raised threshold of 5.5.
    d.Tick(1);
    EXPECT_EQ(4u, d.m_r.m_Level);
    EXPECT_EQ(4, d.m_r.GetTapLevel()) << "5 taps per second now reach four thresholds";
    EXPECT_EQ(384, d.m_r.m_Score) << "40 points for a tap at the level the rate reaches";
}

struct RateCase
{
    int nEvery; // ticks between taps
    unsigned int nLevel;
};

// The rate is 1,000,000 / (ticks x 19,999). 17 ticks give 2.94, which counts as level 2, and 4
// ticks give 12.5, level 12. At 2 ticks the rate is 25, but 12 is the highest level.
TEST(ContestRulesTest, TapIntervalsAgainstLevels)
{
    // Without a hold limit, the level settles where the rate is.
    const RateCase aCases[] = {
        {60, 0}, // 0.83 taps per second
        {50, 0}, // 1.00001: level 1 has no hold test, only the climb keeps it
        {25, 2}, {17, 2}, {10, 5}, {5, 10}, {4, 12}, {2, 12},
    };
    for (const RateCase& c : aCases)
    {
        CRhythmDriver d;
        // 60 taps can never use up this hold, so no level is lost merely for being kept too long.
        for (int& nMax : d.m_r.m_SMax)
            nMax = 1000000;
        d.TapEvery(c.nEvery, 60);
        EXPECT_EQ(c.nLevel, d.m_r.m_Level) << "a tap every " << c.nEvery << " ticks";
    }
}

TEST(ContestRulesTest, FirstTapOnlySetsTheReference)
{
    CRhythmDriver d;
    d.Tick(0);
    d.Tick(1);
    EXPECT_EQ(1u, d.m_r.m_Taps);
    // The idle tick moved the clock to 19,999. The tap came before its own tick moved it on, or
    // this would be 39,998.
    EXPECT_EQ(kTick, d.m_r.m_PrevTap) << "the first tap is the reference time";
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_TapRate) << "no rate from one tap";
    EXPECT_EQ(0u, d.m_r.m_Level);
}

TEST(ContestRulesTest, RateDecaysWithoutTaps)
{
    CRhythmDriver d;
    d.TapEvery(5, 2); // 10 taps per second
    EXPECT_NEAR(10.0f, d.m_r.m_TapRate, 0.01f);
    int64_t nPrev = d.m_r.m_PrevTap;
    for (int k = 0; k < 20; ++k)
        d.Tick(0);
    EXPECT_NEAR(1000000.0 / static_cast<double>(d.m_r.m_RaceTime - nPrev), d.m_r.m_TapRate, 1e-3)
        << "one over the time since the last tap";
    // 21 ticks are the 20 idle ones and the second tap's own: 419,979 us, or about 2.38 taps per
    // second.
    EXPECT_NEAR(1000000.0 / (21 * kTick), d.m_r.m_TapRate, 1e-3);
}

TEST(ContestRulesTest, LevelOneHasNoHoldTest)
{
    // 1.25 taps per second reach level 1 but not 2; level 1 is not held at
    // its own rate, so it falls after its grace time, and with the penalty the
    // rate no longer reaches it.
    CRhythmDriver d;
    d.TapEvery(40, 2);
    EXPECT_EQ(1u, d.m_r.m_Level);
    for (int k = 0; k < 7; ++k)
        d.Tick(0);
    EXPECT_EQ(0u, d.m_r.m_Level) << "level 1 is lost after 0.1 s below level 2's rate";
    EXPECT_FLOAT_EQ(1.5f, d.m_r.m_FMin[0]);
    d.TapEvery(40, 5);
    EXPECT_EQ(0u, d.m_r.m_Level) << "1.25 taps per second are below the raised threshold";
    // The second tap climbs to level 1 with a rate that reaches just that level, so nothing is
    // taken off its 10 points.
    EXPECT_EQ(10, d.m_r.m_Score) << "only the tap at level 1 scored; taps at level 0 score nothing";
}

TEST(ContestRulesTest, NothingMovesWhileInactive)
{
    CRhythmDriver d;
    // The clock stays at 0, which is enough for the command to count a tap; rate and level are the
    // work of TickRhythm, which leaves them alone here.
    d.m_r.m_bActive = 0;
    d.TapEvery(5, 10);
    EXPECT_EQ(10u, d.m_r.m_Taps) << "taps are still counted";
    EXPECT_EQ(0, d.m_r.m_RaceTime) << "the race clock stands";
    EXPECT_EQ(0u, d.m_r.m_Level);
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_TapRate);
}

TEST(ContestRulesTest, TapsCountOnlyOnceTheClockRuns)
{
    CContestRules r;
    // Below zero both clocks count frames still to be drawn, not microseconds: -3, -2, -1 and then
    // 0, from where time takes over.
    EXPECT_EQ(-3, r.m_RaceTime);
    EXPECT_EQ(-3, r.m_WaitTime);
    for (int i = 0; i < 3; ++i)
    {
        r.OnCmdRhythm(CCommandExec::Tokenizer("+rhythm"), nullptr);
        EXPECT_EQ(0u, r.m_Taps) << "a tap before three frames were drawn is ignored";
        r.OnFrameDrawn();
    }
    EXPECT_EQ(0, r.m_RaceTime) << "three drawn frames start the clock";
    EXPECT_EQ(0, r.m_WaitTime);
    r.OnFrameDrawn();
    EXPECT_EQ(0, r.m_RaceTime) << "a running clock is not moved by frames";
    r.OnCmdRhythm(CCommandExec::Tokenizer("+rhythm"), nullptr);
    EXPECT_EQ(1u, r.m_Taps);
}

TEST(ContestRulesTest, StayBonusPerGroupAndItsResets)
{
    CContestRules r;
    SetTuning(r);
    r.m_bActive = 1;
    r.m_RaceTime = 0;
    // Group 0 holds levels 1 to 4, group 1 levels 5 to 8. Each gets its own short time here; group
    // 2 keeps the 1000 seconds.
    r.m_StayTime[0] = 0.5f;
    r.m_StayTime[1] = 0.1f;
    r.m_Level = 3;
    unsigned int nCues = 0;
    for (int k = 0; k < 25; ++k)
        nCues |= r.TickRhythm(kTick);
    EXPECT_EQ(0u, nCues) << "0.499975 s in group 0 are not yet 0.5 s";
    EXPECT_EQ(0, r.m_Score);
    // The 26th tick brings the group's time to 519,974 us, the first value not below 0.5 s.
    EXPECT_EQ(CUE_BONUS, r.TickRhythm(kTick)) << "the bonus sound at 0.5 s";
    EXPECT_EQ(100, r.m_Score);
    EXPECT_EQ(0, r.m_BonusIndex);
    EXPECT_FLOAT_EQ(1.0f, r.m_BonusShowTime);
    // The 19,974 us beyond the limit are not carried over, so the next bonus takes 26 full ticks
    // again.
    EXPECT_FLOAT_EQ(0.0f, r.m_GroupTime[0]) << "a bonus starts its group's time again";
    for (int k = 0; k < 25; ++k)
        r.TickRhythm(kTick);
    EXPECT_EQ(CUE_BONUS, r.TickRhythm(kTick)) << "earned again after another 0.5 s";
    EXPECT_EQ(200, r.m_Score);

    // Leaving the group starts every group's time again.
    for (int k = 0; k < 20; ++k)
        r.TickRhythm(kTick);
    r.m_Level = 5;
    r.TickRhythm(kTick);
    EXPECT_FLOAT_EQ(0.0f, r.m_GroupTime[0]);
    // 20 ticks had been gathered before the one at level 5. Had they been kept, the sixth tick of
    // this loop would already pay.
    r.m_Level = 4;
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(0u, r.TickRhythm(kTick)) << "group 0's time began again on its return";
    // 25 ticks have been gathered by now, so without the reset the first tick back at level 4
    // would earn the bonus.
    r.m_Level = 0;
    r.TickRhythm(kTick);
    r.m_Level = 4;
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(0u, r.TickRhythm(kTick)) << "level 0 belongs to no group, so it resets too";
    EXPECT_EQ(200, r.m_Score);

    r.m_Level = 9;
    for (int k = 0; k < 5; ++k)
        r.TickRhythm(kTick);
    // Five ticks make 99,995 us, just short of group 1's 0.1 s, and the sixth pays 200. The ticks
    // at level 9 do not count towards it, as they belong to another group.
    r.m_Level = 8;
    for (int k = 0; k < 5; ++k)
        r.TickRhythm(kTick);
    EXPECT_EQ(CUE_BONUS, r.TickRhythm(kTick)) << "levels 5 to 8 are group 1 (0.1 s)";
    EXPECT_EQ(1, r.m_BonusIndex);
    EXPECT_EQ(400, r.m_Score);
}

TEST(ContestRulesTest, StandingRuleWarnsThenDisqualifiesWithNothingScored)
{
    CContestRules r;
    r.m_bActive = 1;
    r.m_Score = 20595;
    // The argument is the time stood still so far. Both limits are inclusive: one unit less does
    // nothing, the exact value acts.
    EXPECT_EQ(0u, r.ApplyStandingRule(RUN_WARNING_TIME - 1));
    EXPECT_EQ(CUE_WARNING, r.ApplyStandingRule(RUN_WARNING_TIME));
    EXPECT_EQ(0u, r.ApplyStandingRule(RUN_DEFAULT_TIME - 1)) << "the warning comes once";
    EXPECT_EQ(20595, r.m_Score);
    EXPECT_EQ(CUE_DEFAULTED, r.ApplyStandingRule(RUN_DEFAULT_TIME));
    EXPECT_EQ(CONTEST_DISQUALIFIED, r.m_State);
    EXPECT_EQ(0, r.m_bActive);
    EXPECT_EQ(0, r.m_Score) << "the points earned before standing still are gone";
    EXPECT_EQ(0, r.GetRatingClass(static_cast<unsigned int>(r.m_Score))) << "the lowest rating";
}

TEST(ContestRulesTest, EventBonusIsScoredAndShownWithItsText)
{
    CContestRules r;
    r.m_Score = 40;
    EXPECT_EQ(0u, r.AwardBonus(0, "game_bonus_width")) << "nothing earned, nothing shown";
    // -1 means that no bonus is on show; a bonus of 0 points has to leave it like that.
    EXPECT_EQ(-1, r.m_BonusIndex);
    EXPECT_EQ(CUE_BONUS, r.AwardBonus(250, "game_bonus_width"));
    EXPECT_EQ(290, r.m_Score);
    EXPECT_EQ(BONUS_EVENT, r.m_BonusIndex);
    EXPECT_EQ(250, r.m_EventBonus);
    EXPECT_STREQ("game_bonus_width", r.m_pszEventBonusKey);
    EXPECT_FLOAT_EQ(1.0f, r.m_BonusShowTime);

    CConfig config;
    EXPECT_FLOAT_EQ(7.5f, CContestRules::StaticReadSetting(&config, "g_XX_New", 7.5f))
        << "a file that lacks the setting gets its default";
    // The default depends on the setting being absent and not on its value, so a written 0 stays
    // 0.
    config.SetVarString("g_XX_New", "0", 0);
    EXPECT_FLOAT_EQ(0.0f, CContestRules::StaticReadSetting(&config, "g_XX_New", 7.5f));
}

TEST(ContestRulesTest, ClocksAndEndStamp)
{
    CContestRules r;
    r.m_RaceTime = 0;
    r.m_WaitTime = 0;
    r.AdvanceClocks(kTick, 5000);
    EXPECT_EQ(0, r.m_RaceTime) << "the race clock needs the rhythm section live";
    EXPECT_EQ(kTick, r.m_WaitTime) << "the waiting clock runs while waiting";
    r.m_bActive = 1;
    r.m_State = CONTEST_EVENT_STATES;
    r.AdvanceClocks(kTick, 6000);
    EXPECT_EQ(kTick, r.m_RaceTime);
    EXPECT_EQ(kTick, r.m_WaitTime) << "and only then";
    EXPECT_EQ(-1, r.m_EndStamp);
    // m_bActive is still 1, so it is the end state that stops the race clock here.
    r.m_State = CONTEST_FINISHED;
    r.AdvanceClocks(kTick, 7000);
    r.AdvanceClocks(kTick, 8000);
    EXPECT_EQ(kTick, r.m_RaceTime) << "the race clock stops at the end";
    // The second tick at 8000 must not move the stamp, or the exit delay measured from it would
    // never run out.
    EXPECT_EQ(7000, r.m_EndStamp) << "the first tick over stamps the end";
}

// One release event, the contest's state and time when it comes, and whether it ends the stay.
struct LeaveCase
{
    int nState;
    int bKeyUp, bMouseUp;
    unsigned int nKey;
    int64_t nNow;
    int bLeaves;
    const char* pszWhy;
};

TEST(ContestRulesTest, LeavingRules)
{
    // Ended at 1,000,000 us with an exit delay of 2 s.
    const LeaveCase aCases[] = {
        {CONTEST_WAITING, 1, 0, 1, 0, 1, "Escape released while waiting"},
        {CONTEST_EVENT_STATES + 2, 1, 0, 1, 0, 1, "Escape released while running"},
        {CONTEST_EVENT_STATES, 0, 0, 1, 0, 0, "no release"},
        {CONTEST_EVENT_STATES, 1, 0, 57, 0, 0, "another key"},
        {CONTEST_EVENT_STATES, 0, 1, 0, 0, 0, "a button before the end"},
        {CONTEST_FINISHED, 1, 0, 57, 3000000, 0, "exactly the delay is not past it"},
        {CONTEST_FINISHED, 1, 0, 57, 3000001, 1, "any key past the delay"},
        {CONTEST_DISQUALIFIED, 0, 1, 0, 3000001, 1, "a button past the delay"},
        {CONTEST_FINISHED, 1, 0, 1, 2000000, 0, "even Escape waits for the delay"},
        {CONTEST_FINISHED, 0, 0, 0, 9000000, 0, "no release at all"},
    };
    for (const LeaveCase& c : aCases)
    {
        CContestRules r;
        // In seconds, while the stamp and the time of the event are microseconds: the delay is
        // over at 1,000,000 + 2,000,000, and only a later time counts.
        r.m_ExitDelay = 2.0f;
        r.m_State = c.nState;
        r.m_EndStamp = 1000000;
        EXPECT_EQ(c.bLeaves, r.IsLeaveEvent(c.bKeyUp, c.bMouseUp, c.nKey, c.nNow)) << c.pszWhy;
    }
    // This object never had AdvanceClocks called, so its end stamp is still -1 although its state
    // says finished.
    CContestRules r;
    r.m_State = CONTEST_FINISHED;
    EXPECT_EQ(0, r.IsLeaveEvent(1, 1, 1, 99000000)) << "nothing counts before the end stamp";
}

TEST(ContestRulesTest, CommandsAndCompletion)
{
    CContestRules r;
    // Any clock value from 0 on lets taps count; 70 is easy to recognise again in m_LastTap.
    r.m_RaceTime = 70;
    EXPECT_EQ(1, r.Execute("+rhythm", nullptr, nullptr));
    EXPECT_EQ(1, r.Execute("+RHYTHM and more words", nullptr, nullptr))
        << "any case, arguments ignored";
    EXPECT_EQ(2u, r.m_Taps);
    EXPECT_EQ(70, r.m_LastTap);
    EXPECT_EQ(1, r.Execute("+Action", nullptr, nullptr));
    // A command needs its plus sign and must match as a whole word: a longer word that begins with
    // the name is refused as well.
    EXPECT_EQ(0, r.Execute("rhythm", nullptr, nullptr));
    EXPECT_EQ(0, r.Execute("+rhythmic", nullptr, nullptr));
    EXPECT_EQ(0, r.Execute("", nullptr, nullptr));
    EXPECT_EQ(2u, r.m_Taps);

    struct
    {
        const char* pszTyped;
        std::vector<std::string> asNames;
    } aCompletions[] = {
        {"", {"+action", "+rhythm"}},
        {"+", {"+action", "+rhythm"}},
        {"+R", {"+rhythm"}},
        {"+act", {"+action"}},
        {"xy", {}},
        // A one-letter line holds no word: everything completes.
        {"x", {"+action", "+rhythm"}},
    };
    for (auto& c : aCompletions)
    {
        // Passing a list turns Execute from running a command into collecting the names that could
        // complete the line.
        CTList<const char*> lNames;
        EXPECT_EQ(0, r.Execute(c.pszTyped, nullptr, &lNames)) << "completion runs nothing";
        std::vector<std::string> asGot;
        for (CTList<const char*>::Iterator it = lNames.Begin(); !it.IsEnd(); ++it)
            asGot.push_back(*it);
        // Comparing the vectors checks the order of the names as well.
        EXPECT_EQ(c.asNames, asGot) << "completions of '" << c.pszTyped << "'";
    }
    EXPECT_EQ(2u, r.m_Taps);
}

TEST(ContestRulesTest, RatingClassesAndKeys)
{
    CContestRules r;
    r.m_ScoreFair = 1000;
    r.m_ScoreGood = 2000;
    const struct
    {
        unsigned int nScore;
        int nClass;
    } aCases[] = {{0, 0}, {1000, 0}, {1001, 1}, {2000, 1}, {2001, 2}, {0x80000000u, 2}};
    // A score must exceed a limit to reach the next class, so 1000 is still class 0. The last row
    // would be negative as a signed int and fall to class 0; it holds the comparison to unsigned.
    for (auto& c : aCases)
        EXPECT_EQ(c.nClass, r.GetRatingClass(c.nScore)) << "score " << c.nScore;

    char sz[64];
    // The arguments are the rating class, whether a child plays, and the number of the text, which
    // is padded to two digits.
    CContestRules::StaticRatingKey(2, 0, 3, sz, sizeof(sz));
    EXPECT_STREQ("game_rating_good03", sz);
    CContestRules::StaticRatingKey(0, 1, 0, sz, sizeof(sz));
    EXPECT_STREQ("game_rating_kids_bad00", sz);
    CContestRules::StaticRatingKey(1, 1, 12, sz, sizeof(sz));
    EXPECT_STREQ("game_rating_kids_fair12", sz);
    EXPECT_STREQ("g_RatingsGood", CContestRules::StaticRatingCountVar(2));
    EXPECT_STREQ("g_RatingsFair", CContestRules::StaticRatingCountVar(1));
    EXPECT_STREQ("g_RatingsBad", CContestRules::StaticRatingCountVar(0));
}

TEST(ContestRulesTest, HeartFollowsTheLevel)
{
    CContestRules r;
    r.m_PulseTarget[0] = 2.0f;
    r.m_PulseTarget[4] = 6.0f;
    r.m_PulseAcc = 4.0f;
    r.m_PulseDec = 1.0f;
    r.UpdateHeart(0.5f);
    EXPECT_FLOAT_EQ(0.0f, r.m_Pulse) << "the heart waits for the rhythm section";
    r.m_bActive = 1;
    r.UpdateHeart(0.25f);
    EXPECT_FLOAT_EQ(1.0f, r.m_Pulse) << "rising by at most acc x time";
    r.UpdateHeart(1.0f);
    EXPECT_FLOAT_EQ(2.0f, r.m_Pulse) << "without passing the target";
    // The phase grows by the new pulse times the elapsed time: 1 x 0.25 from the step before, then
    // 2 x 1, less one wrap of 2.
    EXPECT_FLOAT_EQ(0.25f + 2.0f - 2.0f, r.m_HeartPhase) << "phase wraps below 2";
    r.m_Level = 4;
    r.UpdateHeart(0.5f);
    EXPECT_FLOAT_EQ(4.0f, r.m_Pulse);
    r.m_Level = 0;
    r.UpdateHeart(0.5f);
    // The target is 2 again, but half a second at a rate of 1 takes only 0.5 off the 4.
    EXPECT_FLOAT_EQ(3.5f, r.m_Pulse) << "falling by at most dec x time";
    // The last step adds 3.5 x 0.5 = 1.75 to 0.25, which is exactly 2, so the wrap has to take in
    // the limit itself.
    EXPECT_LT(r.m_HeartPhase, 2.0f);
    EXPECT_GE(r.m_HeartPhase, 0.0f);
}

TEST(ContestRulesTest, ChanceRule)
{
    // A fixed seed makes the picks repeat from run to run on the same C library. The wide bounds
    // around the expected 200 of 400 allow for another library's sequence.
    srand(1);
    int nNever = 0, nAlways = 0, nHalf = 0;
    for (int i = 0; i < 400; ++i)
    {
        nNever += CContestRules::StaticChance(0.0f) + CContestRules::StaticChance(-3.0f);
        // Two calls that each add 1 make 800 in 400 rounds.
        nAlways += CContestRules::StaticChance(5000.0f) + CContestRules::StaticChance(9000.0f);
        nHalf += CContestRules::StaticChance(2500.0f);
    }
    EXPECT_EQ(0, nNever) << "a probability of 0 or less never fires";
    EXPECT_EQ(800, nAlways) << "5000 and above fire every time";
    EXPECT_GT(nHalf, 100) << "2500 fires about every second time";
    EXPECT_LT(nHalf, 300);
}

TEST(ContestRulesTest, TuningFromPrefixedVariables)
{
    CConfig config;
    // The level numbers in these names start at 01 and land one index lower, so FMin12 fills
    // m_FMin[11]. The names with SIA and Pulse count from 0 and keep their number as the index.
    config.SetVarString("g_SP_FMin01", "1.5", 0);
    config.SetVarString("g_SP_FMin12", "14", 0);
    config.SetVarString("g_SP_SMin03", "4.9", 0);
    config.SetVarString("g_SP_SMax12", "7", 0);
    config.SetVarString("g_SP_FPen02", "0.25", 0);
    config.SetVarString("g_SP_TDwn05", "0.75", 0);
    config.SetVarString("g_SP_Score06", "60", 0);
    config.SetVarString("g_SP_ScoreDiffFac", "5", 0);
    config.SetVarString("g_SP_ScoreFair", "1000", 0);
    config.SetVarString("g_SP_ScoreGood", "3000", 0);
    config.SetVarString("g_SP_Score_SIA2", "250", 0);
    config.SetVarString("g_SP_Score_SIA2_Time", "2.5", 0);
    config.SetVarString("g_SP_Pulse00", "1.2", 0);
    config.SetVarString("g_SP_Pulse12", "6", 0);
    config.SetVarString("g_SP_PulseAcc", "3", 0);
    config.SetVarString("g_SP_PulseDec", "2", 0);
    config.SetVarString("g_SP_TxtYBonus", "300.7", 0);
    config.SetVarString("g_SP_TxtYSport", "150", 0);
    config.SetVarString("g_SP_Fall", "2", 0);
    // Another event's prefix: this 99 must not end up in m_FMin[0].
    config.SetVarString("g_HR_FMin01", "99", 0);
    config.SetVarString("g_ContestExitDelay", "1.5", 0);

    CContestRules r;
    r.ReadTuning(&config, "SP");
    // The exit delay has no event prefix in its name and is read by a call of its own.
    r.ReadExitDelay(&config);
    EXPECT_FLOAT_EQ(1.5f, r.m_FMin[0]) << "the event's own prefix";
    EXPECT_FLOAT_EQ(14.0f, r.m_FMin[11]);
    EXPECT_FLOAT_EQ(0.0f, r.m_FMin[1]) << "unset reads as 0";
    EXPECT_EQ(4, r.m_SMin[2]) << "integers are truncated";
    EXPECT_EQ(7, r.m_SMax[11]);
    EXPECT_FLOAT_EQ(0.25f, r.m_FPen[1]);
    EXPECT_FLOAT_EQ(0.75f, r.m_TDwn[4]);
    EXPECT_EQ(60, r.m_LevelScore[5]);
    EXPECT_EQ(5, r.m_ScoreDiffFac);
    EXPECT_EQ(1000, r.m_ScoreFair);
    EXPECT_EQ(3000, r.m_ScoreGood);
    EXPECT_EQ(250, r.m_StayBonus[2]);
    EXPECT_FLOAT_EQ(2.5f, r.m_StayTime[2]);
    EXPECT_FLOAT_EQ(1.2f, r.m_PulseTarget[0]);
    EXPECT_FLOAT_EQ(6.0f, r.m_PulseTarget[12]);
    EXPECT_FLOAT_EQ(3.0f, r.m_PulseAcc);
    EXPECT_FLOAT_EQ(2.0f, r.m_PulseDec);
    EXPECT_FLOAT_EQ(300.7f, r.m_TextY[TEXT_BONUS]);
    EXPECT_FLOAT_EQ(150.0f, r.m_TextY[TEXT_SPORT]);
    EXPECT_EQ(2, r.m_Fall);
    EXPECT_FLOAT_EQ(1.5f, r.m_ExitDelay);
}
} // namespace
