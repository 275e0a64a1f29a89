// The champion's ceremony on the award screen and the medals beside each
// sport's result.

#include "engine/command/Config.h"
#include "engine/core/Timer.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"

#include <cstdio>

// Drops the ceremony's resources outside the results states, loads only medals for results and
// standings, and for the award builds the podium from RankPlayers and starts the clock
// AwardSeconds reads.
void CHogathlon::EnterCeremony(int nState)
{
    int bResults = nState == STATE_RESULTS || nState == STATE_PRELIMINARY || nState == STATE_AWARD;
    if (!bResults)
    {
        m_Ceremony.Unload();
        return;
    }
    if (nState != STATE_AWARD)
    {
        m_Ceremony.LoadMedals(GetFileSys(), m_pRenderDevice);
        return;
    }
    // A party's first three stand on the podium in their own colours.
    int anPlaces[3] = {-1, -1, -1};
    if (m_nMode == MODE_MULTIPLAYER)
    {
        int anOrder[PLAYERS_MAX];
        int nCount = RankPlayers(anOrder);
        // With two players the third place stays -1.
        for (int i = 0; i < 3 && i < nCount; ++i)
            anPlaces[i] = anOrder[i];
    }
    m_Ceremony.Load(GetFileSys(), m_pRenderDevice, m_pSoundDevice, anPlaces);
    // Taken after the load, so loading time is not counted.
    m_nAwardStart = GetTimer()->GetTime();
    m_Ceremony.PlayFanfare(m_pSoundDevice);
}

float CHogathlon::AwardSeconds() const
{
    return static_cast<float>(GetTimer()->GetTime() - m_nAwardStart) / 1000000.0f;
}

// Returns -1 for no medal, else 0 to 2, rising with the score.
int CHogathlon::MedalOf(int nSport, unsigned int nScore) const
{
    const char* pszPrefix = SportTuningPrefix(nSport);
    if (pszPrefix == nullptr || nScore == 0)
        return -1;
    // The rating's own thresholds (unsigned, like the contests' rating).
    char szGood[32], szFair[32];
    snprintf(szGood, sizeof(szGood), "g_%s_ScoreGood", pszPrefix);
    snprintf(szFair, sizeof(szFair), "g_%s_ScoreFair", pszPrefix);
    unsigned int nGood = static_cast<unsigned int>(GetConfig()->GetVarFloat(szGood));
    unsigned int nFair = static_cast<unsigned int>(GetConfig()->GetVarFloat(szFair));
    // Reaching a threshold is not enough: with 100 and 50, 101 gives 2 but 100 gives 1.
    return nScore > nGood ? 2 : (nScore > nFair ? 1 : 0);
}

// Insertion sort by falling total; anOrder needs room for PLAYERS_MAX indices.
int CHogathlon::RankPlayers(int* anOrder) const
{
    int nCount = m_nPlayerCount < PLAYERS_MAX ? m_nPlayerCount : PLAYERS_MAX;
    for (int i = 0; i < nCount; ++i)
    {
        int j = i;
        // Strict comparison keeps tied players in order: totals 50, 80, 50 give 1, 0, 2.
        for (; j > 0 && m_Players[anOrder[j - 1]].GetTotal() < m_Players[i].GetTotal(); --j)
            anOrder[j] = anOrder[j - 1];
        anOrder[j] = i;
    }
    return nCount;
}
