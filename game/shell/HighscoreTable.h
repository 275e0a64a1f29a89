#pragma once

// The highscores kept across runs: the seven best scores of every sport (the
// training results) and the seven best totals of single-player runs, best
// first, plus the name given with the last insertion. Scores compare as
// unsigned numbers and a new score must be greater than an old one to pass
// it, so an equal score goes below and a score of 0 never enters.
//
// The file holds 3872 bytes of content, read and written only through the
// file system's encrypted layer on the disk (a plain file is refused):
//
//   offset 0      7 sport tables of 7 entries, in sport order, best first
//   offset 3332   the overall table, 7 entries, best first
//   offset 3808   the last name, 64 bytes
//
// An entry is a 64-byte NUL-terminated name and a 32-bit little-endian score.

#include "game/shell/Player.h"

class CConfig;
class CFileSystem;

static const int HIGHSCORE_RANKS = 7;
static const int HIGHSCORE_NAME_SIZE = 64;
static const int HIGHSCORE_FILE_SIZE = (SPORT_COUNT + 1) * HIGHSCORE_RANKS * 68 + 64;

struct HighscoreEntry
{
    char m_szName[HIGHSCORE_NAME_SIZE];
    unsigned int m_nScore;
};

class HighscoreTable
{
public:
    HighscoreTable();

    // Every one of the eight tables gets name k and score k at rank k; null
    // names are empty. The last name becomes empty.
    void SetDefaults(const char* const apszNames[HIGHSCORE_RANKS],
                     const unsigned int anScores[HIGHSCORE_RANKS]);
    // The language key of default name k (1 to 7) of the mode.
    static void StaticDefaultNameKey(int bKids, int nRank, char* pszDest, unsigned int nSize);
    // The default scores from "g_Highscore01" .. "g_Highscore07".
    static void StaticDefaultScores(CConfig* pConfig, unsigned int anScores[HIGHSCORE_RANKS]);
    // A sport's own default scores, from the variables of its tuning prefix
    // ("g_SP_Highscore01" ...): each sport scores on a scale of its own, so
    // one row for all would be out of reach in one sport and beaten by any
    // try in another. A variable that is not set takes the shared one of
    // anShared.
    static void StaticDefaultSportScores(CConfig* pConfig, int nSport,
                                         const unsigned int anShared[HIGHSCORE_RANKS],
                                         unsigned int anScores[HIGHSCORE_RANKS]);
    // The scores of one sport's table; its names stay. A sport outside the
    // table changes nothing.
    void SetSportScores(int nSport, const unsigned int anScores[HIGHSCORE_RANKS]);
    // "Trotters.hsc", or "Trotters-K.hsc" in kids mode.
    static const char* StaticFileName(int bKids);

    // Reads the file over what the table holds; a missing or refused file
    // changes nothing, a short one only the fields it holds completely. A
    // file that exists but is refused (not encrypted, another key, not a
    // file at all) holds someone's scores: it is set aside and logged, and
    // when it cannot be moved, Save leaves it where it is.
    void Load(CFileSystem* pFileSys, const char* pszName);
    // Replaces the file; 0 (and an error in the log) when it could not be
    // written.
    int Save(CFileSystem* pFileSys, const char* pszName) const;

    // Rank 1 to 7 the score took in the sport's table, or -1. The name
    // becomes the last name whether or not the score entered; a sport
    // outside the table changes nothing.
    int InsertSportScore(const char* pszName, int nSport, unsigned int nScore);
    // The same for the total of a run's seven scores (a 32-bit sum that
    // wraps) in the overall table.
    int InsertTotalScore(const char* pszName, const unsigned int anScores[SPORT_COUNT]);

    const HighscoreEntry* GetSportTable(int nSport) const;
    const HighscoreEntry* GetOverallTable() const { return m_aOverall; }
    const char* GetLastName() const { return m_szLastName; }

private:
    static int Insert(HighscoreEntry* pTable, const char* pszName, unsigned int nScore);
    void SetLastName(const char* pszName);

    HighscoreEntry m_aOverall[HIGHSCORE_RANKS];
    HighscoreEntry m_aSports[SPORT_COUNT][HIGHSCORE_RANKS];
    char m_szLastName[HIGHSCORE_NAME_SIZE];
    int m_bKeepFile; // an unreadable file could not be set aside
};
