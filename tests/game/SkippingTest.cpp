#include "game/contests/Skipping.h"
#include "engine/command/Config.h"
#include "game/contests/SkippingRules.h"
#include "game/shell/SportTable.h"
#include "tests/game/RulesSetup.h"
#include "tests/game/ScenePlay.h"
#include "tests/support/RulesDriver.h"

#include <gtest/gtest.h>

namespace
{
const int64_t kTick = 20000;

// Rope skipping with small animations at 25 frames per second of their
// own, a 20-frame rope and a 10-frame fast rope at 10 + 5 x level frames per
// second, saves and the fast stretch set per test. A rate of one tap per
// second reaches each level at once; a level is lost after 0.2 s below its
// rate. No idles or blinks.
class CRopeDriver : public gametest::CTRulesDriver<CSkippingRules>
{
public:
    CRopeDriver()
    {
        gametest::SetOneTapALevel(m_c, 0.2f);
        const int anFrames[ROPE_ANIM_COUNT] = {6, 6, 12, 6, 8,  8,  12, 6,  6,
                                               8, 6, 10, 6, 10, 20, 10, 20, 6};
        gametest::SetAnimations(m_r, anFrames, 5.0f);
        m_r.m_BLessCntY = 3;
        m_r.m_BLessCntR = 2;
        m_r.m_BLessVelY = 16.0f;
        m_r.m_BLessDecY = 2.0f;
        m_r.m_BLessVelR = 16.0f;
        m_r.m_BLessDecR = 2.0f;
        m_r.m_TGreenSave = 3.0f;
        // The last whistle only where a test asks for it.
        m_r.m_TimeLimit = 1000.0f;
        for (int i = 0; i < 3; ++i)
            m_c.OnFrameDrawn();
    }

    // The first key and tap, and the rope turning.
    void Start(int nEvery)
    {
        Tick(1);
        ASSERT_EQ(ROPE_READY, m_c.m_State) << "the first key readies the rope";
        ASSERT_NE(-1, TickUntil(ROPE_SKIPPING, 100, nEvery)) << "and its tap starts it";
    }
    // The pig stops dead: no level and no rate left.
    void StopDead()
    {
        m_c.m_Level = 0;
        m_c.m_TapRate = 0.0f;
    }
};

// Ten taps a second run the fast rope, six keep the normal one.
const int kFast = 5;
const int kNormal = 8;
const int kSlow = 16;

TEST(SkippingTest, SavesAreUsedUpThenALongFastStretchTrips)
{
    CRopeDriver d;
    d.m_c.m_Fall = 2;
    d.Start(kFast);
    // Each stretch is long enough to trip once the saves are gone.
    for (int nSave = 2; nSave > 0; --nSave)
    {
        ASSERT_NE(-1, d.TickUntil(ROPE_SKIPPING_FAST, 500, kFast)) << "save " << nSave;
        d.TickFor(250, kFast);
        ASSERT_NE(-1, d.TickUntil(ROPE_SKIPPING, 500, kNormal)) << "save " << nSave;
        EXPECT_EQ(nSave - 1, d.m_c.m_Fall) << "leaving the fast rope uses a save";
        EXPECT_LE(d.m_r.m_FastTime, kTick) << "and forgets the stretch";
    }
    ASSERT_NE(-1, d.TickUntil(ROPE_SKIPPING_FAST, 500, kFast));
    d.TickFor(200, kFast);
    ASSERT_NE(-1, d.TickUntil(ROPE_ROPE_FALL, 500, kNormal)) << "no save left: the pig trips";
    EXPECT_EQ(0, d.m_c.m_bActive);
    EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_TRIP);
    ASSERT_NE(-1, d.TickUntil(CONTEST_FINISHED, 500, 0));
    EXPECT_EQ(ROPE_FALL, d.m_r.m_nAnim);
    EXPECT_FLOAT_EQ(19.0f, d.m_r.m_AnimPos) << "the pig lies on the fall's last frame";
    EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_FALL_SLIP);
    EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_FALL_IMPACT);
}

TEST(SkippingTest, TripOnlyAfterTheGreenSaveTime)
{
    // Ticks spent tapping fast after the fast rope started; slowing down
    // then takes about a second more (two lost levels).
    struct Case
    {
        int nFastTicks;
        int bTrips;
    };
    const Case aCases[] = {{10, 0}, {50, 0}, {150, 1}};
    for (const Case& c : aCases)
    {
        CRopeDriver d;
        d.Start(kFast);
        ASSERT_NE(-1, d.TickUntil(ROPE_SKIPPING_FAST, 500, kFast));
        d.TickFor(c.nFastTicks, kFast);
        int nState = -1;
        for (int i = 0; i < 500; ++i)
        {
            d.Tick(d.m_nTicks % kNormal == 0);
            if (d.m_c.m_State != ROPE_SKIPPING_FAST)
            {
                nState = d.m_c.m_State;
                break;
            }
        }
        EXPECT_EQ(c.bTrips ? ROPE_ROPE_FALL : ROPE_SKIPPING, nState)
            << c.nFastTicks << " ticks fast, fast time " << d.m_r.m_FastTime;
    }
}

