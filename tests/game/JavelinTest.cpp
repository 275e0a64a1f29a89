/*
 * Drives the javelin contest through its tries and checks the throw, the flight, the measured
 * distance and the scores. A try goes from waiting to the start, the run, the throw and the flight
 * until it is over, and a key then leads to the next try or, after the last, to the finish. The
 * distance is (20 x level at the throw + release position - throw line) x metres per unit, and it
 * can come out negative. StartTry has to bring a try to its start before Try can play it, whereas
 * RunAt skips both and puts the pig in mid-run.
 */
#include "engine/command/Config.h"
#include "game/contests/JavelinRules.h"
#include "tests/game/RunUpDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using gametest::kTick;

// A javelin with the throw line at 300, throw and watching animations of 5
// frames, a landed javelin of 4, a tenth of a second of flight per level and
// a tenth of a metre per track unit.
class CJavelinDriver : public gametest::CRunUpDriver<CJavelinRules>
{
public:
    CJavelinDriver()
    {
        m_r.m_ThrowDistance = 300.0f;
        m_r.m_WidthFac = 0.1f;
        m_r.m_FlyingTimeFac = 0.1f;
        // The throw arrays hold only the javelin's own animations, which are numbered after the
        // shared running ones, so index 0 stands for animation RUN_ANIM_COUNT.
        for (int i = 0; i < JAVELIN_ANIM_END - RUN_ANIM_COUNT; ++i)
        {
            m_r.m_anThrowFrames[i] = 5;
            m_r.m_afThrowFps[i] = 25.0f;
        }
        m_r.m_nJavelinFrames = 4;
        m_r.m_fJavelinFps = 25.0f;
        m_fnAction = [this]() { m_r.Throw(m_c); };
    }
    // The tests tap the rhythm only in these two states, so that the throw and the flight pass
    // without a key.
    int Running() const
    {
        return m_c.m_State == JAVELIN_AT_START || m_c.m_State == JAVELIN_RUNNING;
    }
    void RunAt(unsigned int nLevel, float fPosition)
    {
        m_c.m_State = JAVELIN_RUNNING;
        m_c.m_bActive = 1;
        m_c.m_Level = nLevel;
        m_r.SetAnim(RUN_CYCLE);
        m_r.m_bMoving = 1;
        m_r.m_Position = fPosition;
    }
    // Presses a key every tick until the try starts; returns the ticks.
    int StartTry()
    {
        for (int i = 1; i <= 1000; ++i)
        {
            Tick(0, 0, 1);
            if (m_c.m_State == JAVELIN_AT_START)
                return i;
        }
        return -1;
    }
    // Taps until the pig runs its cycle at or beyond fThrowAt, throws (never
    // with fThrowAt below 0), and ticks on to the end of the try.
    void Try(float fThrowAt)
    {
        for (int i = 0; i < 3000 && m_c.m_State != JAVELIN_TRY_OVER; ++i)
        {
            // A throw at 0 goes off as soon as the running cycle plays. Once it is accepted the
            // state is no longer JAVELIN_RUNNING, so the action is not sent twice.
            int bThrow = fThrowAt >= 0.0f && m_c.m_State == JAVELIN_RUNNING &&
                         m_r.m_nAnim == RUN_CYCLE && m_r.m_Position >= fThrowAt;
            Tick(m_nTicks % 5 == 0 && Running(), bThrow);
        }
    }
    // Formats the distance as the contest shows it, which turns a negative result into 0.00 m
    // while m_ThrowResult keeps its sign.
    std::string Shown() const
    {
        char sz[32];
        CTryRules::StaticFormatMetres(m_r.m_ThrowResult, sz, sizeof(sz));
        return sz;
    }
};

