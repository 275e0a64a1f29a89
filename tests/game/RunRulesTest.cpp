/*
 * Steps the sprint rules through single ticks and checks state, animation, clocks and cues after
 * counted numbers of them. Some tests play from the first key through the driver's Tick and
 * TickUntil; others set the state by hand and call the rules' own Tick, to reach one case
 * directly. A tick is 19,999 us, just under 20 ms, so a limit in round seconds is reached one tick
 * later than a division by 20 ms suggests. The last test leaves the ticks aside and checks how the
 * tuning is read from the configuration.
 */
#include "game/contests/RunRules.h"
#include "engine/command/Config.h"
#include "tests/game/RulesSetup.h"
#include "tests/game/RunUpDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using gametest::kTick;

// A sprint on the run-up driver's tuning with a finish at 300 units.
class CSprintDriver : public gametest::CRunUpDriver<CRunRules>
{
public:
    // Tests that must not reach the finish, or must already be past it, overwrite this distance
    // before they tick.
    CSprintDriver() { m_r.m_FinishDistance = 300.0f; }
};

TEST(RunRulesTest, FromTheFirstKeyToTheFinish)
{
    CSprintDriver d;
    for (int i = 0; i < 10; ++i)
        d.Tick(0);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "waiting for any key";
    EXPECT_EQ(0, d.m_r.m_StandTime) << "waiting is not standing";

    d.Tick(1);
    EXPECT_EQ(RUN_COUNTDOWN, d.m_c.m_State) << "a key starts the countdown";
    // 150 ticks are 2.99985 s: the shot comes with the 151st.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(0u, d.Tick(0) & CUE_STARTER) << "no shot at countdown tick " << i + 1;
    EXPECT_EQ(RUN_COUNTDOWN, d.m_c.m_State);
    EXPECT_EQ(0, d.m_c.m_RaceTime) << "the race clock stands during the countdown";
    EXPECT_EQ(CUE_STARTER, d.Tick(0) & CUE_STARTER);
    EXPECT_EQ(RUN_AT_START, d.m_c.m_State);
    EXPECT_EQ(1, d.m_c.m_bActive) << "the shot starts the race clock";
    // The tick of the shot counts too: 151 x 19,999 us = 3,019,849 us.
    EXPECT_EQ(151 * kTick, d.m_r.m_StandTime) << "the countdown counts as standing";

    // Taps every fifth tick: 10 per second.
    d.m_nTicks = 0;
    EXPECT_GT(d.TickUntil(RUN_RUNNING, 50, 5), 0)
        << "the second tap raises the level and starts the run";
    EXPECT_EQ(RUN_START_S, d.m_r.m_nAnim);
    EXPECT_EQ(0, d.m_r.m_bMoving) << "the pig moves once the first start animation has ended";
    // Kept from the moment the run starts, to show after the finish that running added no standing
    // time.
    int64_t nStand = d.m_r.m_StandTime;

    int bSawM = 0, bSawCycle = 0, nSteps = 0;
    float fLast = d.m_r.m_Position;
    // The bound of 2000 ticks, about 40 s, ends the loop even if the finish is not reached; the
    // ASSERT after it then reports the state.
    for (int i = 0; i < 2000 && d.m_c.m_State == RUN_RUNNING; ++i)
    {
        unsigned int nCues = d.Tick(d.m_nTicks % 5 == 0);
        bSawM |= d.m_r.m_nAnim == RUN_START_M;
        bSawCycle |= d.m_r.m_nAnim == RUN_CYCLE;
        // The two feet have separate cue bits and are counted apart, so a tick that carried both
        // would add 2.
        nSteps += (nCues & CUE_FOOTSTEP_1 ? 1 : 0) + (nCues & CUE_FOOTSTEP_2 ? 1 : 0);
        EXPECT_GE(d.m_r.m_Position, fLast) << "the pig never runs backwards";
        fLast = d.m_r.m_Position;
    }
    ASSERT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "the pig reaches the finish";
    EXPECT_TRUE(bSawM) << "the second start animation ran";
    EXPECT_TRUE(bSawCycle) << "the run cycle ran";
    EXPECT_GT(nSteps, 2) << "footsteps at the cycle's marks";
    EXPECT_EQ(RUN_STOP, d.m_r.m_nAnim) << "the stop animation follows the finish";
    EXPECT_EQ(0, d.m_c.m_bActive) << "the rhythm section ends at the finish";
    EXPECT_EQ(nStand, d.m_r.m_StandTime) << "no standing while the level is above 0";

    // The finish stops the clock; the stop animation plays out and the end
    // animation follows, chosen by the score.
    int64_t nRace = d.m_c.m_RaceTime;
    for (int i = 0; i < 40 && d.m_r.m_nEndAnim == RUN_NONE; ++i)
        d.Tick(0);
    EXPECT_EQ(nRace, d.m_c.m_RaceTime) << "the race clock stops at the finish";
    // The stop animation has 6 frames here, and its position is held at 6 - 0.5 = 5.5.
    EXPECT_FLOAT_EQ(5.5f, d.m_r.m_AnimPos)
        << "the stop animation holds half a frame before its end";
    EXPECT_EQ(0, d.m_r.m_bMoving);
    // 50 is the lowest score with a happy end; 49 is used further down for the unhappy one.
    // Without this check a low score would look like a wrong choice of animation.
    ASSERT_GE(d.m_c.m_Score, 50);
    EXPECT_EQ(RUN_END_HAPPY, d.m_r.m_nEndAnim) << "a score of at least g_SP_ScoreHappy is happy";

    unsigned int nCues = 0;
    // Stops as soon as the end animation gives way to its blink sprite, and gathers the cues on
    // the way because a cue shows in the result of a single tick.
    for (int i = 0; i < 40 && d.m_r.m_nEndAnim == RUN_END_HAPPY; ++i)
        nCues |= d.Tick(0);
    EXPECT_EQ(CUE_BLINK, nCues & CUE_BLINK) << "the end animation blinks once";
    EXPECT_EQ(RUN_END_HAPPY_BLINK, d.m_r.m_nEndAnim) << "then its blink sprite waits";
    EXPECT_EQ(0, d.m_r.m_bBlinking);
    for (int i = 0; i < 100; ++i)
        d.Tick(0);
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_EndAnimPos) << "no blink with a probability of 0";
}

