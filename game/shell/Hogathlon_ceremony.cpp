// The champion's ceremony on the award screen and the medals beside each
// sport's result.

#include "engine/command/Config.h"
#include "engine/core/Timer.h"
#include "engine/graphics/TextBox.h"
#include "engine/ui/Language.h"
#include "game/contests/PlayerColours.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "game/shell/TextFormat.h"

#include <cstdio>
#include <cstring>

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

int CHogathlon::RankPlayers(int* anOrder, int* anPlaces) const
{
    int nCount = m_nPlayerCount < PLAYERS_MAX ? m_nPlayerCount : PLAYERS_MAX;
    for (int i = 0; i < nCount; ++i)
    {
        int j = i;
        for (; j > 0 && m_Players[anOrder[j - 1]].GetTotal() < m_Players[i].GetTotal(); --j)
            anOrder[j] = anOrder[j - 1];
        anOrder[j] = i;
    }
    // Equal totals share their place; the next total takes the place after
    // all of them (1, 1, 3).
    for (int i = 0; anPlaces && i < nCount; ++i)
        anPlaces[i] =
            i > 0 && m_Players[anOrder[i]].GetTotal() == m_Players[anOrder[i - 1]].GetTotal()
                ? anPlaces[i - 1]
                : i + 1;
    return nCount;
}

const char* CHogathlon::KidsText(const char* pszKey) const
{
    // Kids mode has its own words where the table has them.
    if (m_bKids)
    {
        char szKey[128];
        snprintf(szKey, sizeof(szKey), "%s_kids", pszKey);
        const char* pszKids = m_pLanguage->FindTextA(szKey);
        if (pszKids)
            return pszKids;
    }
    return m_pLanguage->FindTextA(pszKey);
}

unsigned int CHogathlon::ResultsScore() const
{
    return m_nMode == MODE_SINGLEPLAYER ? m_Players[0].GetTotal()
                                        : m_Players[0].m_anScores[m_nSport];
}

void CHogathlon::DrawResultsMedals(int nTextWidth)
{
    if (m_nMode != MODE_SINGLEPLAYER)
    {
        // The practice's one medal beside its score line.
        m_Ceremony.DrawMedal(m_pRenderDevice, 400 + (nTextWidth + 1) / 2 + 10, 376,
                             MedalOf(m_nSport, ResultsScore()));
        return;
    }
    // A run's medals in a row above its total, in the order of the sports.
    int anMedals[SPORT_COUNT], nCount = 0;
    for (int i = 0; i < SPORT_COUNT; ++i)
    {
        int nMedal = MedalOf(i, m_Players[0].m_anScores[i]);
        if (nMedal >= 0)
            anMedals[nCount++] = nMedal;
    }
    const int nStep = CCeremony::MEDAL_WIDTH + 10;
    int x = 400 - (nCount * nStep - 10) / 2;
    for (int i = 0; i < nCount; ++i, x += nStep)
        m_Ceremony.DrawMedal(m_pRenderDevice, x, 338, anMedals[i]);
}

void CHogathlon::DrawStepLabel(int nStep, int nRaise, const char* pszName, unsigned int nTotal)
{
    RECT rc = CCeremony::StaticStepFront(nStep, nRaise);
    int nTop = rc.top + CCeremony::STEP_PLATE;
    // A long name ends in dots on its step rather than running off it.
    DrawText(m_pFontNorm, pszName, rc.left + 6, nTop, rc.right - 6, nTop + 24,
             TEXT_CENTRED | TEXTBOX_DOTS);
    char szTotal[32];
    snprintf(szTotal, sizeof(szTotal), "%u", nTotal);
    DrawText(m_pFontNorm, szTotal, rc.left + 6, nTop + 26, rc.right - 6, nTop + 50, TEXT_CENTRED);
}

void CHogathlon::DrawAward()
{
    if (m_nMode == MODE_MULTIPLAYER)
    {
        m_Ceremony.DrawPodium(m_pRenderDevice, AwardSeconds());
        DrawRanking();
        return;
    }
    // The champion on the podium with the trophy, the total above and on
    // the top step.
    m_Ceremony.DrawChampion(m_pRenderDevice, AwardSeconds());
    const char* pszFormat = m_pLanguage->FindTextA("menu_results_total");
    char szTotal[64];
    FormatText(szTotal, sizeof(szTotal), pszFormat, {m_Players[0].GetTotal()});
    DrawText(m_pFontNorm, szTotal, 0, 100, 800, 600, TEXT_CENTRED);
    DrawStepLabel(0, 0, m_Players[0].GetName(), m_Players[0].GetTotal());
}

void CHogathlon::DrawRanking()
{
    int anOrder[PLAYERS_MAX], anPlaces[PLAYERS_MAX];
    int nCount = RankPlayers(anOrder, anPlaces);
    for (int i = 0; i < 3 && i < nCount; ++i)
    {
        const Player& player = m_Players[anOrder[i]];
        DrawStepLabel(i, CCeremony::PARTY_RAISE, player.GetName(), player.GetTotal());
    }
    // Everyone by total below the podium, each with their colours and the
    // medal of their place (shared by equal totals, none without a point):
    // one column for a small party, two for a big one.
    const int nTop = CCeremony::StaticStepFront(0, CCeremony::PARTY_RAISE).bottom + 16;
    char szText[64];
    for (int i = 0; i < nCount; ++i)
    {
        const Player& player = m_Players[anOrder[i]];
        int x = nCount <= 4 ? 240 : (i < 4 ? 60 : 420), y = nTop + 30 * (i % 4);
        CPlayerColours::StaticDrawBadge(m_pRenderDevice, x, y - 4, anOrder[i]);
        snprintf(szText, sizeof(szText), "%d.", anPlaces[i]);
        DrawText(m_pFontNorm, szText, x + 34, y, x + 320, 600, TEXT_LEFT);
        DrawText(m_pFontNorm, player.GetName(), x + 66, y, x + 250, 600, TEXT_LEFT | TEXTBOX_DOTS);
        snprintf(szText, sizeof(szText), "%u", player.GetTotal());
        DrawText(m_pFontNorm, szText, x + 34, y, x + 290, 600, TEXT_RIGHT);
        if (anPlaces[i] <= 3 && player.GetTotal() > 0)
            m_Ceremony.DrawMedal(m_pRenderDevice, x + 296, y - 4, 3 - anPlaces[i]);
    }
}