TEST(SkippingTest, CrowdOnlyWhenAFastPigSlowsToALowLevel)
{
    {
        CRopeDriver d;
        d.Start(kNormal);
        d.TickFor(100, kNormal);
        ASSERT_EQ(1, d.m_r.m_bWasFast);
        ASSERT_NE(-1, d.TickUntil(ROPE_ROPE_STOP, 1000, kSlow));
        EXPECT_GE(d.m_c.m_Level, 1u);
        EXPECT_LE(d.m_c.m_Level, 4u);
        EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_CROWD) << "slowed to level " << d.m_c.m_Level;
        ASSERT_NE(-1, d.TickUntil(CONTEST_FINISHED, 500, kSlow)) << "out of breath";
        EXPECT_EQ(0, d.m_c.m_bActive);
        EXPECT_EQ(ROPE_BLESS_START, d.m_r.m_nAnim);
        EXPECT_EQ(3, d.m_r.m_CycleTarget);
        d.m_nAllCues = 0;
        d.TickFor(500, 0);
        EXPECT_EQ(ROPE_BLESS_CYCLE, d.m_r.m_nAnim);
        EXPECT_EQ(3, d.m_r.m_CycleCount);
        EXPECT_FLOAT_EQ(7.5f, d.m_r.m_AnimPos) << "the pig stays out of breath";
        EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_BREATH);
    }
    {
        CRopeDriver d;
        d.Start(kNormal);
        d.TickFor(100, kNormal);
        d.StopDead();
        ASSERT_NE(-1, d.TickUntil(ROPE_ROPE_STOP, 1000, 0));
        EXPECT_FALSE(d.m_nAllCues & CUE_ROPE_CROWD) << "a pig that stops dead gets no crowd";
        EXPECT_NE(-1, d.TickUntil(CONTEST_FINISHED, 500, 0)) << "but is out of breath";
    }
    {
        CRopeDriver d;
        d.Start(kSlow);
        d.TickFor(100, kSlow);
        ASSERT_EQ(0, d.m_r.m_bWasFast);
        d.TickFor(2000, kSlow);
        EXPECT_EQ(ROPE_SKIPPING, d.m_c.m_State) << "a slow pig skips on";
        EXPECT_FALSE(d.m_nAllCues & CUE_ROPE_CROWD);
    }
}

TEST(SkippingTest, RestWithBreathlessCyclesLetsASlowPigStartAgain)
{
    CRopeDriver d;
    d.Start(kSlow);
    d.TickFor(100, kSlow);
    d.StopDead();
    ASSERT_NE(-1, d.TickUntil(ROPE_BREATHLESS, 1000, 0)) << "a slow pig that stops rests";
    EXPECT_EQ(ROPE_BLESS_START, d.m_r.m_nAnim);
    EXPECT_EQ(1, d.m_c.m_bActive) << "the contest goes on";
    d.m_nAllCues = 0;
    ASSERT_NE(-1, d.TickUntil(ROPE_READY, 1000, 0));
    EXPECT_EQ(2, d.m_r.m_CycleCount) << "two breathless cycles";
    EXPECT_EQ(ROPE_START, d.m_r.m_nAnim);
    EXPECT_EQ(1, d.m_r.m_bSkipStarted);
    EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_BREATH);
    d.TickFor(20, 0);
    EXPECT_EQ(ROPE_READY, d.m_c.m_State) << "taps already counted start nothing";
    EXPECT_NE(-1, d.TickUntil(ROPE_ROPE_START, 100, kSlow)) << "a level starts the rope again";
}

TEST(SkippingTest, RestWithoutCyclesCountsTheNextTapAsAFirstTap)
{
    CRopeDriver d;
    d.m_r.m_BLessCntR = 0;
    d.Start(kSlow);
    d.TickFor(100, kSlow);
    d.StopDead();
    ASSERT_NE(-1, d.TickUntil(ROPE_READY, 1000, 0)) << "no rest: straight back";
    EXPECT_EQ(0u, d.m_c.m_Taps);
    EXPECT_EQ(0, d.m_r.m_bSkipStarted);
    d.Tick(1);
    d.Tick(0);
    EXPECT_EQ(ROPE_ROPE_START, d.m_c.m_State) << "one tap starts the rope";
    EXPECT_EQ(0u, d.m_c.m_Level) << "and only sets the reference time";
}