TEST(RunRulesTest, StandingWarnsThenDisqualifies)
{
    CSprintDriver d;
    d.Tick(1);
    int nWarnings = 0, nTick = 0, nWarnTick = -1, nDefaultTick = -1;
    // The key's own tick is not counted in nTick. Standing time includes the countdown, so the 10
    // s and 15 s run from the key and not from the shot: 501 ticks are 10,019,499 us and 751 are
    // 15,019,249 us.
    while (d.m_c.m_State != CONTEST_DISQUALIFIED && nTick < 1000)
    {
        unsigned int nCues = d.Tick(0);
        ++nTick;
        if (nCues & CUE_WARNING)
        {
            ++nWarnings;
            nWarnTick = nTick;
        }
        if (nCues & CUE_DEFAULTED)
            nDefaultTick = nTick;
    }
    // 500 ticks are 9,999,500 us of standing, 750 are 14,999,250.
    EXPECT_EQ(501, nWarnTick) << "the warning at 10 s of standing";
    EXPECT_EQ(1, nWarnings) << "the warning plays once";
    EXPECT_EQ(751, nDefaultTick) << "disqualified at 15 s";
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State);
    EXPECT_EQ(0, d.m_c.m_bActive);
    int64_t nRace = d.m_c.m_RaceTime;
    // Taps on every other tick, to show that keys too have no effect after the disqualification.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0u, d.Tick(i % 2));
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State) << "nothing happens once disqualified";
    EXPECT_EQ(nRace, d.m_c.m_RaceTime);
}