TEST(JavelinTest, ThreeTriesFromTheFirstKeyToTheBestScore)
{
    CJavelinDriver d;
    // Even the first try waits two seconds: 100 ticks are 1,999,900 us.
    EXPECT_EQ(101, d.StartTry()) << "keys are ignored for two seconds";
    EXPECT_EQ(1, d.m_c.m_bActive);

    // A throw from just behind the line: the flight, the landing, the
    // distance from the release point.
    int bFlew = 0, bLanded = 0;
    // Written out instead of calling Try, because the flight is a passing state that has to be
    // caught tick by tick.
    for (int i = 0; i < 3000 && d.m_c.m_State != JAVELIN_TRY_OVER; ++i)
    {
        int bThrow = d.m_c.m_State == JAVELIN_RUNNING && d.m_r.m_nAnim == RUN_CYCLE &&
                     d.m_r.m_Position >= 270.0f;
        d.Tick(d.m_nTicks % 5 == 0 && d.Running(), bThrow);
        bFlew |= d.m_c.m_State == JAVELIN_FLYING;
        bLanded |= d.m_r.m_bJavelinLanded;
        if (d.m_c.m_State == JAVELIN_FLYING)
        {
            EXPECT_EQ(0, d.m_r.m_bMoving) << "the pig stands while the javelin flies";
        }
    }
    ASSERT_EQ(JAVELIN_TRY_OVER, d.m_c.m_State);
    EXPECT_TRUE(bFlew);
    EXPECT_TRUE(bLanded) << "the javelin lands";
    EXPECT_GT(d.m_r.m_ThrowResult, 0.0f) << "a distance";
    // Taken before the next key, since m_Score ends up holding the best try once the contest is
    // finished.
    unsigned int nFirst = static_cast<unsigned int>(d.m_c.m_Score);
    d.Tick(0, 0, 1);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "the key ends the try";
    EXPECT_EQ(0, d.m_r.m_bJavelinLanded) << "and clears the landed javelin";
    EXPECT_EQ(101, d.StartTry()) << "two seconds after the key, the next try";

    // Running past the line without a throw: a foul of 0.
    d.Try(-1.0f);
    EXPECT_EQ(0, d.m_c.m_bActive);
    EXPECT_EQ(RUN_START_S, d.m_r.m_nAnim);
    EXPECT_EQ("0.00 m", d.Shown()) << "a foul shows no distance";
    d.Tick(0, 0, 1);
    ASSERT_EQ(101, d.StartTry());

    // A throw from far behind the line comes out negative: shown as none.
    d.m_r.m_ThrowDistance = 500.0f;
    // Clears what an earlier throw may have left, so the check below can only see a bonus from
    // this one.
    d.m_c.m_BonusIndex = -1;
    d.Try(0.0f);
    EXPECT_LT(d.m_r.m_ThrowResult, 0.0f);
    EXPECT_EQ("0.00 m", d.Shown());
    EXPECT_NE(BONUS_EVENT, d.m_c.m_BonusIndex) << "a throw short of the line earns no bonus";
    d.Tick(0, 0, 1);

    EXPECT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "finished after the third try";
    d.Tick(0);
    ASSERT_EQ(3, d.m_r.m_TryScores.GetCount());
    EXPECT_EQ(nFirst, d.m_r.m_TryScores[0]);
    EXPECT_EQ(d.m_r.GetBestScore(), static_cast<unsigned int>(d.m_c.m_Score));
    EXPECT_NE(RUN_NONE, d.m_r.m_nEndAnim);
    // 200 ticks are almost 4 s, twice the wait before a try, so a further try would have started
    // by then.
    for (int i = 0; i < 200; ++i)
        d.Tick(0, 0, 1);
    EXPECT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "no try after the last";
}

TEST(JavelinTest, TheDistanceStaysWhileTheRhythmKeyIsStillTapped)
{
    CJavelinDriver d;
    d.m_c.m_ExitDelay = 1.5f;
    ASSERT_NE(-1, d.StartTry());
    d.Try(250.0f);
    ASSERT_EQ(JAVELIN_TRY_OVER, d.m_c.m_State);
    std::string sDistance = d.Shown();
    // The 74 ticks are 1,479,926 us, still inside the delay, and include taps that must have no
    // effect. The two idle ticks after them bring the time to 1,519,924 us, so the next tap
    // counts.
    for (int i = 0; i < 74; ++i)
        d.Tick(i % 10 == 0);
    EXPECT_EQ(JAVELIN_TRY_OVER, d.m_c.m_State) << "keys in the first 1.5 s are ignored";
    EXPECT_EQ(sDistance, d.Shown()) << "the distance stays readable";
    d.Tick(0);
    d.Tick(0);
    d.Tick(1);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "then a key starts the next try";
}

TEST(JavelinTest, TheFlightGrowsWithTheLevelAtTheThrow)
{
    // The release point is where the pig stands when the second part of the
    // throw begins; the distance adds 20 per level.
    const unsigned int anLevels[] = {0, 1, 5, 10};
    // Starts below any possible count, so that level 0 also passes the comparison with the flight
    // before it.
    int nLastFlight = -1;
    for (unsigned int nLevel : anLevels)
    {
        CJavelinDriver d;
        d.RunAt(nLevel, 290.0f);
        d.m_r.Throw(d.m_c);
        ASSERT_EQ(JAVELIN_THROWING, d.m_c.m_State);
        EXPECT_EQ(nLevel > 0 ? nLevel - 1 : 0u, d.m_c.m_Level) << "a throw costs a level";
        // The distance and the flight go by the level before the throw took its share, so that
        // level is kept apart from m_Level.
        EXPECT_EQ(static_cast<int>(nLevel), d.m_r.m_ThrowLevel);
        int nFlight = 0;
        while (d.m_c.m_State != JAVELIN_TRY_OVER && nFlight < 1000)
        {
            d.m_r.Tick(kTick, 0, d.m_c);
            nFlight += d.m_c.m_State == JAVELIN_FLYING;
        }
        ASSERT_EQ(JAVELIN_TRY_OVER, d.m_c.m_State);
        if (nLevel == 0)
        {
            EXPECT_EQ(1, nFlight) << "a throw at level 0 lands on the tick after it flew off";
        }
        EXPECT_GT(nFlight, nLastFlight) << "a longer flight at level " << nLevel;
        nLastFlight = nFlight;
        // Solves the distance formula for the release point. At level 1 the pig stays at 290 and
        // the result is (20 + 290 - 300) x 0.1 = 1 metre.
        float fRelease = (d.m_r.m_ThrowResult / 0.1f) + 300.0f - 20.0f * nLevel;
        if (nLevel > 1)
        {
            EXPECT_GT(fRelease, 290.0f) << "released further on than the throw began";
        }
        else
        {
            EXPECT_NEAR(290.0f, fRelease, 1e-3f) << "no level left to move on with";
        }
        // The landed javelin stops half a frame before the end of its 4 frames, at 3.5.
        EXPECT_FLOAT_EQ(4 - 0.5f, d.m_r.m_JavelinAnimPos) << "the landed javelin holds";
        // A throw at level 0 gives (290 - 300) x 0.1 = -1 metre, which must count as 0 and not
        // take points away.
        float fMetres = d.m_r.m_ThrowResult > 0.0f ? d.m_r.m_ThrowResult : 0.0f;
        EXPECT_EQ(static_cast<int>(fMetres * JAVELIN_DEFAULT_METRE_BONUS), d.m_c.m_Score)
            << "each metre adds its bonus to the try at level " << nLevel;
    }
}

