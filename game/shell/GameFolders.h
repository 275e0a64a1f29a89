#pragma once

// The two folders of a run. The data folder holds the game's archives and
// the documents the end screen opens; the game only reads it, so an
// installed copy never writes below its prefix. The player's folder holds
// everything the game writes: "Trotters.cfg", "Trotters.log", the highscore
// files and the screenshots. The file system gets the player's folder as its
// base directory and the data folder for its archives: loose files (the
// player's) come first, then the archives, in the one search order.
//
// Without options the data folder is found from the program's own place:
// the installed layout (DATADIR/trotters beside BINDIR) first, then the build
// tree's game folder (build/game beside build/bin). The player's folder is
// $XDG_DATA_HOME/trotters or ~/.local/share/trotters.

#include <string>

struct GAMEOPTIONS;

struct GAMEFOLDERS
{
    std::string sDataDir; // absolute
    std::string sUserDir; // absolute, exists after PreparePlayerFolder
};

// The files of a player, moved from the old game folder of the build tree on
// a player's first start there.
extern const char* const g_apszPlayerFiles[];
extern const int g_nPlayerFileCount;

// Finds both folders; 0 with the reason in *psError when the data folder
// cannot be found or the player's folder cannot be named.
int FindGameFolders(const GAMEOPTIONS& options, GAMEFOLDERS* pFolders, std::string* psError);

// Creates the player's folder. On the player's first start (no
// "Trotters.cfg" there yet) moves the player's files found in the data folder
// there, then creates "Trotters.cfg" from the shipped default of the
// archives. What it did goes to *psNotes, one log line each. 0 when the
// folder cannot be created.
int PreparePlayerFolder(const GAMEFOLDERS& folders, std::string* psNotes, std::string* psError);
