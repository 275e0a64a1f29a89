#pragma once

// The seven sports and the three play modes. A sport's index orders the
// sports of a run, indexes each player's scores and the highscore tables, and
// names the contest class that plays it; a mode's number is its index too.
// Classes are found by name in the registry, so a sport whose class is not
// part of the program has no class, and a class outside the table has no
// index.

class CClass;

enum SPORT_INDEX
{
    SPORT_ROPE,
    SPORT_WEIGHT,
    SPORT_SPRINT,
    SPORT_HURDLE,
    SPORT_JUMP,
    SPORT_JAVELIN,
    SPORT_HAMMER,
    SPORT_INDEX_COUNT,
};

// The contest class's name of a sport; null outside 0 to 6.
const char* SportClassName(int nSport);
// The language key of a sport's display name; null outside 0 to 6.
const char* SportNameKey(int nSport);
// The two letters that name a sport's tuning variables (g_SP_...); null
// outside 0 to 6.
const char* SportTuningPrefix(int nSport);
// The language key of a mode's display name; null outside 0 to 2.
const char* ModeNameKey(int nMode);
// 0 to 6, or -1 for a class that plays no sport (or none at all).
int SportIndexOfClass(const CClass* pClass);
// The registered class of a sport; null outside the table or when the
// program holds no such class.
CClass* ClassOfSportIndex(int nSport);
