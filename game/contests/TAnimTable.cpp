/*
 * Fills one frame rate for each level from 0 to LEVEL_MAX, so afFps must hold LEVEL_MAX + 1
 * floats; prefix WL at level 3 reads g_WL_Fps03.
 */
#include "game/contests/TAnimTable.h"

#include "engine/command/Config.h"

#include <cstdio>

void ReadFpsByLevel(CConfig* pConfig, const char* pszPrefix, float* afFps)
{
    for (int i = 0; i <= LEVEL_MAX; ++i)
    {
        char szName[32];
        snprintf(szName, sizeof(szName), "g_%s_Fps%02d", pszPrefix, i);
        afFps[i] = pConfig->GetVarFloat(szName);
    }
}
