#pragma once

// The game's command line. "-kids" (any letter case, anywhere) switches kids
// mode on; the folder options serve testers and packagers; every other
// argument is reported and otherwise ignored.

struct GAMEOPTIONS
{
    int bKids;
    int bHelp;
    const char* pszDataDir; // null: found beside the program
    const char* pszUserDir; // null: the player's own data folder
    const char* pszUnknown; // the first argument that means nothing, or null
    const char* pszMissing; // an option whose folder is missing, or null
};

// Fills pOptions; 0 when an option lacks its value (pszMissing names it).
// The folder options take their value as the next argument or after "=".
int ParseGameOptions(int nArgs, const char* const* ppszArgs, GAMEOPTIONS* pOptions);

// The text of --help.
const char* GameUsage();
