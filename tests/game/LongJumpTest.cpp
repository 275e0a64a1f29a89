/*
 * Plays the long jump's rules without a game around them and checks states, scores, animations and
 * texts after chosen ticks. The driver holds the rules and the contest they write to, with
 * settings small enough to work out results by hand. Some tests play whole tries from the first
 * key; others put the pig straight into its running cycle and call the jump directly. A try runs
 * from its key through the run and the jump or foul to its end, and another key then leads to the
 * next try or the finish.
 */
#include "engine/command/Config.h"
#include "game/contests/LongJumpRules.h"
#include "tests/game/RunUpDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using gametest::kTick;

// A long jump with the take-off line at 300, a jump of 10 frames and a fall
// of 6, and a tenth of a metre per track unit.
class CLongJumpDriver : public gametest::CRunUpDriver<CLongJumpRules>
{
public:
    CLongJumpDriver()
    {
        m_r.m_JumpDistance = 300.0f;
        m_r.m_WidthFac = 0.1f;
        // The jump's own animations are numbered after the shared running ones, so RUN_ANIM_COUNT
        // comes off to get an index into these arrays.
        m_r.m_anJumpFrames[LONGJUMP_ANIM_FALL - RUN_ANIM_COUNT] = 6;
        m_r.m_afJumpFps[LONGJUMP_ANIM_FALL - RUN_ANIM_COUNT] = 25.0f;
        m_r.m_anJumpFrames[LONGJUMP_ANIM_JUMP - RUN_ANIM_COUNT] = 10;
        m_r.m_afJumpFps[LONGJUMP_ANIM_JUMP - RUN_ANIM_COUNT] = 25.0f;
        m_fnAction = [this]() { m_r.Jump(m_c); };
    }
    // The pig in its running cycle at nLevel and fPosition.
    void RunAt(unsigned int nLevel, float fPosition, float fSpeed)
    {
        m_c.m_State = LONGJUMP_RUNNING;
        m_c.m_bActive = 1;
        m_c.m_Level = nLevel;
        m_r.SetAnim(RUN_CYCLE);
        m_r.m_bMoving = 1;
        m_r.m_Speed = fSpeed;
        m_r.m_Position = fPosition;
    }
    // A try from its key: taps every fifth tick until the pig is in its
    // running cycle at or beyond fJumpAt, then the action key (never with
    // fJumpAt below 0); ticks on to the end of the try.
    void Try(float fJumpAt)
    {
        Tick(0, 0, 1);
        for (int i = 0; i < 3000 && m_c.m_State != LONGJUMP_TRY_OVER; ++i)
        {
            // Judged before the tick, so the key falls on the tick after the one that brought the
            // pig to fJumpAt. Outside the running cycle the jump would be refused, so the key
            // waits for it.
            int bJump = fJumpAt >= 0.0f && m_c.m_State == LONGJUMP_RUNNING &&
                        m_r.m_nAnim == RUN_CYCLE && m_r.m_Position >= fJumpAt;
            Tick(m_nTicks % 5 == 0 && Running(), bJump);
            if (m_c.m_State == CONTEST_DISQUALIFIED)
                return;
        }
    }
    // Limits the taps to the start and the run. A rhythm key after the end of a try can count as
    // the key for the next one.
    int Running() const
    {
        return m_c.m_State == LONGJUMP_AT_START || m_c.m_State == LONGJUMP_RUNNING;
    }
    std::string Shown() const
    {
        char sz[32];
        CTryRules::StaticFormatMetres(m_r.m_JumpResult, sz, sizeof(sz));
        return sz;
    }
};

