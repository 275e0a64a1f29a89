/*
 * Runs the hammer contest's rules tick by tick without the game, then plays the contest once in
 * the whole game. A test spins the pig up, releases at an exact position of the turn, runs on
 * until a state is reached, and reads the outcome from the contest data and the rules, which the
 * driver holds side by side. The order matters: a release counts only within the turn, so SpinUp
 * comes before ReleaseAt. Cues pile up in the driver until a test clears them.
 */
#include "game/contests/Shotput.h"
#include "engine/command/Config.h"
#include "game/contests/ShotputRules.h"
#include "game/shell/SportTable.h"
#include "tests/game/RulesSetup.h"
#include "tests/game/ScenePlay.h"
#include "tests/support/RulesDriver.h"

#include <gtest/gtest.h>

namespace
{
const int64_t kTick = 20000;

// A hammer throw with small animations at 25 frames per second of their
// own, a 16-frame turn at 10 + 5 x level frames per second, the hit frame at
// 8 and 0.2 s of flight per level. A rate of one tap per second reaches each
// level at once; no idles or blinks.
class CHammerDriver : public gametest::CTRulesDriver<CShotputRules>
{
public:
    CHammerDriver()
    {
        gametest::SetOneTapALevel(m_c, 0.2f);
        // One frame count per animation, in index order. Later checks rest on these numbers: 35.5
        // is half a frame before the end of the 36-frame animation, 7.5 the same for the 8-frame
        // one.
        const int anFrames[HAMMER_ANIM_COUNT] = {5, 16, 5, 6, 5, 5, 36, 8, 6, 6, 6, 12, 6};
        gametest::SetAnimations(m_r, anFrames, 5.0f);
        // The border between fall and throw: the tests hold a release at 8.0 for a fall and one at
        // 8.01 for a throw.
        m_r.m_HitCycleFrame = 8.0f;
        m_r.m_FlyingTimeFac = 0.2f;
        m_r.m_Trys = 3;
        // The lambda holds this, so a copied driver would still send its releases to the first
        // one.
        m_fnAction = [this] { m_r.RequestRelease(m_c); };
        for (int i = 0; i < 3; ++i)
            m_c.OnFrameDrawn();
    }