TEST(RunRulesTest, LevelFallingToZeroStopsAndRestartsFromTheStart)
{
    CSprintDriver d;
    // Far out of reach, so that the run can end only by the level falling.
    d.m_r.m_FinishDistance = 100000.0f;
    d.Tick(1);
    // No taps during the countdown, which needs 151 of the 200 ticks allowed.
    d.TickUntil(RUN_AT_START, 200, 0);
    ASSERT_GT(d.TickUntil(RUN_RUNNING, 50, 5), 0);
    // Keeps tapping until the start animations are over and the run cycle plays, the animation
    // from which the stop has to follow.
    for (int i = 0; i < 60; ++i)
        d.Tick(d.m_nTicks % 5 == 0);
    ASSERT_EQ(RUN_CYCLE, d.m_r.m_nAnim);
    int64_t nStand = d.m_r.m_StandTime;

    // No more taps: the rate decays, the level drops to 0, the current cycle
    // ends, the stop animation plays and the pig waits at the start again.
    int bSawStop = 0;
    for (int i = 0; i < 2000 && d.m_c.m_State == RUN_RUNNING; ++i)
    {
        d.Tick(0);
        bSawStop |= d.m_r.m_nAnim == RUN_STOP;
    }
    EXPECT_TRUE(bSawStop) << "the stop animation played";
    EXPECT_EQ(RUN_AT_START, d.m_c.m_State);
    EXPECT_EQ(RUN_START_S, d.m_r.m_nAnim);
    EXPECT_EQ(0, d.m_r.m_bMoving);
    // Standing time grows from the fall of the level to 0, even while the pig is still playing out
    // its cycle and stop.
    EXPECT_GT(d.m_r.m_StandTime, nStand) << "standing counted while the level was 0";
    float fPos = d.m_r.m_Position;
    int64_t nStandAgain = d.m_r.m_StandTime;

    ASSERT_GT(d.TickUntil(RUN_RUNNING, 50, 5), 0) << "taps start the run again";
    EXPECT_EQ(RUN_START_S, d.m_r.m_nAnim) << "from the first start animation";
    // At least as much and not equal, since standing goes on until the new taps raise the level.
    EXPECT_GE(d.m_r.m_StandTime, nStandAgain) << "the standing time is never reset";
    for (int i = 0; i < 60; ++i)
        d.Tick(d.m_nTicks % 5 == 0);
    EXPECT_GT(d.m_r.m_Position, fPos) << "and the pig runs on from where it stopped";
}

TEST(RunRulesTest, FinishOnlyAtTheEndOfACycle)
{
    CSprintDriver d;
    d.m_r.m_FinishDistance = 1.0f;
    // Sets up a run in mid-course by hand: the position of 5 is already past the finish at 1, so
    // only the end of the cycle is still awaited.
    d.m_c.m_State = RUN_RUNNING;
    d.m_c.m_bActive = 1;
    d.m_c.m_Level = 3;
    d.m_r.SetAnim(RUN_CYCLE);
    d.m_r.m_bMoving = 1;
    d.m_r.m_Position = 5.0f;
    // Level 3: 25 frames per second, 0.499975 frames per tick: the 16 frames
    // of the cycle end with the 33rd tick.
    for (int i = 0; i < 32; ++i)
    {
        // With the rules ticked directly, the test has to move the clocks itself. 32 ticks give
        // 15.9992 frames, just short of 16, and the 33rd gives 16.499.
        d.m_r.Tick(kTick, 0, d.m_c);
        d.m_c.AdvanceClocks(kTick, 0);
        ASSERT_EQ(RUN_RUNNING, d.m_c.m_State) << "still running mid-cycle at tick " << i + 1;
    }
    EXPECT_EQ(32 * kTick, d.m_c.m_RaceTime) << "the clock runs on past the line";
    d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "finished as the cycle ends";
    EXPECT_EQ(RUN_STOP, d.m_r.m_nAnim);
}

TEST(RunRulesTest, IdleInterruptsTheWaitAndReturns)
{
    CSprintDriver d;
    d.m_r.m_IdlePsb = 5000.0f; // every tick
    d.m_r.m_IdleMin = 2;
    d.m_r.m_IdleMax = 2;
    d.m_c.m_State = RUN_AT_START;
    d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_SPRINT_IDLE, d.m_c.m_State) << "the idle starts from the wait";
    EXPECT_EQ(RUN_AT_START, d.m_r.m_SavedState);
    EXPECT_EQ(RUN_IDLE_START, d.m_r.m_nAnim);
    EXPECT_EQ(2, d.m_r.m_IdleRepeats);

    // Start 3 frames, the cycle twice 5 frames, stop 3 frames.
    int nCycles = 0, nPrev = d.m_r.m_nAnim, nTicks = 0;
    while (d.m_c.m_State == RUN_SPRINT_IDLE && nTicks < 200)
    {
        // The chance is taken away after the first idle has begun, so the count covers that one
        // idle.
        d.m_r.m_IdlePsb = 0.0f;
        float fOld = d.m_r.m_AnimPos;
        d.m_r.Tick(kTick, 0, d.m_c);
        // Three frames take 7 ticks, as six give only 2.99985. The first cycle takes 11 ticks and
        // its repeat 10, because the overrun is kept within a repeated animation.
        ++nTicks;
        // A cycle begins either when the animation changes to it or when its position falls back;
        // here each happens once, which gives 2.
        if (d.m_r.m_nAnim == RUN_IDLE_CYCLE && (nPrev != RUN_IDLE_CYCLE || d.m_r.m_AnimPos < fOld))
            ++nCycles;
        nPrev = d.m_r.m_nAnim;
    }
    EXPECT_EQ(2, nCycles) << "the cycle plays the drawn number of times";
    EXPECT_EQ(2, d.m_r.m_IdleCount);
    EXPECT_EQ(RUN_AT_START, d.m_c.m_State) << "back to the remembered state";
    EXPECT_EQ(RUN_START_S, d.m_r.m_nAnim) << "and to the standing animation";
    // 0.499975 frames a tick, and what a tick runs past an animation's end
    // is dropped when the next one starts: 7 + 11 + 10 + 7 ticks.
    EXPECT_EQ(35, nTicks) << "the length of the idle";

    // Running is no waiting phase: no idle starts there.
    d.m_r.m_IdlePsb = 5000.0f;
    d.m_c.m_Level = 2;
    d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_RUNNING, d.m_c.m_State) << "a raised level runs rather than idles";
    // The first tick began in the waiting state. This one begins in the run with the idle chance
    // still certain, and must not start an idle.
    d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_RUNNING, d.m_c.m_State);
}