TEST(LongJumpTest, ThreeTriesFromTheFirstKeyToTheBestScore)
{
    CLongJumpDriver d;
    for (int i = 0; i < 10; ++i)
        d.Tick(0);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "waiting for any key";
    EXPECT_EQ(0, d.m_c.m_bActive);

    // A jump from behind the line is measured.
    d.Try(250.0f);
    ASSERT_EQ(LONGJUMP_TRY_OVER, d.m_c.m_State);
    EXPECT_GT(d.m_r.m_JumpResult, 0.0f) << "a width past the line";
    d.Tick(0);
    EXPECT_EQ(0, d.m_c.m_bActive) << "the clock stands between tries";
    unsigned int nFirst = static_cast<unsigned int>(d.m_c.m_Score);
    EXPECT_GT(nFirst, 0u);
    d.Tick(0, 0, 1);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "a key after the try: the next one";
    EXPECT_EQ(1, d.m_r.m_TriesDone);
    EXPECT_EQ(0, d.m_c.m_Score) << "each try scores from 0";
    EXPECT_EQ(0u, d.m_c.m_Level);
    d.Tick(0);
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_Position) << "back at the start";

    // Running past the line without jumping fouls with a fall.
    int bFell = 0;
    // Played out here and not through Try, because the fall and the stopped clock have to be seen
    // in the ticks between.
    d.Tick(0, 0, 1);
    for (int i = 0; i < 3000 && d.m_c.m_State != LONGJUMP_TRY_OVER; ++i)
    {
        d.Tick(d.m_nTicks % 5 == 0 && d.Running());
        bFell |= d.m_r.m_nAnim == LONGJUMP_ANIM_FALL;
        if (d.m_c.m_State == LONGJUMP_FOULED)
        {
            EXPECT_EQ(0, d.m_c.m_bActive) << "a fall ends the rhythm";
        }
    }
    EXPECT_TRUE(bFell) << "the foul plays the fall";
    EXPECT_EQ("0.00 m", d.Shown()) << "a foul measures nothing";
    d.Tick(0, 0, 1);

    // Jumping from beyond the line fouls too, though the jump plays.
    d.Try(310.0f);
    ASSERT_EQ(LONGJUMP_TRY_OVER, d.m_c.m_State);
    EXPECT_EQ("0.00 m", d.Shown());
    d.Tick(0, 0, 1);

    EXPECT_EQ(CONTEST_FINISHED, d.m_c.m_State) << "finished after the third try";
    ASSERT_EQ(3, d.m_r.m_TryScores.GetCount());
    EXPECT_EQ(nFirst, d.m_r.m_TryScores[0]);
    // A tick in the finished state puts the best try's score in place of the last one's.
    d.Tick(0);
    unsigned int nBest = d.m_r.m_TryScores[0];
    for (int i = 1; i < 3; ++i)
        nBest = d.m_r.m_TryScores[i] > nBest ? d.m_r.m_TryScores[i] : nBest;
    EXPECT_EQ(nBest, static_cast<unsigned int>(d.m_c.m_Score)) << "the best try's score";
    EXPECT_EQ(RUN_END_HAPPY, d.m_r.m_nEndAnim) << "the end animation, chosen once";
}

TEST(LongJumpTest, TheWidthStaysWhileTheRhythmKeyIsStillTapped)
{
    CLongJumpDriver d;
    d.m_c.m_ExitDelay = 1.5f;
    d.Try(250.0f);
    ASSERT_EQ(LONGJUMP_TRY_OVER, d.m_c.m_State);
    std::string sWidth = d.Shown();
    // A child tapping on at five taps a second: 1.5 s is 75 ticks.
    for (int i = 0; i < 74; ++i)
        d.Tick(i % 10 == 0);
    // 74 ticks of about 0.02 s make 1.48 s, just short of the delay, and the eight taps among them
    // must not start the next try.
    EXPECT_EQ(LONGJUMP_TRY_OVER, d.m_c.m_State) << "keys in the first 1.5 s are ignored";
    EXPECT_EQ(0, d.m_r.IsTryOverDelayOver(d.m_c.m_ExitDelay)) << "no prompt yet";
    EXPECT_EQ(sWidth, d.Shown()) << "the width stays readable";
    // These bring the count to 76 ticks, one past the 75 that make 1.5 s, so rounding in the
    // summed time does not decide the result.
    d.Tick(0);
    d.Tick(0);
    EXPECT_EQ(1, d.m_r.IsTryOverDelayOver(d.m_c.m_ExitDelay));
    d.Tick(1);
    EXPECT_EQ(CONTEST_WAITING, d.m_c.m_State) << "then a key starts the next try";
    EXPECT_FLOAT_EQ(0.0f, d.m_r.m_TryOverTime) << "and the next try's end waits again";
}

TEST(LongJumpTest, BestTryChosenUnsigned)
{
    CLongJumpDriver d;
    d.m_c.m_State = CONTEST_FINISHED;
    d.m_r.m_TryScores.Add(5u);
    // As a signed number this is negative, and 7 would come out as the best.
    d.m_r.m_TryScores.Add(0x80000000u);
    d.m_r.m_TryScores.Add(7u);
    d.Tick(0);
    EXPECT_EQ(0x80000000u, static_cast<unsigned int>(d.m_c.m_Score))
        << "a score with the top bit set is the largest";
    EXPECT_EQ(RUN_END_HAPPY, d.m_r.m_nEndAnim) << "and it is compared unsigned for the end too";
}

