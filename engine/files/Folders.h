#pragma once

// The folders of the host as the game sees them: where the program lies,
// the player's own data folder, and the few folder and file operations that
// set that folder up. Paths are absolute and without a trailing "/"; each
// call returns 1 on success, 0 when it failed or the result does not fit.

#include "engine/Export.h"

#include <cstddef>

class ENGINE_API CFolders
{
public:
    // The folder of the running program's file.
    static int StaticGetProgramDir(char* pszDest, size_t nSize);
    // "$XDG_DATA_HOME/name" when that variable holds an absolute path, else
    // "~/.local/share/name"; nothing is created.
    static int StaticGetUserDataDir(const char* pszName, char* pszDest, size_t nSize);
    // The existing path made absolute, links and ".." resolved.
    static int StaticGetFullPath(const char* pszPath, char* pszDest, size_t nSize);
    // Creates the folder and its missing parents for the player only; 1 also
    // when it exists.
    static int StaticMakeDirs(const char* pszDir);
    static int StaticIsDirectory(const char* pszPath);
    static int StaticFileExists(const char* pszPath);
    // 1 when the folder holds an archive ("*.arc") the file system would open.
    static int StaticHasArchive(const char* pszDir);
    // Moves a file, also to another file system; never replaces a file at
    // pszTo (the call fails then, and pszFrom stays).
    static int StaticMoveFile(const char* pszFrom, const char* pszTo);
    // Makes the folder the process's current directory.
    static int StaticEnter(const char* pszDir);
};
