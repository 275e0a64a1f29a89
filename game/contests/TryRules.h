#pragma once

// What the long jump and the javelin share beyond the run-up: a number of
// tries, each a run-up ended by the action key; the score of a try is what
// the taps earned during it, and the contest's score is the best try's. A
// key after a try starts the next one from the start line, or ends the
// contest after the last. Between tries the rhythm model keeps its taps,
// rates, thresholds and group times; only the level and the score return to
// 0.

#include "engine/core/TArray.h"
#include "game/contests/RunRules.h"

class CTryRules : public CRunRules
{
public:
    CTryRules();

    // The key that ends a try: its score is kept, the pig returns to the
    // start, and the state becomes CONTEST_FINISHED after the last try, else
    // CONTEST_WAITING.
    // fMetres is the try's width or distance, 0 for a foul.
    void EndTry(CContestRules& contest, float fMetres);
    // Every tick after a try: whether this tick's key ends it. Keys count
    // only once fDelay seconds (g_ContestExitDelay) have passed, as after the
    // finish, so that a child who keeps tapping still sees how far it went.
    int TickTryOver(float fSeconds, int bKeyPressed, float fDelay);
    int IsTryOverDelayOver(float fDelay) const { return m_TryOverTime >= fDelay; }
    // Every tick once finished: the best try's score, and the end animation
    // that it earns, chosen once.
    void TickTriesFinished(CContestRules& contest);
    // The largest try score, unsigned; 0 before the first.
    unsigned int GetBestScore() const;
    // A width or distance in metres as shown after a try: "%.2f m", never
    // below "0.00 m".
    static void StaticFormatMetres(float fMetres, char* pszDest, unsigned int nSize);
    // The try's number put into the language's text for it (FormatText): its
    // first "%d" becomes the number.
    static void StaticFormatTry(const char* pszFormat, int nTry, char* pszDest, unsigned int nSize);

    int m_TryCount;
    int m_TriesDone;
    float m_BestMetres;  // the best width or distance of the tries so far
    float m_TryOverTime; // seconds since the try ended
    CTArray<unsigned int> m_TryScores;
};
