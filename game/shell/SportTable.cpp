/*
 * Translates sport and mode numbers into names, and contest classes back into sport numbers. The
 * lookups check their range and give null for a bad index, which ClassOfSportIndex passes on
 * without asking the registry. SportIndexOfClass goes the other way and compares the class's name
 * with each row in turn.
 */
#include "game/shell/SportTable.h"

#include "engine/core/Class.h"

#include <cstring>

namespace
{
struct Sport
{
    const char* pszClass;
    const char* pszNameKey;
    const char* pszPrefix;
};

// The rows must stand in SPORT_INDEX order, because the index picks the row directly: SPORT_SPRINT
// is 2 and finds "CSprint".
const Sport kSports[SPORT_INDEX_COUNT] = {
    {"CSkipping", "menu_sports_rope", "RS"},  {"CWeightlifting", "menu_sports_weight", "WL"},
    {"CSprint", "menu_sports_sprint", "SP"},  {"CHurdleRace", "menu_sports_hurdle", "HR"},
    {"CLongJump", "menu_sports_jump", "JU"},  {"CJavelin", "menu_sports_javelin", "JA"},
    {"CShotput", "menu_sports_hammer", "HA"},
};

// ModeNameKey repeats this 3 in its range check, so both change together.
const char* const kModeKeys[3] = {
    "menu_mode_training",
    "menu_mode_singleplayer",
    "menu_mode_multiplayer",
};
} // namespace

const char* SportClassName(int nSport)
{
    return nSport >= 0 && nSport < SPORT_INDEX_COUNT ? kSports[nSport].pszClass : nullptr;
}

const char* SportNameKey(int nSport)
{
    return nSport >= 0 && nSport < SPORT_INDEX_COUNT ? kSports[nSport].pszNameKey : nullptr;
}

const char* SportTuningPrefix(int nSport)
{
    return nSport >= 0 && nSport < SPORT_INDEX_COUNT ? kSports[nSport].pszPrefix : nullptr;
}

const char* ModeNameKey(int nMode)
{
    return nMode >= 0 && nMode < 3 ? kModeKeys[nMode] : nullptr;
}

int SportIndexOfClass(const CClass* pClass)
{
    if (pClass == nullptr)
        return -1;
    for (int i = 0; i < SPORT_INDEX_COUNT; ++i)
    {
        if (strcmp(pClass->GetName(), kSports[i].pszClass) == 0)
            return i;
    }
    return -1;
}

CClass* ClassOfSportIndex(int nSport)
{
    const char* pszName = SportClassName(nSport);
    return pszName ? CClass::StaticFindClass(pszName) : nullptr;
}
