/*
 * Tests the weightlifting contest, first as bare rules stepped in 20 ms ticks, then inside the
 * running game. The rules tests share one driver with short made-up animations and steer a lift by
 * the number of ticks between taps: the rate sets the level, and the level decides the next state
 * where a cycle ends. A lift goes from the prologue through red, yellow and green and ends in a
 * drop or a disqualification. Runs towards a state carry a tick limit, so a lift that sticks fails
 * the test instead of hanging it.
 */
#include "game/contests/Weightlifting.h"
#include "engine/command/Config.h"
#include "engine/sound/SoundDevice.h"
#include "game/contests/WeightliftingRules.h"
#include "game/shell/SportTable.h"
#include "tests/game/RulesSetup.h"
#include "tests/game/ScenePlay.h"
#include "tests/support/RulesDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// In microseconds, the unit of m_StandTime and m_RaceTime. Fifty ticks make a second, so limits
// given in ticks read as time: 500 ticks are ten seconds.
const int64_t kTick = 20000;

// A lift with a 10-frame prologue and transitions at 25 frames per second
// of their own, 12-frame phases at 10 + 2 x level frames per second. A rate
// of one tap per second reaches each level at once; a level is lost after
// 0.2 s below its rate.
class CLiftDriver : public gametest::CTRulesDriver<CWeightliftingRules>
{
public:
    CLiftDriver()
    {
        gametest::SetOneTapALevel(m_c, 0.2f);
        const int anFrames[WEIGHT_ANIM_COUNT] = {10, 12, 12, 12, 12, 10, 10};
        gametest::SetAnimations(m_r, anFrames, 2.0f);
        // The last whistle only where a test asks for it.
        m_r.m_LiftTime = 1000.0f;
        for (int i = 0; i < 3; ++i)
            m_c.OnFrameDrawn();
        // The callback holds this driver's address, so a copied or moved driver would still record
        // into the old one. m_nLoopPhase is read while the cue is being reported, before a later
        // phase can replace it.
        m_fnCues = [this](unsigned int nCues)
        {
            if (nCues & CUE_WEIGHT_LOOP)
                m_anLoops.push_back(m_r.m_nLoopPhase);
        };
    }

    // One entry for each loop cue, in order. A phase that cued its loop again would add a second
    // entry and fail the comparisons.
    std::vector<int> m_anLoops;
};

// These are ticks between taps, not levels. At 50 ticks a second, 5 gives 10 taps a second, 8
// gives 6.25 (level 6) and 16 gives 3.125 (level 3).
const int kLevel10 = 5;
const int kLevel6 = 8;
const int kLevel3 = 16;

TEST(WeightliftingTest, NoTapCountsBeforeTheProloguesEnd)
{
    CLiftDriver d;
    d.Tick(1);
    ASSERT_EQ(WEIGHT_PROLOG_STATE, d.m_c.m_State);
    // Ten frames at 25 a second last 0.4 s, or 20 ticks, so 30 is enough for the prologue. The
    // tick that leaves it is not checked, as the lift has begun by then.
    for (int i = 0; i < 30 && d.m_c.m_State == WEIGHT_PROLOG_STATE; ++i)
    {
        d.Tick(1);
        if (d.m_c.m_State != WEIGHT_PROLOG_STATE)
            break;
        EXPECT_EQ(0u, d.m_c.m_Level) << "no level during the prologue";
        EXPECT_EQ(0, d.m_c.m_Score);
        EXPECT_EQ(0, d.m_c.m_RaceTime) << "the clock waits for the lift";
    }
    EXPECT_EQ(WEIGHT_RED_STATE, d.m_c.m_State);
    EXPECT_EQ(1, d.m_c.m_bActive);
    EXPECT_EQ(std::vector<int>{WEIGHT_RED}, d.m_anLoops) << "the red phase's sound loops";
}

