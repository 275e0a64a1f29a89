/*
 * Checks the result text and the text key that FormatResult delivers for six events, and how
 * CTryRules keeps the best of several tries. The contests are never run: their result fields are
 * set directly, through small subclasses where the test needs a setter.
 */
#include "game/contests/Javelin.h"
#include "game/contests/LongJump.h"
#include "game/contests/Shotput.h"
#include "game/contests/Skipping.h"
#include "game/contests/Sprint.h"
#include "game/contests/Weightlifting.h"

#include <gtest/gtest.h>

#include <string>

// What the display shows when an event is over: the event's own result, not
// a race clock that says nothing about a jump or a lift.
namespace
{
// Reaches the fields the display reads.
class CLift : public CWeightlifting
{
public:
    void Held(int64_t n) { m_HeldTime = n; }
};
class CRope : public CSkipping
{
public:
    void Skips(int n) { m_nSkips = n; }
};

std::string Result(CContest& contest, const char* pszKey)
{
    char sz[64];
    EXPECT_STREQ(pszKey, contest.FormatResult(sz, sizeof(sz)));
    return sz;
}

TEST(EventResultTest, EachEventShowsItsOwnResult)
{
    CSprint sprint;
    // Microseconds: 12345678 is 12.345678 s, shown as 12 seconds and 34 hundredths, cut and not
    // rounded to 35.
    sprint.m_RaceTime = 12345678;
    EXPECT_EQ("00:12:34", Result(sprint, "game_time")) << "a race shows its time";

    CLongJump jump;
    jump.m_BestMetres = 5.25f;
    EXPECT_EQ("5.25 m", Result(jump, "game_result_width"));
    CJavelin javelin;
    javelin.m_BestMetres = 41.5f;
    EXPECT_EQ("41.50 m", Result(javelin, "game_result_distance"));
    CShotput hammer;
    hammer.m_BestThrow = 18.0f;
    EXPECT_EQ("18.00 m", Result(hammer, "game_result_hammer"));
    CLift lift;
    // 3.25 s in microseconds, shown with one decimal.
    lift.Held(3250000);
    EXPECT_EQ("3.2 s", Result(lift, "game_result_lift"));
    CRope rope;
    rope.Skips(57);
    EXPECT_EQ("57", Result(rope, "game_result_skips"));
}

TEST(EventResultTest, TheBestTryCountsNotTheLast)
{
    CTryRules tries;
    CContestRules contest;
    tries.m_TryCount = 3;
    // Three tries use up m_TryCount, so the third, worth 0, also finishes the contest.
    for (float fMetres : {4.0f, 6.5f, 0.0f})
        tries.EndTry(contest, fMetres);
    EXPECT_EQ(CONTEST_FINISHED, contest.m_State);
    EXPECT_FLOAT_EQ(6.5f, tries.m_BestMetres) << "a foul after the best jump keeps it";
}
} // namespace
