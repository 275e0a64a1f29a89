// The balance that a change of the data or the rules must not break: the bot
// plays the shipped game and, tapping steadily with the action key at the
// right moments, must earn the rating of the table below in every sport, and
// every sport must end. One run per case, one seed, a short play cap: the
// full picture is `make balance`.

#include "tools/botplay/Balance.h"
#include "tools/botplay/Workers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace
{
enum RATING
{
    BAD,
    FAIR,
    GOOD,
};

// A sport must end well within this much play at these rates.
const int PLAY_CAP_SECONDS = 90;

struct Target
{
    int bKids;
    int nSport;
    float fRate;
    int nRating;
    // Why the shipped tuning does not meet the rating yet; the case is
    // skipped with this reason until it does. Null: it must hold.
    const char* pszPending;
};

// Normal mode: 4 taps/s bad, 6 fair, 8 good. Kids mode: 3, 4.5 and 6.
const Target kTargets[] = {
    {0, 0, 4.0f, BAD, nullptr}, {0, 0, 6.0f, FAIR, nullptr}, {0, 0, 8.0f, GOOD, nullptr},
    {0, 1, 4.0f, BAD, nullptr}, {0, 1, 6.0f, FAIR, nullptr}, {0, 1, 8.0f, GOOD, nullptr},
    {0, 2, 4.0f, BAD, nullptr}, {0, 2, 6.0f, FAIR, nullptr}, {0, 2, 8.0f, GOOD, nullptr},
    {0, 3, 4.0f, BAD, nullptr}, {0, 3, 6.0f, FAIR, nullptr}, {0, 3, 8.0f, GOOD, nullptr},
    {0, 4, 4.0f, BAD, nullptr}, {0, 4, 6.0f, FAIR, nullptr}, {0, 4, 8.0f, GOOD, nullptr},
    {0, 5, 4.0f, BAD, nullptr}, {0, 5, 6.0f, FAIR, nullptr}, {0, 5, 8.0f, GOOD, nullptr},
    {0, 6, 4.0f, BAD, nullptr}, {0, 6, 6.0f, FAIR, nullptr}, {0, 6, 8.0f, GOOD, nullptr},
    {1, 0, 3.0f, BAD, nullptr}, {1, 0, 4.5f, FAIR, nullptr}, {1, 0, 6.0f, GOOD, nullptr},
    {1, 1, 3.0f, BAD, nullptr}, {1, 1, 4.5f, FAIR, nullptr}, {1, 1, 6.0f, GOOD, nullptr},
    {1, 2, 3.0f, BAD, nullptr}, {1, 2, 4.5f, FAIR, nullptr}, {1, 2, 6.0f, GOOD, nullptr},
    {1, 3, 3.0f, BAD, nullptr}, {1, 3, 4.5f, FAIR, nullptr}, {1, 3, 6.0f, GOOD, nullptr},
    {1, 4, 3.0f, BAD, nullptr}, {1, 4, 4.5f, FAIR, nullptr}, {1, 4, 6.0f, GOOD, nullptr},
    {1, 5, 3.0f, BAD, nullptr}, {1, 5, 4.5f, FAIR, nullptr}, {1, 5, 6.0f, GOOD, nullptr},
    {1, 6, 3.0f, BAD, nullptr}, {1, 6, 4.5f, FAIR, nullptr}, {1, 6, 6.0f, GOOD, nullptr},
};

void PrintTo(const Target& t, std::ostream* pOut)
{
    *pOut << BalanceSportName(t.nSport) << (t.bKids ? ", kids" : ", normal") << " at " << t.fRate
          << " taps/s";
}

std::string TargetName(const ::testing::TestParamInfo<Target>& info)
{
    const Target& t = info.param;
    std::string s = BalanceSportName(t.nSport);
    std::string sName = t.bKids ? "Kids" : "Normal";
    for (char c : s)
        if (isalnum(static_cast<unsigned char>(c)))
            sName += c;
    sName += "At" + std::to_string(static_cast<int>(t.fRate * 10.0f + 0.5f));
    return sName;
}

class BalanceTest : public ::testing::TestWithParam<Target>
{
};
} // namespace

TEST_P(BalanceTest, SteadyTapperEndsWithTheRatingOfTheRate)
{
    const Target& t = GetParam();
    std::string sDir = MakeTempDir("trotters-balance-test-");
    ASSERT_FALSE(sDir.empty());
    std::string sError;
    if (!PrepareBotDir(TROTTERS_BINARY_DIR, sDir, sError))
    {
        RemoveDir(sDir);
        GTEST_SKIP() << sError;
    }
    BalanceOptions options = {};
    options.fJitter = 0.1f;
    options.fTimingError = 0.15f;
    options.fSpinTime = 8.0f;
    options.nPlayCapSeconds = PLAY_CAP_SECONDS;
    BalanceJob job = {t.bKids, t.nSport, t.fRate, 1, CBotPlayer::TIMING_GOOD};
    std::vector<BalanceJob> aJobs = {job};
    int nTaken = 0;
    BalanceRun run = {};
    PlayBalanceJobs(
        sDir, options, aJobs, [&]() { return nTaken++ == 0 ? 0 : -1; },
        [&](int, const BalanceRun& r) { run = r; });
    RemoveDir(sDir);

    ASSERT_TRUE(run.bPlayed) << "the contest did not start";
    EXPECT_TRUE(run.bEnded) << "still going after " << PLAY_CAP_SECONDS << " s of play";
    EXPECT_TRUE(run.bLeft && !run.bStuck) << "the game never went on to the results";
    EXPECT_FALSE(run.bDisqualified);
    if (t.pszPending && run.nRating != t.nRating)
        GTEST_SKIP() << t.pszPending << ": " << RatingName(run.nRating) << " with " << run.nScore
                     << " points (fair above " << run.nScoreFair << ", good above "
                     << run.nScoreGood << ")";
    EXPECT_EQ(RatingName(run.nRating), std::string(RatingName(t.nRating)))
        << run.nScore << " points (fair above " << run.nScoreFair << ", good above "
        << run.nScoreGood << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, BalanceTest, ::testing::ValuesIn(kTargets), TargetName);