TEST(SkippingTest, ARestingPigThatTapsStartsAgainAtOnce)
{
    CRopeDriver d;
    d.Start(kSlow);
    d.TickFor(100, kSlow);
    d.StopDead();
    ASSERT_NE(-1, d.TickUntil(ROPE_BREATHLESS, 1000, 0));
    d.TickFor(10, 0);
    EXPECT_NE(-1, d.TickUntil(ROPE_ROPE_START, 100, kSlow));
    EXPECT_EQ(0, d.m_r.m_StandTime) << "starting again forgives the standing";
}

TEST(SkippingTest, FastRopeCheersOncePerEntry)
{
    CRopeDriver d;
    d.Start(kFast);
    int nCheers = 0;
    for (int i = 0; i < 300; ++i)
        nCheers += (d.Tick(d.m_nTicks % kFast == 0) & CUE_ROPE_CHEER) != 0;
    EXPECT_EQ(ROPE_SKIPPING_FAST, d.m_c.m_State);
    EXPECT_EQ(1, nCheers);
    EXPECT_EQ(ROPE_FAST, d.m_r.m_nAnim);
}

TEST(SkippingTest, TheLastWhistleEndsASteadySkipperOutOfBreath)
{
    // Slow, normal and fast skipping would each go on for ever.
    const int anEvery[] = {kSlow, kNormal, kFast};
    for (int nEvery : anEvery)
    {
        CRopeDriver d;
        d.m_r.m_TimeLimit = 20.0f;
        d.m_c.m_Fall = 100;
        d.Start(nEvery);
        ASSERT_NE(-1, d.TickUntil(CONTEST_FINISHED, 2000, nEvery)) << "every " << nEvery;
        EXPECT_EQ(20000000, d.m_c.m_RaceTime) << "at the whistle";
        EXPECT_EQ(0, d.m_c.m_bActive);
        EXPECT_TRUE(d.m_r.IsOutOfBreath());
        EXPECT_TRUE(d.m_nAllCues & CUE_ROPE_CROWD) << "the crowd answers the score";
        EXPECT_GT(d.m_c.m_Score, 0);
    }
    CConfig config;
    CSkippingRules r;
    r.ReadTuning(&config);
    EXPECT_FLOAT_EQ(ROPE_DEFAULT_TIME_LIMIT, r.m_TimeLimit) << "a file without the setting";
}

TEST(SkippingTest, StandingWithoutTheFirstTapDisqualifies)
{
    CRopeDriver d;
    d.Tick(0);
    d.m_r.Tick(kTick, 1, d.m_c); // a key that is not the rhythm key
    ASSERT_EQ(ROPE_READY, d.m_c.m_State);
    EXPECT_NE(-1, d.TickUntil(CONTEST_DISQUALIFIED, 800, 0));
    EXPECT_TRUE(d.m_nAllCues & CUE_WARNING);
    EXPECT_TRUE(d.m_nAllCues & CUE_DEFAULTED);
}
} // namespace

namespace
{
// The whole game: the rope started and run fast at ten taps a second, then
// left to slow down: the save is used, and the pig finishes out of breath.
TEST(SkippingTest, FastThenSlowInTheGame)
{
    gametest::CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    int nFrame = 0;
    int bWasFastRope = 0;
    int nFinished = 0;
    int nFallAtEnd = -1;
    int nAnimAtEnd = -1;
    int nFrames = play.Play(SPORT_ROPE,
                            [&](gametest::CScenePlayGame&, CContest& contest) -> int
                            {
                                CSkipping& rope = static_cast<CSkipping&>(contest);
                                bWasFastRope |= rope.m_State == ROPE_SKIPPING_FAST;
                                if (rope.m_State == CONTEST_FINISHED)
                                {
                                    nFallAtEnd = rope.m_Fall;
                                    nAnimAtEnd = rope.m_nAnim;
                                    return ++nFinished < 10 ? 1 : 0;
                                }
                                // Five seconds fast, then slowing to a tap a second.
                                int nEvery = nFrame < 250 ? 5 : 50;
                                if (nFrame++ % nEvery == 0)
                                    gametest::CScenePlay::Press(gametest::CScenePlay::KEY_SPACE);
                                return 1;
                            });
    ASSERT_GT(nFrames, 0) << play.m_sLog;
    EXPECT_TRUE(bWasFastRope);
    EXPECT_EQ(10, nFinished);
    EXPECT_EQ(0, nFallAtEnd) << "the one save was used";
    EXPECT_EQ(ROPE_BLESS_START, nAnimAtEnd) << "out of breath";
}
} // namespace