TEST(JavelinTest, AThrowBegunInTheLastCycleIsNoFoul)
{
    CJavelinDriver d;
    d.RunAt(5, 310.0f);
    // Puts the cycle partway through: a pig beyond the line can still throw until the cycle it is
    // in has ended.
    d.m_r.m_AnimPos = 10.0f;
    d.m_r.Throw(d.m_c);
    ASSERT_EQ(JAVELIN_THROWING, d.m_c.m_State) << "past the line, before the cycle ended";
    while (d.m_c.m_State != JAVELIN_TRY_OVER)
        d.m_r.Tick(kTick, 0, d.m_c);
    // The pig stands still during the flight, so its final position is still the release point.
    // The factor is 5, the level at the throw, although the throw has since lowered m_Level.
    // Released right at 310, it would be (100 + 310 - 300) x 0.1 = 11 metres.
    float fExpected = (5 * 20.0f + d.m_r.m_Position - 300.0f) * 0.1f;
    EXPECT_FLOAT_EQ(fExpected, d.m_r.m_ThrowResult) << "the excess past the line counts";

    const int aAnims[] = {RUN_START_S, RUN_START_M, RUN_STOP, RUN_IDLE_CYCLE, JAVELIN_ANIM_THROW_M};
    for (int nAnim : aAnims)
    {
        CJavelinDriver e;
        // Far short of the line at 300, so only the animation can be what refuses the throw.
        e.RunAt(5, 100.0f);
        e.m_r.SetAnim(nAnim);
        e.m_r.Throw(e.m_c);
        EXPECT_EQ(JAVELIN_RUNNING, e.m_c.m_State) << "no throw from animation " << nAnim;
        EXPECT_EQ(5u, e.m_c.m_Level);
    }
}

TEST(JavelinTest, StandingAtTheStartDisqualifies)
{
    CJavelinDriver d;
    ASSERT_GT(d.StartTry(), 0);
    // The two seconds of waiting before the try do not count: 750 ticks from its start are
    // 14,999,250 us, and the 751st passes 15 s.
    int nTicks = d.WaitUntil(CONTEST_DISQUALIFIED, 1000);
    EXPECT_EQ(751, nTicks) << "15 s of standing from the try's key";
    EXPECT_EQ(0, d.m_c.m_bActive);
}

TEST(JavelinTest, TuningWithItsOwnPrefix)
{
    CConfig config;
    config.SetVarString("g_JA_Trys", "4", 0);
    config.SetVarString("g_JA_ThrowDistance", "700", 0);
    config.SetVarString("g_JA_FlyingTimeFac", "0.22", 0);
    config.SetVarString("g_JA_WidthFac", "0.3", 0);
    config.SetVarString("g_JA_EndBlinkPsb", "40", 0);
    CJavelinRules r;
    r.ReadThrowTuning(&config);
    EXPECT_EQ(4, r.m_TryCount);
    EXPECT_FLOAT_EQ(700.0f, r.m_ThrowDistance);
    EXPECT_FLOAT_EQ(0.22f, r.m_FlyingTimeFac);
    EXPECT_FLOAT_EQ(0.3f, r.m_WidthFac);
    EXPECT_FLOAT_EQ(40.0f, r.m_EndBlinkPsb);
    // Has to be checked before the variable is set below; the second reading then replaces the
    // default in the same rules object.
    EXPECT_FLOAT_EQ(JAVELIN_DEFAULT_METRE_BONUS, r.m_MetreBonus) << "a file without the bonus";
    config.SetVarString("g_JA_MetreBonus", "12.5", 0);
    r.ReadThrowTuning(&config);
    EXPECT_FLOAT_EQ(12.5f, r.m_MetreBonus);
}
} // namespace