TEST(RunRulesTest, UnhappyEndBelowTheHappyScore)
{
    CSprintDriver d;
    d.m_c.m_State = CONTEST_FINISHED;
    // One point below the happy score of 50.
    d.m_c.m_Score = 49;
    d.m_r.SetAnim(RUN_STOP);
    for (int i = 0; i < 20; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_END_UNHAPPY, d.m_r.m_nEndAnim);
    // Raised after the end animation has been chosen, so the blinks are tested apart from the
    // choice between happy and unhappy.
    d.m_r.m_EndBlinkPsb = 5000.0f;
    for (int i = 0; i < 30; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_END_UNHAPPY_BLINK, d.m_r.m_nEndAnim);
    EXPECT_EQ(1, d.m_r.m_bBlinking) << "a blink starts whenever the chance fires";
}

TEST(RunRulesTest, ZeroFrameAnimationsStillEnd)
{
    CSprintDriver d;
    d.m_r.m_FinishDistance = 100000.0f;
    // With no frames at all, an animation has to count as one frame long for the rules to find its
    // end and go on to the next.
    for (int& nFrames : d.m_r.m_anFrames)
        nFrames = 0;
    d.m_c.m_State = RUN_RUNNING;
    d.m_c.m_Level = 2;
    d.m_r.SetAnim(RUN_START_S);
    for (int i = 0; i < 200; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(RUN_CYCLE, d.m_r.m_nAnim) << "an animation without frames counts as one frame";
}

TEST(RunRulesTest, TuningFromTheEventsPrefix)
{
    CConfig config;
    // The level stands in the name as two digits: g_HR_Fps00 fills m_Fps[0] and g_HR_Fps12 fills
    // m_Fps[12].
    config.SetVarString("g_HR_Fps00", "8", 0);
    config.SetVarString("g_HR_Fps12", "40", 0);
    config.SetVarString("g_HR_DistanceAdd", "0.25", 0);
    config.SetVarString("g_HR_DistanceFac", "0.5", 0);
    config.SetVarString("g_HR_FinishDistance", "1200", 0);
    config.SetVarString("g_SP_IdlePsb", "3", 0);
    config.SetVarString("g_SP_IdleMin", "1", 0);
    config.SetVarString("g_SP_IdleMax", "4", 0);
    config.SetVarString("g_SP_ScoreHappy", "2500", 0);
    config.SetVarString("g_SP_EndBlinkPsb", "20", 0);
    // A value under the event's own prefix that must be ignored: m_IdlePsb has to come out as 3,
    // from g_SP_IdlePsb, and not as 99.
    config.SetVarString("g_HR_IdlePsb", "99", 0);
    CRunRules r;
    // "HR" selects the names for speeds and distances, while the idles, the happy score and the
    // end blink are read under g_SP_.
    r.ReadTuning(&config, "HR");
    EXPECT_FLOAT_EQ(8.0f, r.m_Fps[0]);
    EXPECT_FLOAT_EQ(40.0f, r.m_Fps[12]);
    EXPECT_FLOAT_EQ(0.25f, r.m_DistanceAdd);
    EXPECT_FLOAT_EQ(0.5f, r.m_DistanceFac);
    EXPECT_FLOAT_EQ(1200.0f, r.m_FinishDistance);
    EXPECT_FLOAT_EQ(3.0f, r.m_IdlePsb) << "idles always use the sprint's values";
    EXPECT_EQ(1, r.m_IdleMin);
    EXPECT_EQ(4, r.m_IdleMax);
    EXPECT_EQ(2500u, r.m_ScoreHappy);
    EXPECT_FLOAT_EQ(20.0f, r.m_EndBlinkPsb);
}
} // namespace
