/*
 * Drives the hurdle race rules tick by tick and checks how a jump is judged, what it costs and
 * what becomes of the hurdles. Some tests put the pig straight into its running cycle with RunAt,
 * while others play from the first key through the countdown to the finish or to disqualification.
 * A jump leaves a verdict, 0 for on time, -1 for early and 1 for late, and that verdict decides
 * whether the hurdle stands or falls when the pig's front reaches its edge. The edge lies 20 units
 * before the hurdle's position, so hurdles at 150, 350 and 550 are met at 130, 330 and 530.
 */
#include "engine/command/Config.h"
#include "game/contests/HurdleRules.h"
#include "tests/game/RunUpDriver.h"

#include <gtest/gtest.h>

namespace
{
using gametest::kTick;

// Distances from the pig's front to the hurdle's edge: from 0 to just under 25 a jump is on time,
// from 25 to just under 60 it is early.
const float kEarly = 60.0f, kOk = 25.0f, kLate = 0.0f;

// A hurdle race at half a track unit per level and tick, hurdles 200 apart
// from 150, a jump of 8 frames and a hurdle whose fall has 4.
class CHurdleDriver : public gametest::CRunUpDriver<CHurdleRules>
{
public:
    CHurdleDriver()
    {
        m_r.m_DistanceFac = 0.5f;
        m_r.m_FinishDistance = 800.0f;
        m_r.BuildHurdles(3, 150.0f, 200.0f);
        m_r.m_nJumpFrames = 8;
        m_r.m_fJumpFps = 25.0f;
        m_r.m_nHurdleFrames = 4;
        m_r.m_fHurdleFps = 25.0f;
        // The lambda holds this, so the driver has to stay at the address where it was built for
        // as long as the action can be called.
        m_fnAction = [this]() { m_r.Jump(m_c, kEarly, kOk, kLate); };
    }
    // The pig in its running cycle at nLevel with its front at fFront.
    void RunAt(unsigned int nLevel, float fFront)
    {
        m_c.m_State = RUN_RUNNING;
        m_c.m_bActive = 1;
        m_c.m_Level = nLevel;
        m_r.SetAnim(RUN_CYCLE);
        m_r.m_bMoving = 1;
        m_r.m_Speed = 0.0f;
        m_r.m_Position = fFront;
    }
    // Distance from the pig's front to the next standing hurdle's edge.
    float ToNextHurdle() const
    {
        float fFront = m_r.GetFront();
        // The hurdles are built in track order, so the first edge that is not behind the front is
        // also the nearest one. With none left the result is far larger than the distances the
        // tests look for.
        for (unsigned int i = 0; i < m_r.m_HurdleCount; ++i)
        {
            float d = m_r.m_pHurdles[i].fPosition - 20.0f - fFront;
            if (d >= 0.0f)
                return d;
        }
        return 1e9f;
    }
    // A hurdle that has finished falling keeps its last animation position, so it still counts
    // here after it has come to rest.
    int Knocked() const
    {
        int n = 0;
        for (unsigned int i = 0; i < m_r.m_HurdleCount; ++i)
            n += m_r.m_pHurdles[i].fKnockPos > 0.0f ? 1 : 0;
        return n;
    }
};

TEST(HurdleRaceTest, JumpVerdictAgainstTheNextHurdle)
{
    // The first hurdle's edge is at 130; the verdict starts at "late".
    struct Case
    {
        float fToEdge;
        int nVerdict;
        const char* pszWhat;
    };
    const Case aCases[] = {
        {-5.0f, 1, "a hurdle already passed is late"},
        {0.0f, 0, "at the late bound is on time"},
        {24.0f, 0, "on time"},
        {25.0f, -1, "at the on-time bound is early"},
        {59.0f, -1, "early"},
        {60.0f, 1, "beyond reach changes nothing: still late"},
    };
    for (const Case& c : aCases)
    {
        CHurdleDriver d;
        // The front is placed c.fToEdge before the edge at 130. With -5 it stands at 135, and the
        // next edge is 195 units ahead, beyond the reach of 60, which leaves the verdict at late.
        d.RunAt(5, 130.0f - c.fToEdge);
        d.Tick(0, 1);
        EXPECT_EQ(c.nVerdict, d.m_r.m_JumpVerdict) << c.pszWhat << " (" << c.fToEdge << ")";
        EXPECT_EQ(HURDLE_JUMPING, d.m_c.m_State) << "the action key jumps from the cycle";
        EXPECT_EQ(HURDLE_ANIM_JUMP, d.m_r.m_nAnim);
    }

    // The jump is for the nearest hurdle not passed: those behind do not count.
    CHurdleDriver d;
    d.RunAt(5, 330.0f - 10.0f);
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    EXPECT_EQ(0, d.m_r.m_JumpVerdict) << "the second hurdle is 10 ahead: on time";
    EXPECT_EQ(0, d.m_r.m_pHurdles[1].nVerdict);
    EXPECT_EQ(1, d.m_r.m_pHurdles[2].nVerdict) << "the hurdle after it keeps its own";
    // At 400 the next edge, at 530, is 130 units away. The verdict of 0 from the jump before must
    // not survive into this one.
    d.RunAt(5, 400.0f);
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    EXPECT_EQ(1, d.m_r.m_JumpVerdict) << "nothing ahead within reach: late";
    EXPECT_EQ(1, d.m_r.m_pHurdles[2].nVerdict) << "and no hurdle judged";
}

TEST(HurdleRaceTest, TheActionKeyJumpsOnlyFromTheRunningCycle)
{
    const int aAnims[] = {RUN_START_S, RUN_START_M, RUN_STOP, RUN_IDLE_CYCLE, HURDLE_ANIM_JUMP};
    for (int nAnim : aAnims)
    {
        CHurdleDriver d;
        d.RunAt(5, 120.0f);
        d.m_r.SetAnim(nAnim);
        // The front is only 10 units from the edge, so a jump that got through would be judged on
        // time. Starting from 1 makes such a change to the verdict visible. The state is
        // RUN_RUNNING throughout, which leaves the animation as the only thing that can refuse the
        // jump.
        d.m_r.m_JumpVerdict = 1;
        d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
        EXPECT_EQ(RUN_RUNNING, d.m_c.m_State) << "no jump from animation " << nAnim;
        EXPECT_EQ(5u, d.m_c.m_Level) << "and no level lost from animation " << nAnim;
        EXPECT_EQ(1, d.m_r.m_JumpVerdict);
    }
}

TEST(HurdleRaceTest, EveryJumpCostsALevelEvenWhenItClears)
{
    CHurdleDriver d;
    d.RunAt(5, 120.0f);
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    ASSERT_EQ(0, d.m_r.m_JumpVerdict);
    EXPECT_EQ(4u, d.m_c.m_Level) << "an on-time jump costs one level";
    // The jump lands in the running cycle after its 8 frames, over the hurdle.
    int nTicks = 0;
    // The jump takes 8 / 25 = 0.32 s. A tick is 19,999 us, so 16 ticks come to 319,984 us, just
    // short of it, and the 17th lands the pig. The bound of 100 ends the loop if the landing does
    // not come.
    while (d.m_c.m_State == HURDLE_JUMPING && nTicks < 100)
    {
        d.m_r.Tick(kTick, 0, d.m_c);
        ++nTicks;
    }
    EXPECT_EQ(17, nTicks) << "8 frames at 25 per second";
    EXPECT_EQ(RUN_RUNNING, d.m_c.m_State);
    EXPECT_EQ(RUN_CYCLE, d.m_r.m_nAnim) << "back in the running cycle";
    EXPECT_GT(d.m_r.GetFront(), 130.0f) << "the pig moved on over the hurdle";
    EXPECT_EQ(0, d.Knocked()) << "the hurdle stands";
    EXPECT_EQ(4u, d.m_c.m_Level) << "and cost nothing more";

    // The level is unsigned, so taking one from 0 without a check would wrap round to a huge
    // value.
    d.m_c.m_Level = 0;
    d.m_r.SetAnim(RUN_CYCLE);
    d.m_c.m_State = RUN_RUNNING;
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    EXPECT_EQ(0u, d.m_c.m_Level) << "level 0 stays 0";
}

TEST(HurdleRaceTest, KnockedHurdleFallsSlidesAndLiesOnItsLastFrame)
{
    CHurdleDriver d;
    // Level 6 moves the pig 6 x 0.5 = 3 units in a tick, which takes the front from 128 across the
    // edge at 130 within the single tick below.
    d.RunAt(6, 128.0f);
    // No jump: the verdict is still "late" and the front passes 130.
    d.m_r.Tick(kTick, 0, d.m_c);
    const Hurdle& hurdle = d.m_r.m_pHurdles[0];
    EXPECT_EQ(5u, d.m_c.m_Level) << "a knocked hurdle costs a level";
    EXPECT_FLOAT_EQ(25.0f, hurdle.fKnockFps) << "its fall plays at the sprite's rate";
    EXPECT_GT(hurdle.fKnockPos, 0.0f);
    EXPECT_EQ(1, d.m_r.m_JumpVerdict);

    // The slide speed is the new level x 10 and loses a tenth per tick.
    float fPos = hurdle.fPosition;
    float fSpeed = hurdle.fSlideSpeed;
    EXPECT_FLOAT_EQ(45.0f, fSpeed) << "50 less the first tick's tenth";
    // With the pig halted, only the hurdle goes on moving. Its fall lasts 4 / 25 = 0.16 s, so 30
    // ticks, about 0.6 s, are enough to see it end.
    d.m_r.m_bMoving = 0;
    for (int i = 0; i < 30; ++i)
    {
        d.m_r.Tick(kTick, 0, d.m_c);
        // Each tick is compared with the reading before it, 45 to 40.5 to 36.45 and so on, so
        // rounding errors do not add up over the 30 ticks.
        EXPECT_NEAR(fSpeed * 0.9f, hurdle.fSlideSpeed, 1e-4f) << "tick " << i;
        fSpeed = hurdle.fSlideSpeed;
    }
    EXPECT_GT(hurdle.fPosition, fPos) << "the hurdle slid on down the track";
    // The fall stops a tenth of a frame short of the 4 frames, and a rate of 0 keeps it there.
    EXPECT_FLOAT_EQ(3.9f, hurdle.fKnockPos) << "it lies on its last frame";
    EXPECT_FLOAT_EQ(0.0f, hurdle.fKnockFps);

    // The pig runs past it again: a fallen hurdle is not knocked twice.
    d.m_r.m_bMoving = 1;
    d.m_c.m_Level = 6;
    // The hurdle has slid, so its edge is taken from where it lies now. One unit before that edge,
    // a step of 3 units crosses it.
    d.m_r.m_Position = hurdle.fPosition - 21.0f;
    d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(6u, d.m_c.m_Level) << "no level lost on a fallen hurdle";
}

TEST(HurdleRaceTest, AVerdictClearsOnlyItsOwnHurdleAndACleanOneEarnsItsBonus)
{
    CHurdleDriver d;
    d.m_r.m_ClearBonus = 150;
    d.RunAt(6, 120.0f);
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    // The jump has just taken a level. Level and score are set again so that the checks below see
    // only what crossing the hurdle does.
    d.m_c.m_Level = 6;
    d.m_c.m_Score = 0;
    for (int i = 0; i < 200 && d.m_r.GetFront() < 140.0f; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_EQ(0, d.Knocked()) << "the hurdle jumped for on time stands";
    EXPECT_EQ(150, d.m_c.m_Score) << "and earns its bonus";
    EXPECT_EQ(BONUS_EVENT, d.m_c.m_BonusIndex) << "shown like a stay bonus";
    EXPECT_EQ(150, d.m_c.m_EventBonus);
    EXPECT_STREQ("game_bonus_hurdle", d.m_c.m_pszEventBonusKey);
    EXPECT_EQ(6u, d.m_c.m_Level) << "a cleared hurdle costs nothing";

    // No jump for the second: the first one's verdict does not carry over.
    for (int i = 0; i < 200 && d.m_r.GetFront() < 340.0f; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_GT(d.m_r.m_pHurdles[1].fKnockPos, 0.0f) << "the second hurdle is knocked";
    EXPECT_EQ(150, d.m_c.m_Score) << "without a bonus";

    // An early jump before the third: it is knocked.
    d.RunAt(6, 530.0f - 40.0f);
    d.m_r.Jump(d.m_c, kEarly, kOk, kLate);
    ASSERT_EQ(-1, d.m_r.m_JumpVerdict);
    for (int i = 0; i < 200 && d.m_r.GetFront() < 540.0f; ++i)
        d.m_r.Tick(kTick, 0, d.m_c);
    EXPECT_GT(d.m_r.m_pHurdles[2].fKnockPos, 0.0f) << "an early jump knocks the hurdle";
    EXPECT_EQ(150, d.m_c.m_Score);
}

TEST(HurdleRaceTest, FromTheFirstKeyToTheFinishOverEveryHurdle)
{
    CHurdleDriver d;
    d.Tick(0, 0, 1);
    ASSERT_EQ(RUN_COUNTDOWN, d.m_c.m_State) << "any key starts the countdown";
    ASSERT_GT(d.WaitUntil(RUN_AT_START, 200), 0) << "the shot";
    int nJumps = 0, nCleared = 0;
    for (int i = 0; i < 3000 && d.m_c.m_State != CONTEST_FINISHED; ++i)
    {
        float fToEdge = d.ToNextHurdle();
        // The window from 5 to 20 lies inside the on-time range of 0 to 25. It is 15 units wide,
        // so the front cannot step over it while a tick moves the pig 15 units or less. Animation,
        // distance and level are read before the tick, because the tick changes them.
        int bJump = d.m_r.m_nAnim == RUN_CYCLE && fToEdge >= 5.0f && fToEdge < 20.0f;
        unsigned int nLevel = d.m_c.m_Level;
        d.Tick(d.m_nTicks % 5 == 0, bJump);
        if (bJump)
        {
            ++nJumps;
            nCleared += d.m_r.m_JumpVerdict == 0;
            EXPECT_EQ(HURDLE_JUMPING, d.m_c.m_State);
            EXPECT_LE(d.m_c.m_Level, nLevel) << "each jump costs a level";
        }
    }
    ASSERT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "the pig reaches the finish";
    EXPECT_EQ(3, nJumps) << "one jump per hurdle";
    EXPECT_EQ(3, nCleared) << "all on time";
    EXPECT_EQ(0, d.Knocked()) << "every hurdle stands";
    // Strictly greater, because the three bonuses alone would only equal the right-hand side; the
    // rest has to come from the taps.
    EXPECT_GT(d.m_c.m_Score, 3 * d.m_r.m_ClearBonus) << "the taps and three clear bonuses";
    for (int i = 0; i < 60 && d.m_r.m_nEndAnim == RUN_NONE; ++i)
        d.Tick(0);
    EXPECT_NE(RUN_NONE, d.m_r.m_nEndAnim) << "the end animation follows";
}

TEST(HurdleRaceTest, FromTheFirstKeyToTheFinishWithoutJumping)
{
    CHurdleDriver d;
    d.Tick(0, 0, 1);
    d.WaitUntil(RUN_AT_START, 200);
    // The verdict is late from the outset and nothing here calls Jump, so the pig meets each
    // hurdle with a verdict that knocks it over.
    ASSERT_GT(d.TapUntil(CONTEST_FINISHED, 3000), 0) << "the pig reaches the finish";
    EXPECT_EQ(3, d.Knocked()) << "every hurdle knocked, the first for want of any jump";
}

TEST(HurdleRaceTest, StandingAtTheStartDisqualifies)
{
    CHurdleDriver d;
    d.Tick(0, 0, 1);
    // The countdown counts as standing: 750 ticks are 14,999,250 us, so the
    // 751st after the first key reaches 15 s.
    int nTicks = d.WaitUntil(CONTEST_DISQUALIFIED, 1000);
    EXPECT_EQ(751, nTicks) << "15 s of standing";
    EXPECT_EQ(0, d.m_c.m_bActive);
    d.Tick(0, 1);
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State) << "the action key does nothing now";
    EXPECT_EQ(0, d.Knocked());
}

TEST(HurdleRaceTest, TuningBuildsTheRowOfHurdles)
{
    CConfig config;
    config.SetVarString("g_HR_NumHurdles", "4", 0);
    config.SetVarString("g_HR_DistanceHurdle0", "220", 0);
    config.SetVarString("g_HR_DistanceHurdles", "150", 0);
    config.SetVarString("g_HR_FinishDistance", "1495", 0);
    config.SetVarString("g_SP_IdlePsb", "7", 0);
    CHurdleRules r;
    r.ReadHurdleTuning(&config);
    ASSERT_EQ(4u, r.m_HurdleCount);
    EXPECT_FLOAT_EQ(220.0f, r.m_pHurdles[0].fPosition);
    // The first distance plus three gaps: 220 + 3 x 150 = 670.
    EXPECT_FLOAT_EQ(670.0f, r.m_pHurdles[3].fPosition);
    EXPECT_FLOAT_EQ(0.0f, r.m_pHurdles[3].fKnockPos);
    EXPECT_FLOAT_EQ(1495.0f, r.m_FinishDistance);
    EXPECT_FLOAT_EQ(7.0f, r.m_IdlePsb) << "the hurdles idle with the sprint's values";

    // The count is kept unsigned, where -3 would turn into more than four billion hurdles, so it
    // has to be held at 0 first. Reading the tuning again also replaces the row of four built
    // above.
    config.SetVarString("g_HR_NumHurdles", "-3", 0);
    r.ReadHurdleTuning(&config);
    EXPECT_EQ(0u, r.m_HurdleCount) << "a negative count builds no hurdles";
}
} // namespace