    // Taps every nEvery ticks until the turn's position comes near fPos, puts
    // it there exactly, and asks for the release.
    void ReleaseAt(float fPos, int nEvery)
    {
        // At level 5 the turn runs 35 frames a second, or 0.7 frames in a tick of 20 ms, and at
        // level 10 it runs 1.2. The window of two frames is wider than either step, so the
        // position cannot jump over it. After 1000 ticks the loop gives up and the release is
        // asked for anyway.
        for (int i = 0; i < 1000 && !(m_r.m_nAnim == HAMMER_CYCLE && m_r.m_AnimPos > fPos - 2.0f &&
                                      m_r.m_AnimPos < fPos);
             ++i)
            Tick(m_nTicks % nEvery == 0);
        // Set by hand because ticks land on uneven positions, too coarse to tell 8.0 from 8.01.
        m_r.m_AnimPos = fPos;
        Tick(0, 1);
    }
    // From the first key to a steady spin at the level that tapping every
    // nEvery ticks reaches.
    void SpinUp(int nEvery)
    {
        Tick(1);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_NE(-1, TickUntil(HAMMER_SPINNING, 200, nEvery)) << "the first tap starts the spin";
        // A hundred ticks are two seconds, in which the level settles at the tap rate: a tap every
        // 10 ticks is five a second, so level 5.
        for (int i = 0; i < 100; ++i)
            Tick(m_nTicks % nEvery == 0);
    }
};

TEST(ShotputTest, ReleaseAfterTheHitFrameThrowsAndTheCrowdAnswers)
{
    CHammerDriver d;
    d.SpinUp(10);
    EXPECT_EQ(5u, d.m_c.m_Level) << "five taps a second";
    // Just past the hit frame, to hold the border from the throwing side.
    d.ReleaseAt(8.01f, 10);
    EXPECT_EQ(1, d.m_r.m_bThrowRequested);
    EXPECT_EQ(5, d.m_r.m_ThrowLevel);
    EXPECT_EQ(HAMMER_SPINNING, d.m_c.m_State) << "the release waits for the end of the turn";
    ASSERT_NE(-1, d.TickUntil(HAMMER_THROWING, 100, 10));
    EXPECT_EQ(0, d.m_c.m_bActive) << "the rhythm section ends with the release";
    EXPECT_TRUE(d.m_nAllCues & CUE_HAMMER_THROW);

    // Cleared here so that the crowd's answer is known to come after the throw has begun, not from
    // the spin.
    d.m_nAllCues = 0;
    ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 1000, 10));
    EXPECT_EQ(HAMMER_LOOK_DOWN, d.m_r.m_nAnim);
    EXPECT_EQ(HAMMER_LAND, d.m_r.m_nHammerAnim) << "the hammer has landed";
    EXPECT_TRUE(d.m_nAllCues & CUE_HAMMER_CROWD) << "the crowd answers a throw";
    EXPECT_FALSE(d.m_nAllCues & CUE_HAMMER_HIT);
    EXPECT_FLOAT_EQ(5 * HAMMER_DEFAULT_WIDTH_FAC, d.m_r.m_ThrowResult) << "metres by the level";
    EXPECT_EQ(BONUS_EVENT, d.m_c.m_BonusIndex) << "the distance's bonus is shown";
    // The cast cuts off the fraction, so the bonus is compared in whole points.
    EXPECT_EQ(static_cast<int>(5 * HAMMER_DEFAULT_WIDTH_FAC * HAMMER_DEFAULT_METRE_BONUS),
              d.m_c.m_EventBonus);
    // Twenty ticks are 0.4 s, enough for the eight landing frames, which take 0.32 s at 25 a
    // second.
    for (int i = 0; i < 20; ++i)
        d.Tick(0);
    EXPECT_TRUE(d.m_nAllCues & CUE_HAMMER_LAND) << "the landing thuds";
    EXPECT_FLOAT_EQ(7.5f, d.m_r.m_HammerAnimPos) << "the landed hammer holds on its last frame";
}

TEST(ShotputTest, ReleaseUpToTheHitFrameFalls)
{
    // The turn's position when the key comes: at the hit frame is too early.
    const float afPositions[] = {2.0f, 8.0f};
    for (float fPos : afPositions)
    {
        // A new driver for each position, so that one fall's cues cannot satisfy the checks on the
        // other.
        CHammerDriver d;
        d.SpinUp(10);
        d.ReleaseAt(fPos, 10);
        ASSERT_FLOAT_EQ(fPos, d.m_r.m_ReleasePos);
        ASSERT_NE(-1, d.TickUntil(HAMMER_FALLING, 100, 10)) << "released at " << fPos;
        ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 1000, 10)) << "released at " << fPos;
        EXPECT_TRUE(d.m_nAllCues & CUE_HAMMER_HIT) << "the fall is heard";
        EXPECT_FALSE(d.m_nAllCues & CUE_HAMMER_CROWD) << "a fall gets no crowd";
        EXPECT_FLOAT_EQ(35.5f, d.m_r.m_AnimPos) << "the pig lies on the fall's last frame";
        EXPECT_EQ(HAMMER_NONE, d.m_r.m_nHammerAnim);
        EXPECT_FLOAT_EQ(0.0f, d.m_r.m_ThrowResult) << "a fall measures nothing";
        EXPECT_NE(BONUS_EVENT, d.m_c.m_BonusIndex);
    }
}

