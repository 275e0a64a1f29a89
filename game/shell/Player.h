#pragma once

// One player of a run: a name of any length and one score per sport. The
// game keeps eight of them; a run sets every score to 0 and each finished
// contest stores its score under its sport.

static const int SPORT_COUNT = 7;
// The best-score tables: one per sport, then the one of whole runs.
static const int HIGHSCORE_PAGES = SPORT_COUNT + 1;

struct Player
{
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Keeps a heap copy; null is the empty name.
    void SetName(const char* pszName);
    const char* GetName() const { return m_pszName ? m_pszName : ""; }
    void ClearScores();
    // The sum of the seven scores, wrapping as the highscore total does.
    unsigned int GetTotal() const;

    char* m_pszName;
    unsigned int m_anScores[SPORT_COUNT];
};
