#pragma once

// What the program does around one run of the game: the command line, and the
// start and end lines that frame the run in the game's log.

#include <ctime>

class CApplication;
class CTextOutDevice;

// 1 when any argument after the program name is "-kids" in any letter case.
// No other argument means anything.
int HasKidsOption(int nArgs, const char* const* ppszArgs);

// The start line for the given local time, "**** Trotters V1.0 [MM/DD/YY
// HH:MM:SS] ****\n"; pszDest holds at least 64 bytes.
void FormatStartLine(const struct tm& local, char* pszDest, unsigned int nSize);

// Writes the start line and then pszNotes (what was done to the player's
// folder before the log existed), seeds the C library's random generator with
// the time, runs the application on the base directory with "Trotters.cfg"
// and the archives of pszArchiveDir (of the base directory when null), and
// writes the end line with the run's code, which it returns. The end line is
// written also when the game failed to start.
int RunGame(CApplication* pGame, CTextOutDevice* pLog, const char* pszBaseDir = ".",
            const char* pszArchiveDir = nullptr, const char* pszNotes = nullptr);