TEST(ShotputTest, ASpinWithoutReleaseEndsDizzyAfterItsTime)
{
    CHammerDriver d;
    // The limit is in seconds while m_SpinTime counts microseconds, hence the 4000000 below.
    d.m_r.m_MaxSpinTime = 4.0f;
    // A score other than zero shows that the fall takes back only what this spin earned.
    d.m_c.m_Score = 700; // from the tries before
    d.SpinUp(10);
    ASSERT_GT(d.m_c.m_Score, 700) << "the spin scores while it lasts";
    int nTicks = d.TickUntil(HAMMER_FALLING, 1000, 10);
    ASSERT_NE(-1, nTicks) << "the pig falls without a release";
    EXPECT_EQ(700, d.m_c.m_Score) << "a spin never let go scores nothing";
    EXPECT_GE(d.m_r.m_SpinTime, 4000000) << "after four seconds of turning";
    // The limit takes effect when a turn is complete. At level 5 the 16 frames take about 0.46 s,
    // so the spin ends well before the fifth second.
    EXPECT_LT(d.m_r.m_SpinTime, 5000000) << "at the end of that turn";
    EXPECT_EQ(0, d.m_c.m_bActive);
    ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 1000, 10));
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_ThrowResult);
    d.Tick(1);
    EXPECT_EQ(0, d.m_r.m_SpinTime) << "the next try spins afresh";

    // A release asked for in the last turn is still a throw.
    CHammerDriver e;
    e.m_r.m_MaxSpinTime = 4.0f;
    e.SpinUp(10);
    while (e.m_r.m_SpinTime < 4000000)
        e.Tick(e.m_nTicks % 10 == 0);
    ASSERT_EQ(HAMMER_SPINNING, e.m_c.m_State) << "the time is up within a turn";
    // Position 12 is past the hit frame at 8 and short of the turn's end at 16, so this release
    // still counts as a throw although the time is up.
    e.m_r.m_AnimPos = 12.0f;
    e.Tick(0, 1);
    int nSpun = e.m_c.m_Score;
    ASSERT_NE(-1, e.TickUntil(HAMMER_TRY_OVER, 1000, 10));
    EXPECT_GT(e.m_r.m_ThrowResult, 0.0f);
    EXPECT_GT(e.m_c.m_Score, nSpun) << "the throw keeps its taps and adds its distance";

    // Tuning is read twice into the same rules: first from an empty configuration, which must
    // leave the defaults, then with one setting that must replace its default.
    CConfig config;
    CShotputRules r;
    r.ReadTuning(&config);
    EXPECT_FLOAT_EQ(HAMMER_DEFAULT_SPIN_TIME, r.m_MaxSpinTime) << "a file without the settings";
    EXPECT_FLOAT_EQ(HAMMER_DEFAULT_WIDTH_FAC, r.m_WidthFac);
    EXPECT_FLOAT_EQ(HAMMER_DEFAULT_METRE_BONUS, r.m_MetreBonus);
    config.SetVarString("g_HA_SpinTime", "7", 0);
    r.ReadTuning(&config);
    EXPECT_FLOAT_EQ(7.0f, r.m_MaxSpinTime);
}

TEST(ShotputTest, LevelFallingToZeroInTheReleasingTurnStillReleases)
{
    CHammerDriver d;
    d.SpinUp(10);
    d.ReleaseAt(10.0f, 10);
    // The level is lost before the turn ends.
    d.m_c.m_Level = 0;
    // The rate goes together with the level, because in this setup a rate of five taps a second
    // stands for level 5.
    d.m_c.m_TapRate = 0.0f;
    ASSERT_NE(-1, d.TickUntil(HAMMER_THROWING, 100, 0));
    EXPECT_EQ(5, d.m_r.m_ThrowLevel) << "the hammer lies where the level at the key sends it";
}

TEST(ShotputTest, LevelZeroStopsTheSpinAndOnlyALevelRestartsIt)
{
    CHammerDriver d;
    d.SpinUp(10);
    // An interval of 0 means no taps at all.
    ASSERT_NE(-1, d.TickUntil(HAMMER_SPIN_STOP, 1000, 0)) << "no taps, no spin";
    ASSERT_NE(-1, d.TickUntil(HAMMER_AT_START, 100, 0));
    for (int i = 0; i < 50; ++i)
        d.Tick(0);
    EXPECT_EQ(HAMMER_AT_START, d.m_c.m_State) << "taps already counted start no second spin";
    EXPECT_NE(-1, d.TickUntil(HAMMER_SPIN_START, 100, 10)) << "a level does";
}