TEST(WeightliftingTest, PhasesClimbAtTheEndsOfCyclesAndNeverReturn)
{
    CLiftDriver d;
    d.Tick(1);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_RED_STATE, 100, 0));
    // A level above 4 in the middle of a red cycle waits for its end.
    ASSERT_NE(-1, d.TickUntil(WEIGHT_TRANS1_STATE, 500, kLevel6));
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_AnimPos);
    EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_TRANS1);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_YELLOW_STATE, 100, kLevel6));
    // Ten seconds are many chances to leave: at level 6 a cycle of 12 frames runs at 10 + 2 x 6 =
    // 22 a second, about 0.55 s.
    d.TickFor(500, kLevel6);
    EXPECT_EQ(WEIGHT_YELLOW_STATE, d.m_c.m_State) << "level 6 holds the yellow phase";
    // Lower levels keep it too: there is no way back to red.
    d.TickFor(500, kLevel3);
    EXPECT_EQ(WEIGHT_YELLOW_STATE, d.m_c.m_State) << "level " << d.m_c.m_Level;
    ASSERT_NE(-1, d.TickUntil(WEIGHT_TRANS2_STATE, 1000, kLevel10));
    EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_TRANS2);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_GREEN_STATE, 100, kLevel10));
    d.TickFor(500, kLevel10);
    EXPECT_EQ(WEIGHT_GREEN_STATE, d.m_c.m_State) << "level 10 holds the weight up";
    // Taken before the tapping slows, so the comparison after the finish needs the later taps to
    // have scored too.
    int nScore = d.m_c.m_Score;

    // Level 6 would be yellow, but in green anything below 9 drops.
    ASSERT_NE(-1, d.TickUntil(WEIGHT_DROP_STATE, 1000, kLevel6));
    // The level sinks in steps of 0.2 s, not at once, so the cycle's end may find it at 8, 7 or 6.
    // All of these drop the weight.
    EXPECT_GE(d.m_c.m_Level, 6u);
    EXPECT_LT(d.m_c.m_Level, 9u);
    EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_DROP);
    EXPECT_FALSE(d.m_nAllCues & CUE_WEIGHT_CROWD) << "the crowd waits for the weight";
    ASSERT_NE(-1, d.TickUntil(CONTEST_FINISHED, 100, kLevel6));
    EXPECT_EQ(0, d.m_c.m_bActive);
    EXPECT_FLOAT_EQ(11.5f, d.m_r.m_AnimPos) << "the drop holds on its last frame";
    EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_DOWN);
    EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_CROWD);
    EXPECT_GT(d.m_c.m_Score, nScore) << "the taps of the whole lift score";
    EXPECT_EQ((std::vector<int>{WEIGHT_RED, WEIGHT_YELLOW, WEIGHT_GREEN}), d.m_anLoops)
        << "each phase loops its own sound once";
}

TEST(WeightliftingTest, StandingInTheRedPhaseWarnsThenDisqualifies)
{
    CLiftDriver d;
    d.Tick(1);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_RED_STATE, 100, 0));
    int nWarned = -1;
    int nTicks = 0;
    while (d.m_c.m_State == WEIGHT_RED_STATE && nTicks < 1000)
    {
        ++nTicks;
        // Tick returns the cues of that tick alone. The test for a negative nWarned keeps the
        // first warning's time if the cue comes again.
        if ((d.Tick(0) & CUE_WARNING) && nWarned < 0)
            nWarned = static_cast<int>(d.m_r.m_StandTime / kTick);
    }
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State);
    EXPECT_EQ(500, nWarned) << "the warning at ten seconds of standing";
    EXPECT_EQ(750, d.m_r.m_StandTime / kTick) << "disqualified at fifteen";
    EXPECT_TRUE(d.m_nAllCues & CUE_DEFAULTED);
    EXPECT_EQ(0, d.m_c.m_bActive);
}

TEST(WeightliftingTest, StandingInTheYellowPhaseDisqualifiesWithNothingScored)
{
    CLiftDriver d;
    d.Tick(1);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_YELLOW_STATE, 1000, kLevel6));
    // Without points on the board here, the zero at the end would not show that the
    // disqualification took them away.
    ASSERT_GT(d.m_c.m_Score, 0);
    // The level must first fall from 6 to 0, about 6 x 0.2 = 1.2 s, before the fifteen seconds
    // count. That makes some 810 ticks, within the limit of 1000.
    ASSERT_NE(-1, d.TickUntil(CONTEST_DISQUALIFIED, 1000, 0)) << "a pig that stops half-way is out";
    EXPECT_EQ(750, d.m_r.m_StandTime / kTick) << "after fifteen seconds at level 0";
    EXPECT_EQ(0, d.m_c.m_Score);
    EXPECT_EQ(0, d.m_c.m_bActive) << "the race clock stops";
}

