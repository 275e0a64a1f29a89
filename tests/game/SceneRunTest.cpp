// Whole runs of all seven events, played by one steady tapper: ten taps a
// second and the action key now and then, until ten seconds of live
// rhythm have passed in the contest; then only the keys that move on from a
// try or leave the end, so that every event comes to an end by itself.

#include "game/contests/Contest.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/ScenePlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using gametest::CScenePlay;
using gametest::CScenePlayGame;

CScenePlayGame::PLAYER SteadyTapper()
{
    auto pContest = std::make_shared<const CContest*>(nullptr);
    auto pnFrame = std::make_shared<int>(0);
    auto pnActive = std::make_shared<int>(0);
    return [=](CScenePlayGame&, CContest& contest) -> int
    {
        if (*pContest != &contest)
        {
            *pContest = &contest;
            *pnFrame = *pnActive = 0;
        }
        int nFrame = (*pnFrame)++;
        if (contest.m_bActive)
            ++*pnActive;
        int bOver = contest.m_State == CONTEST_FINISHED || contest.m_State == CONTEST_DISQUALIFIED;
        if (bOver || !contest.m_bActive || *pnActive < 500)
        {
            if (nFrame % 5 == 0)
                CScenePlay::Press(CScenePlay::KEY_SPACE);
            else if (contest.m_bActive && nFrame % 37 == 0)
                CScenePlay::Press(CScenePlay::KEY_RETURN);
        }
        return 1;
    };
}

// The overall table before anyone has played holds totals of steady play
// over whole events; a tapper who stops after ten seconds tops only one whose
// defaults are low.
void LowOverallDefaults(CScenePlay& play)
{
    std::string sLow;
    for (int k = 1; k <= 7; ++k)
        sLow += "set g_Highscore0" + std::to_string(k) + " " + std::to_string(8 - k) + "\r\n";
    std::ofstream(play.m_dir / "data/customize.cfg", std::ios::binary | std::ios::app) << sLow;
    std::ofstream(play.m_dir / "data/customize-K.cfg", std::ios::binary)
        << gametest::ReadArchived(play.m_dir.Path(), "data/customize-K.cfg") << sLow;
}

TEST(SceneRunTest, SinglePlayerRunEndsOnTheAwardAndEntersTheTotal)
{
    CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    LowOverallDefaults(play);
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
        ASSERT_NE(nullptr, ClassOfSportIndex(i)) << SportClassName(i) << " is not registered";
    ASSERT_GT(play.PlayRun(CHogathlon::MODE_SINGLEPLAYER, {"Tapper"}, SteadyTapper()), 0)
        << play.m_sLog;
    ASSERT_EQ(static_cast<size_t>(SPORT_INDEX_COUNT), play.m_aPlayed.size()) << play.m_sLog;
    unsigned int nTotal = 0;
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
    {
        EXPECT_EQ(i, play.m_aPlayed[i].nSport) << "the sports in their order";
        EXPECT_TRUE(play.m_aPlayed[i].nState == CONTEST_FINISHED ||
                    play.m_aPlayed[i].nState == CONTEST_DISQUALIFIED)
            << "sport " << i << " came to an end, state " << play.m_aPlayed[i].nState;
        nTotal += static_cast<unsigned int>(play.m_aPlayed[i].nScore);
    }
    EXPECT_EQ(CHogathlon::STATE_RESULTS, play.m_nEndState) << "from the award to the results";
    EXPECT_EQ("Tapper", play.m_sBestName) << "a steady tapper tops the overall table";
    EXPECT_EQ(nTotal, play.m_nBestTotal) << "with the sum of the seven scores";
}

TEST(SceneRunTest, MultiplayerRunPlaysEveryEventTwice)
{
    CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
        ASSERT_NE(nullptr, ClassOfSportIndex(i)) << SportClassName(i) << " is not registered";
    ASSERT_GT(play.PlayRun(CHogathlon::MODE_MULTIPLAYER, {"Ann", "Bob"}, SteadyTapper()), 0)
        << play.m_sLog;
    ASSERT_EQ(static_cast<size_t>(2 * SPORT_INDEX_COUNT), play.m_aPlayed.size()) << play.m_sLog;
    for (size_t i = 0; i < play.m_aPlayed.size(); ++i)
    {
        EXPECT_EQ(static_cast<int>(i / 2), play.m_aPlayed[i].nSport) << "turn " << i;
        EXPECT_EQ(static_cast<int>(i % 2), play.m_aPlayed[i].nPlayer) << "turn " << i;
    }
    EXPECT_EQ(CHogathlon::STATE_AWARD, play.m_nEndState) << "the run ends on the award screen";
}
} // namespace

namespace
{
TEST(SceneRunTest, KidsSinglePlayerRunEndsOnTheAward)
{
    CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
        ASSERT_NE(nullptr, ClassOfSportIndex(i)) << SportClassName(i) << " is not registered";
    play.m_bKids = 1;
    LowOverallDefaults(play);
    ASSERT_GT(play.PlayRun(CHogathlon::MODE_SINGLEPLAYER, {"Kid"}, SteadyTapper()), 0)
        << play.m_sLog;
    ASSERT_EQ(static_cast<size_t>(SPORT_INDEX_COUNT), play.m_aPlayed.size()) << play.m_sLog;
    EXPECT_EQ(CHogathlon::STATE_RESULTS, play.m_nEndState);
    EXPECT_EQ("Kid", play.m_sBestName);
}
} // namespace

namespace
{
// A training sprint tapped at eight a second through the countdown and a few
// seconds of running, then left standing: the pig is disqualified with
// nothing scored, and a key after the exit delay leads to the results.
TEST(SceneRunTest, ASprintLeftStandingAfterTheCountdownEndsOnTheResults)
{
    CScenePlay play;
    if (!play.Prepare())
        GTEST_SKIP() << "the game's data is not built";
    int nFrame = 0, nOutAt = -1, nPeakScore = 0;
    int nFrames = play.Play(SPORT_SPRINT,
                            [&](CScenePlayGame&, CContest& contest) -> int
                            {
                                ++nFrame;
                                nPeakScore =
                                    contest.m_Score > nPeakScore ? contest.m_Score : nPeakScore;
                                if (contest.m_State == CONTEST_DISQUALIFIED && nOutAt < 0)
                                    nOutAt = nFrame;
                                // Through the countdown (and any idle in it) and
                                // 3 s of running; later, keys only once the pig is
                                // out and the delay has passed.
                                if (contest.m_RaceTime < 3000000 && nFrame % 6 == 0)
                                    CScenePlay::Press(CScenePlay::KEY_SPACE);
                                if (nOutAt > 0 && nFrame == nOutAt + 100)
                                    CScenePlay::Press(CScenePlay::KEY_SPACE);
                                return nFrame < 3000;
                            });
    ASSERT_GT(nFrames, 0) << play.m_sLog;
    ASSERT_GT(nOutAt, 0) << "the standing pig is disqualified";
    EXPECT_GT(nPeakScore, 0) << "after scoring while it ran";
    ASSERT_EQ(1u, play.m_aPlayed.size());
    EXPECT_EQ(CONTEST_DISQUALIFIED, play.m_aPlayed[0].nState);
    EXPECT_EQ(0, play.m_aPlayed[0].nScore) << "a disqualified pig keeps nothing";
    EXPECT_EQ(CHogathlon::STATE_RESULTS, play.m_nEndState) << "the key leads to the results";
    EXPECT_LT(nFrames, nOutAt + 110) << "at once";
}
} // namespace