TEST(LongJumpTest, WidthGrowsWithTheLevelAndTheGlideWithTheSpeed)
{
    struct Case
    {
        unsigned int nLevel;
        float fTakeoff;
        float fSpeed;
    };
    // Flight: 10 frames x 0.5 x the take-off level; glide: the pig moves on
    // for 10 x speed x 0.05 frames.
    const Case aCases[] = {{4, 290.0f, 4.0f}, {8, 290.0f, 8.0f}, {8, 200.0f, 8.0f}};
    // Worked through: level 4 from 290 flies at least 20 units to 310, 10 past the line, for about
    // 1 metre; level 8 from 290 flies 40 to 330, for about 3 metres; level 8 from 200 gets to
    // about 240, short of the line, and shows no width.
    for (const Case& c : aCases)
    {
        CLongJumpDriver d;
        d.RunAt(c.nLevel, c.fTakeoff, c.fSpeed);
        d.m_r.Jump(d.m_c);
        ASSERT_EQ(LONGJUMP_JUMPING, d.m_c.m_State);
        EXPECT_EQ(c.nLevel - 1, d.m_c.m_Level) << "a jump costs a level";
        int nGlide = 0;
        while (d.m_c.m_State == LONGJUMP_JUMPING && nGlide < 1000)
        {
            d.m_r.Tick(kTick, 0, d.m_c);
            nGlide += d.m_r.m_bMoving;
        }
        ASSERT_EQ(LONGJUMP_TRY_OVER, d.m_c.m_State);
        float fGlideFrames = 10.0f * c.fSpeed * 0.05f;
        // At 25 fps a tick advances the animation by just under half a frame. Speed 4 gives 2
        // frames or about 4 ticks, speed 8 gives 4 frames or about 8; 1.5 ticks either way are
        // allowed.
        EXPECT_NEAR(fGlideFrames / 0.499975f, static_cast<float>(nGlide), 1.5f)
            << "glide ticks at speed " << c.fSpeed;
        float fPosition = d.m_r.m_Position;
        // Uses the real flight but the case's own take-off point, because the pig's position has
        // moved on with the glide by now.
        float fWidth = (c.fTakeoff + d.m_r.m_Flight - 300.0f) * 0.1f;
        EXPECT_GE(d.m_r.m_Flight, 10.0f * 0.5f * static_cast<float>(c.nLevel))
            << "the flight grows with the take-off level";
        if (fWidth > 0.0f)
            EXPECT_FLOAT_EQ(fWidth, d.m_r.m_JumpResult) << "width from the take-off point";
        else
            EXPECT_EQ("0.00 m", d.Shown()) << "a negative width shows as none";
        EXPECT_EQ(static_cast<int>(d.m_r.m_JumpResult * 100.0f), d.m_c.m_Score)
            << "each metre adds its bonus to the try";
        // At 100 points a metre, 0.01 metres is the first width worth a whole point; below it the
        // index stays -1.
        EXPECT_EQ(fWidth >= 0.01f ? BONUS_EVENT : -1, d.m_c.m_BonusIndex) << "shown when earned";
        EXPECT_GT(fPosition, c.fTakeoff) << "the pig glided on";
    }
}

TEST(LongJumpTest, TheActionKeyJumpsOnlyFromTheRunningCycle)
{
    const int aAnims[] = {RUN_START_S, RUN_START_M, RUN_STOP, RUN_IDLE_START, LONGJUMP_ANIM_JUMP};
    for (int nAnim : aAnims)
    {
        CLongJumpDriver d;
        d.RunAt(5, 100.0f, 5.0f);
        // Replaces the running cycle that RunAt has just set. At 100 the line is still far off, so
        // the refusal comes from the animation and not from a foul.
        d.m_r.SetAnim(nAnim);
        d.m_r.Jump(d.m_c);
        EXPECT_EQ(LONGJUMP_RUNNING, d.m_c.m_State) << "no jump from animation " << nAnim;
        EXPECT_EQ(5u, d.m_c.m_Level);
    }
    CLongJumpDriver d;
    d.RunAt(5, 301.0f, 5.0f);
    d.m_r.Jump(d.m_c);
    EXPECT_EQ(LONGJUMP_FOULED, d.m_c.m_State) << "beyond the line the jump is a foul";
    EXPECT_EQ(LONGJUMP_ANIM_JUMP, d.m_r.m_nAnim) << "with the jump's animation";
    EXPECT_EQ(5u, d.m_c.m_Level);
}

