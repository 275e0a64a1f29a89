/*
 * Keeps the books of a contest made of several tries. EndTry stores a try's score and resets the
 * run, TickTryOver then waits for a key that counts, and TickTriesFinished turns the stored scores
 * into the final result.
 */
#include "game/contests/TryRules.h"
#include "game/shell/TextFormat.h"

#include <cstdio>

CTryRules::CTryRules() : m_TryCount(3), m_TriesDone(0), m_BestMetres(0.0f), m_TryOverTime(0.0f) {}

void CTryRules::EndTry(CContestRules& contest, float fMetres)
{
    if (fMetres > m_BestMetres)
        m_BestMetres = fMetres;
    m_TryOverTime = 0.0f;
    ++m_TriesDone;
    // Stored before the score is cleared below, or the try would count as 0.
    m_TryScores.Add(static_cast<unsigned int>(contest.m_Score));
    contest.m_Level = 0;
    m_StandTime = 0;
    m_bMoving = 0;
    contest.m_Score = 0;
    m_AnimPos = 0.0f;
    contest.m_State = m_TriesDone >= m_TryCount ? CONTEST_FINISHED : CONTEST_WAITING;
}

int CTryRules::TickTryOver(float fSeconds, int bKeyPressed, float fDelay)
{
    // Judged before this tick's time is added: with a delay of 1.0 and 0.98 seconds passed, a key
    // in a tick of 0.03 seconds does not count yet.
    int bCounts = bKeyPressed && IsTryOverDelayOver(fDelay);
    m_TryOverTime += fSeconds;
    return bCounts;
}

void CTryRules::TickTriesFinished(CContestRules& contest)
{
    contest.m_Score = static_cast<int>(GetBestScore());
    if (m_nEndAnim == RUN_NONE)
    {
        // Chosen after the best score is in place, as the contest is handed over to pick by.
        m_nEndAnim = EndAnimFor(contest, 0);
        m_EndAnimPos = 0.0f;
    }
}

unsigned int CTryRules::GetBestScore() const
{
    unsigned int nBest = 0;
    for (int i = 0; i < m_TryScores.GetCount(); ++i)
    {
        if (m_TryScores[i] > nBest)
            nBest = m_TryScores[i];
    }
    return nBest;
}

void CTryRules::StaticFormatMetres(float fMetres, char* pszDest, unsigned int nSize)
{
    // A throw released short of the line comes out negative, and a width
    // just below 0 would print as "-0.00".
    snprintf(pszDest, nSize, "%.2f m", fMetres > 0.0f ? static_cast<double>(fMetres) : 0.0);
}

void CTryRules::StaticFormatTry(const char* pszFormat, int nTry, char* pszDest, unsigned int nSize)
{
    FormatText(pszDest, nSize, pszFormat, {nTry});
}
