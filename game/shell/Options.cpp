/*
 * Reads the command line in one pass into a GAMEOPTIONS, with TakeFolder splitting the two folder
 * options from their values. No string is copied: the fields point into the argument array, which
 * must outlive them. Parsing goes on after an option without a value, so the rest of the line is
 * still read.
 */
#include "game/shell/Options.h"

#include "engine/core/AsciiCase.h"

#include <cstring>

namespace
{
// The value of pszOption at argument i, as "--option=value" or as the next
// argument (then i moves on). 1 when the argument is that option at all.
int TakeFolder(const char* pszOption, int nArgs, const char* const* ppszArgs, int* pi,
               const char** ppszValue)
{
    const char* pszArg = ppszArgs[*pi];
    size_t n = strlen(pszOption);
    if (strncmp(pszArg, pszOption, n) != 0)
        return 0;
    // "--data-dir=" with nothing after it counts as a missing value, while a longer word such as
    // "--data-dirs" is not this option at all.
    if (pszArg[n] == '=')
        *ppszValue = pszArg[n + 1] ? pszArg + n + 1 : nullptr;
    else if (pszArg[n] != 0)
        return 0;
    else if (*pi + 1 < nArgs && ppszArgs[*pi + 1] && ppszArgs[*pi + 1][0])
        *ppszValue = ppszArgs[++*pi];
    else
        *ppszValue = nullptr;
    return 1;
}
} // namespace

int ParseGameOptions(int nArgs, const char* const* ppszArgs, GAMEOPTIONS* pOptions)
{
    memset(pOptions, 0, sizeof(*pOptions));
    int bOk = 1;
    // Argument 0 is the program's own name.
    for (int i = 1; i < nArgs; ++i)
    {
        const char* pszArg = ppszArgs[i];
        if (pszArg == nullptr)
            continue;
        const char* pszValue = nullptr;
        if (AsciiEqualNoCase(pszArg, "-kids"))
            pOptions->bKids = 1;
        else if (strcmp(pszArg, "--help") == 0 || strcmp(pszArg, "-h") == 0)
            pOptions->bHelp = 1;
        else if (TakeFolder("--data-dir", nArgs, ppszArgs, &i, &pszValue) ||
                 TakeFolder("--user-dir", nArgs, ppszArgs, &i, &pszValue))
        {
            // pszArg was read before TakeFolder could move i on, so it still names the option, and
            // the character after the two dashes tells the two apart.
            const char*& pszField = pszArg[2] == 'd' ? pOptions->pszDataDir : pOptions->pszUserDir;
            pszField = pszValue;
            // The first option without a value is the one reported; later ones leave pszMissing
            // alone.
            if (pszValue == nullptr && bOk)
            {
                pOptions->pszMissing = pszArg;
                bOk = 0;
            }
        }
        else if (pOptions->pszUnknown == nullptr)
            pOptions->pszUnknown = pszArg;
    }
    return bOk;
}

const char* GameUsage()
{
    return "Usage: trotters [-kids] [--data-dir DIR] [--user-dir DIR]\n"
           "\n"
           "  -kids           kids mode: easier events, their own pictures, texts and\n"
           "                  highscores\n"
           "  --data-dir DIR  read the game's archives and documents from DIR instead of\n"
           "                  the installed data folder\n"
           "  --user-dir DIR  keep settings, log, highscores and screenshots in DIR\n"
           "                  instead of $XDG_DATA_HOME/trotters (~/.local/share/trotters)\n"
           "  -h, --help      show this text and quit\n";
}