TEST(WeightliftingTest, TheLastWhistlePutsTheWeightDownInAnyPhase)
{
    // Tapping that keeps red, yellow or green for good.
    const int anEvery[] = {kLevel3, kLevel6, kLevel10};
    for (int nEvery : anEvery)
    {
        CLiftDriver d;
        d.m_r.m_LiftTime = 20.0f;
        d.Tick(1);
        int nTicks = d.TickUntil(CONTEST_FINISHED, 3000, nEvery);
        ASSERT_NE(-1, nTicks) << "tapping every " << nEvery << " ticks";
        EXPECT_GE(d.m_c.m_RaceTime, 20000000) << "not before the whistle";
        EXPECT_LT(d.m_c.m_RaceTime, 22000000) << "and soon after it: the drop plays";
        // The drop is cued when it starts, ticks before the finish, so this needs the gathered
        // cues and not those of the last tick.
        EXPECT_TRUE(d.m_nAllCues & CUE_WEIGHT_DROP);
        EXPECT_GT(d.m_c.m_Score, 0) << "the lift keeps its points";
    }
    CConfig config;
    CWeightliftingRules r;
    r.ReadTuning(&config);
    EXPECT_FLOAT_EQ(WEIGHT_DEFAULT_LIFT_TIME, r.m_LiftTime) << "a file without the setting";
}

TEST(WeightliftingTest, LowTappingStaysInRed)
{
    CLiftDriver d;
    d.Tick(1);
    ASSERT_NE(-1, d.TickUntil(WEIGHT_RED_STATE, 100, 0));
    // Twenty seconds hold about 26 red cycles at level 3, each 12 / 16 = 0.75 s, and stay far
    // below the driver's lift time of 1000 s.
    d.TickFor(1000, kLevel3);
    EXPECT_EQ(WEIGHT_RED_STATE, d.m_c.m_State) << "level 3 cannot lift the weight";
    EXPECT_EQ(3u, d.m_c.m_Level);
}
} // namespace

namespace
{
// The whole game: the lift tapped at ten taps a second to the green phase,
// then slower until the weight drops. Each phase's sound loops on the
// channel the contest keeps, and the previous phase's loop is stopped.
TEST(WeightliftingTest, LiftInTheGameLoopsEachPhasesSoundOnItsChannel)
{
    gametest::CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    std::vector<int> anPhases;
    int nPrevChannel = -1;
    int nFrame = 0;
    int nGreenFrames = 0;
    int nFinished = 0;
    // The callback runs once a frame and returns 1 to go on or 0 to end the play.
    int nFrames =
        play.Play(SPORT_WEIGHT,
                  [&](gametest::CScenePlayGame& game, CContest& contest) -> int
                  {
                      CWeightlifting& lift = static_cast<CWeightlifting&>(contest);
                      int nState = lift.m_State;
                      int bNewPhase = nState == WEIGHT_RED_STATE || nState == WEIGHT_YELLOW_STATE ||
                                      nState == WEIGHT_GREEN_STATE;
                      // Passes only on the first frame a phase is seen, so the channel checks run
                      // once for each phase.
                      if (bNewPhase && (anPhases.empty() || anPhases.back() != nState))
                      {
                          anPhases.push_back(nState);
                          int nChannel = lift.GetLoopChannel();
                          CSoundDevice* pSound = game.GetSoundDevice();
                          EXPECT_NE(-1, nChannel) << "phase " << nState;
                          EXPECT_TRUE(pSound->IsPlaying(nChannel))
                              << "phase " << nState << " loops";
                          // If the new loop took over the old channel, that channel is rightly
                          // playing, so only a different one must be silent.
                          if (nPrevChannel != -1 && nPrevChannel != nChannel)
                          {
                              EXPECT_FALSE(pSound->IsPlaying(nPrevChannel))
                                  << "the last phase's loop stopped";
                          }
                          nPrevChannel = nChannel;
                      }
                      if (nState == WEIGHT_PROLOG_STATE)
                      {
                          EXPECT_EQ(-1, lift.GetLoopChannel()) << "no phase sound before the lift";
                      }
                      // Returns 1 for nine finished frames and 0 on the tenth, which is why
                      // nFinished ends at 10. Returning here also keeps keys from being pressed
                      // after the lift.
                      if (nState == CONTEST_FINISHED)
                          return ++nFinished < 10 ? 1 : 0;
                      // Ten taps a second up to the green phase and a little while in
                      // it, then three.
                      int nEvery = anPhases.size() < 3 || nGreenFrames++ < 100 ? 5 : 16;
                      // The || above stops early until the third phase is recorded, so
                      // nGreenFrames counts green frames only: 100 of them at every fifth frame,
                      // then every sixteenth.
                      if (nFrame++ % nEvery == 0)
                          gametest::CScenePlay::Press(gametest::CScenePlay::KEY_SPACE);
                      return 1;
                  });
    ASSERT_GT(nFrames, 0) << play.m_sLog;
    EXPECT_EQ((std::vector<int>{WEIGHT_RED_STATE, WEIGHT_YELLOW_STATE, WEIGHT_GREEN_STATE}),
              anPhases);
    EXPECT_EQ(10, nFinished) << "the weight dropped and the lift finished";
}
} // namespace
