#include "game/contests/Contest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
// A contest whose bonus takes are stand-ins: picking only compares them.
class CTakesContest : public CContest
{
public:
    CTakesContest(int nTakes)
    {
        m_pSndBonus = Fake(0);
        for (int i = 0; i < 3; ++i)
            m_apBonusTakes[i] = i < nTakes ? Fake(i + 1) : nullptr;
    }
    ~CTakesContest() override
    {
        m_pSndBonus = nullptr;
        for (CSound*& pTake : m_apBonusTakes)
            pTake = nullptr;
    }
    static CSound* Fake(int n) { return reinterpret_cast<CSound*>(&ms_anFakes[n]); }
    using CContest::PickBonusTake;
    static int ms_anFakes[4];
};
int CTakesContest::ms_anFakes[4];
} // namespace

// A bonus every few seconds never sounds like the one before, and every take
// gets its turn; without other takes the one jingle plays each time.
TEST(BonusTakes, NeverTheSameTwiceInARowAndEveryTakeInTurn)
{
    srand(7);
    for (int nTakes = 0; nTakes <= 3; ++nTakes)
    {
        CTakesContest contest(nTakes);
        std::set<CSound*> heard;
        CSound* pLast = nullptr;
        for (int i = 0; i < 40; ++i)
        {
            CSound* pTake = contest.PickBonusTake();
            ASSERT_NE(pTake, nullptr);
            if (nTakes > 0)
            {
                EXPECT_NE(pTake, pLast) << nTakes << " takes, pick " << i;
            }
            heard.insert(pTake);
            pLast = pTake;
        }
        EXPECT_EQ(heard.size(), static_cast<size_t>(nTakes + 1));
    }
}