TEST(ShotputTest, ActionOutsideTheTurnIsIgnored)
{
    CHammerDriver d;
    d.Tick(1);
    // The action comes one tick after the first key, before the hammer is in its turn.
    d.Tick(0, 1);
    EXPECT_EQ(0, d.m_r.m_bThrowRequested) << "no release before the turn";
}

TEST(ShotputTest, FlightGrowsWithTheLevel)
{
    // Tap interval in ticks, the level it holds, and the flight that is
    // tested at the end of each 0.2 s look cycle: the first cycle end past
    // 0.2 s per level.
    struct Case
    {
        int nEvery;
        int nLevel;
    };
    // With 50 ticks a second, the intervals give 2, 6.25 and 10 taps a second, which hold levels
    // 2, 6 and 10.
    const Case aCases[] = {{25, 2}, {8, 6}, {5, 10}};
    for (const Case& c : aCases)
    {
        CHammerDriver d;
        d.SpinUp(c.nEvery);
        ASSERT_EQ(static_cast<unsigned int>(c.nLevel), d.m_c.m_Level) << "every " << c.nEvery;
        d.ReleaseAt(12.0f, c.nEvery);
        // Tapping ends with the release, so the flight must follow the level stored at the key and
        // not the one that sinks afterwards.
        ASSERT_NE(-1, d.TickUntil(HAMMER_FLYING, 200, 0));
        int nTicks = d.TickUntil(HAMMER_LANDING, 1000, 0);
        // Level 2 needs 0.4 s, and the cycle ending exactly there is not past it, so the flight
        // lasts until 0.6 s: (2 + 1) x 10 = 30 ticks. Level 10 gives 110.
        int nExpected = (c.nLevel + 1) * 10; // cycles of 10 ticks
        EXPECT_NEAR(nExpected, nTicks, 1) << "flight at level " << c.nLevel;
    }
}

TEST(ShotputTest, TriesAddUpTheirScores)
{
    CHammerDriver d;
    int anScores[3] = {0, 0, 0};
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        ASSERT_EQ(CONTEST_WAITING, d.m_c.m_State) << "try " << nTry;
        EXPECT_EQ(nTry, d.m_r.m_TriesDone);
        d.SpinUp(10);
        d.ReleaseAt(12.0f, 10);
        ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 2000, 0)) << "try " << nTry;
        anScores[nTry] = d.m_c.m_Score;
        EXPECT_GT(anScores[nTry], nTry > 0 ? anScores[nTry - 1] : 0)
            << "each try adds to the score";
        // This key leaves the finished try: twice it leads back to waiting, and after the third
        // try to the contest's end.
        d.Tick(1);
    }
    EXPECT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "the key after the last try ends the contest";
    EXPECT_EQ(3, d.m_r.m_TriesDone);
    EXPECT_EQ(anScores[2], d.m_c.m_Score);
}

TEST(ShotputTest, EveryTryStartsOnItsOwnFirstTap)
{
    CHammerDriver d;
    // The second round shows that taps counted in the first try do not start the next one.
    for (int nTry = 0; nTry < 2; ++nTry)
    {
        ASSERT_EQ(CONTEST_WAITING, d.m_c.m_State) << "try " << nTry;
        d.Tick(0, 0, 1); // a key that is no tap
        d.TickFor(50, 0);
        EXPECT_EQ(HAMMER_AT_START, d.m_c.m_State) << "no spin without a tap, try " << nTry;
        d.Tick(1);
        // The tap is acted on in the tick after it, so the state is read only then.
        d.Tick(0);
        EXPECT_EQ(HAMMER_SPIN_START, d.m_c.m_State) << "the try's first tap spins, try " << nTry;
        ASSERT_NE(-1, d.TickUntil(HAMMER_SPINNING, 200, 10));
        d.ReleaseAt(12.0f, 10);
        ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 2000, 0)) << "try " << nTry;
        // Leaves the finished try with a key that is no tap, so that the next try still has its
        // own first tap to wait for.
        d.Tick(0, 0, 1);
    }
}

