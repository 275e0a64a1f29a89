/*
 * Reads the kids choice from the command line and wraps one run of the application in a start and
 * an end line of the log.
 */
#include "game/shell/Entry.h"

#include "engine/app/Application.h"
#include "engine/core/TextOutDevice.h"
#include "game/shell/Options.h"

#include <cstdio>
#include <cstdlib>

int HasKidsOption(int nArgs, const char* const* ppszArgs)
{
    GAMEOPTIONS options;
    ParseGameOptions(nArgs, ppszArgs, &options);
    return options.bKids;
}

void FormatStartLine(const struct tm& local, char* pszDest, unsigned int nSize)
{
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 arrives as 2 and 124 and is written
    // 03/05/24.
    snprintf(pszDest, nSize, "**** Trotters V1.0 [%02d/%02d/%02d %02d:%02d:%02d] ****\n",
             local.tm_mon + 1, local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min,
             local.tm_sec);
}

int RunGame(CApplication* pGame, CTextOutDevice* pLog, const char* pszBaseDir,
            const char* pszArchiveDir, const char* pszNotes)
{
    time_t now = time(nullptr);
    struct tm local = *localtime(&now);
    char szLine[96];
    FormatStartLine(local, szLine, sizeof(szLine));
    pLog->Log(szLine);
    if (pszNotes && *pszNotes)
        pLog->Log(pszNotes);

    // The seed is the same second that the start line shows.
    srand(static_cast<unsigned int>(now));
    int nCode = pGame->Run(pLog, pszBaseDir, "Trotters.cfg", pszArchiveDir);
    pLog->Logf("**** Trotters terminated with code %d ****\n", nCode);
    return nCode;
}