TEST(LongJumpTest, StandingAtTheStartDisqualifies)
{
    CLongJumpDriver d;
    d.Tick(0, 0, 1);
    ASSERT_EQ(LONGJUMP_AT_START, d.m_c.m_State) << "no countdown: the key starts the try";
    EXPECT_EQ(1, d.m_c.m_bActive) << "and the race clock";
    unsigned int nCues = 0;
    for (int i = 0; i < 1000 && d.m_c.m_State != CONTEST_DISQUALIFIED; ++i)
        nCues |= d.Tick(0);
    EXPECT_EQ(CONTEST_DISQUALIFIED, d.m_c.m_State);
    EXPECT_EQ(CUE_WARNING | CUE_DEFAULTED, nCues & (CUE_WARNING | CUE_DEFAULTED));
    EXPECT_EQ(0, d.m_c.m_Score) << "a disqualified pig scores nothing";
    EXPECT_EQ(0u, nCues & CUE_STARTER) << "no starter's shot";
}

TEST(LongJumpTest, MetresAndTryTexts)
{
    struct Metres
    {
        float f;
        const char* psz;
    };
    // A plain format with two decimals would turn -0.001 into -0.00, so negative values have to
    // become 0 before they are written.
    const Metres aMetres[] = {
        {7.254f, "7.25 m"}, {0.0f, "0.00 m"}, {-3.2f, "0.00 m"}, {-0.001f, "0.00 m"}};
    for (const Metres& m : aMetres)
    {
        char sz[32];
        CTryRules::StaticFormatMetres(m.f, sz, sizeof(sz));
        EXPECT_STREQ(m.psz, sz) << m.f;
    }
    struct Try
    {
        const char* pszFormat;
        const char* psz;
    };
    // The first %d takes the number, %% becomes one percent sign, and other conversions stay as
    // text, as there are no values for them. A null format gives an empty text.
    const Try aTries[] = {
        {" Try %d", " Try 2"}, {"%s %d %d", "%s 2 %d"}, {"100%% %d", "100% 2"},
        {"Try", "Try"},        {nullptr, ""},
    };
    for (const Try& t : aTries)
    {
        char sz[32];
        CTryRules::StaticFormatTry(t.pszFormat, 2, sz, sizeof(sz));
        EXPECT_STREQ(t.psz, sz) << "only the first %d is the number: "
                                << (t.pszFormat ? t.pszFormat : "(none)");
    }
    char szSmall[4];
    CTryRules::StaticFormatTry("Try %d", 12, szSmall, sizeof(szSmall));
    EXPECT_STREQ("Try", szSmall) << "cut to the buffer";
}

TEST(LongJumpTest, TuningWithItsOwnPrefix)
{
    CConfig config;
    config.SetVarString("g_JU_Trys", "2", 0);
    config.SetVarString("g_JU_JumpDistance", "700", 0);
    config.SetVarString("g_JU_WidthFac", "0.08", 0);
    config.SetVarString("g_JU_IdlePsb", "9", 0);
    config.SetVarString("g_JU_ScoreHappy", "1600", 0);
    config.SetVarString("g_JU_Fps03", "16", 0);
    // The same setting under another prefix and with another value: a 3 in m_IdlePsb below would
    // mean that the prefixes were mixed up.
    config.SetVarString("g_SP_IdlePsb", "3", 0);
    CLongJumpRules r;
    // The first reading finds no metre bonus and falls back to the default; the second, into the
    // same object, must replace that default with 0.
    r.ReadJumpTuning(&config);
    EXPECT_FLOAT_EQ(LONGJUMP_DEFAULT_METRE_BONUS, r.m_MetreBonus) << "a file without the bonus";
    config.SetVarString("g_JU_MetreBonus", "0", 0);
    r.ReadJumpTuning(&config);
    EXPECT_FLOAT_EQ(0.0f, r.m_MetreBonus) << "a bonus of 0 is a setting, not a missing one";
    EXPECT_EQ(2, r.m_TryCount);
    EXPECT_FLOAT_EQ(700.0f, r.m_JumpDistance);
    EXPECT_FLOAT_EQ(0.08f, r.m_WidthFac);
    EXPECT_FLOAT_EQ(9.0f, r.m_IdlePsb) << "the long jump idles with its own values";
    EXPECT_EQ(1600u, r.m_ScoreHappy);
    EXPECT_FLOAT_EQ(16.0f, r.m_Fps[3]);
}
} // namespace