TEST(ShotputTest, StandingAtTheStartWarnsThenDisqualifies)
{
    CHammerDriver d;
    d.Tick(1);
    d.m_r.m_bSpinStarted = 1; // as after a stopped spin
    int nWarn = -1;
    for (int i = 1; i <= 800 && d.m_c.m_State != CONTEST_DISQUALIFIED; ++i)
    {
        // Keeps the tick of the first warning only; at 50 ticks a second, ten seconds are tick
        // 500.
        if ((d.Tick(0) & CUE_WARNING) && nWarn < 0)
            nWarn = i;
    }
    EXPECT_NEAR(500, nWarn, 2) << "warned after ten seconds";
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State);
    EXPECT_TRUE(d.m_nAllCues & CUE_DEFAULTED);
}

TEST(ShotputTest, WaitingOnAFallenTryDoesNotCountAsStanding)
{
    CHammerDriver d;
    d.SpinUp(10);
    d.ReleaseAt(2.0f, 10);
    d.m_c.m_Level = 0;
    d.m_c.m_TapRate = 0.0f;
    ASSERT_NE(-1, d.TickUntil(HAMMER_TRY_OVER, 1000, 0));
    // A thousand ticks are 20 s, twice the time after which standing at the start brings a
    // warning.
    for (int i = 0; i < 1000; ++i)
        d.Tick(0);
    // Two keys are needed: one leaves the fallen try, the other is the new try's first tap.
    d.Tick(1);
    d.Tick(1);
    EXPECT_EQ(HAMMER_AT_START, d.m_c.m_State) << "the next try starts";
    d.Tick(0);
    EXPECT_EQ(HAMMER_SPIN_START, d.m_c.m_State) << "and spins, without a disqualification";
}
} // namespace

namespace
{
// The whole game: three tries spun up at ten taps a second and released late
// in a turn, each hammer landing, and the key after the last try finishes.
TEST(ShotputTest, ThreeTriesInTheGame)
{
    gametest::CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    int nFrame = 0;
    int nLandings = 0;
    int nLastState = -1;
    int nFinished = 0;
    int nFrames = play.Play(
        SPORT_HAMMER,
        [&](gametest::CScenePlayGame&, CContest& contest) -> int
        {
            // The cast holds because Play is asked for SPORT_HAMMER.
            CShotput& hammer = static_cast<CShotput&>(contest);
            int nState = hammer.m_State;
            // Only the change into the state counts, otherwise a try would be counted again on
            // each frame it stays over.
            if (nState == HAMMER_TRY_OVER && nLastState != HAMMER_TRY_OVER)
                nLandings += hammer.m_nHammerAnim == HAMMER_LAND;
            nLastState = nState;
            // Returning 0 ends the play, here on the tenth call in the finished state.
            if (nState == CONTEST_FINISHED)
                return ++nFinished < 10 ? 1 : 0;
            ++nFrame;
            // The release takes the place of the tap on such a frame. Otherwise space is pressed
            // every 5th frame, or every 50th once a try is over.
            if (nState == HAMMER_SPINNING && hammer.m_Level >= 6 && hammer.m_AnimPos > 12.0f)
                gametest::CScenePlay::Press(gametest::CScenePlay::KEY_RETURN);
            else if (nState == HAMMER_TRY_OVER ? nFrame % 50 == 0 : nFrame % 5 == 0)
                gametest::CScenePlay::Press(gametest::CScenePlay::KEY_SPACE);
            return 1;
        });
    ASSERT_GT(nFrames, 0) << play.m_sLog;
    EXPECT_EQ(3, nLandings) << "every try thrown";
    EXPECT_EQ(10, nFinished) << "the contest finished";
}
} // namespace
