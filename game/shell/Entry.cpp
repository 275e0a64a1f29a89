#include "game/shell/Entry.h"

#include "engine/app/Application.h"
#include "engine/core/TextOutDevice.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// ASCII letters only: the C library's case folding follows the user's locale.
int EqualsNoCase(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB)
    {
        char a = *pszA, b = *pszB;
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return 0;
        if (a == 0)
            return 1;
    }
}
} // namespace

int HasKidsOption(int nArgs, const char* const* ppszArgs)
{
    int bKids = 0;
    for (int i = 1; i < nArgs; ++i)
    {
        if (ppszArgs[i] && EqualsNoCase(ppszArgs[i], "-kids"))
            bKids = 1;
    }
    return bKids;
}

void FormatStartLine(const struct tm& local, char* pszDest, unsigned int nSize)
{
    snprintf(pszDest, nSize, "**** Trotters V1.0 [%02d/%02d/%02d %02d:%02d:%02d] ****\n",
             local.tm_mon + 1, local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min,
             local.tm_sec);
}

int RunGame(CApplication* pGame, CTextOutDevice* pLog)
{
    time_t now = time(nullptr);
    struct tm local = *localtime(&now);
    char szLine[96];
    FormatStartLine(local, szLine, sizeof(szLine));
    pLog->Log(szLine);

    srand(static_cast<unsigned int>(now));
    int nCode = pGame->Run(pLog, ".", "Trotters.cfg");
    pLog->Logf("**** Trotters terminated with code %d ****\n", nCode);
    return nCode;
}
