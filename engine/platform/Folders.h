#pragma once

// Where things live on the host: the folder of the running program, the
// player's own data folder, and the few folder and file operations the game
// needs to set that folder up. Every result is an absolute path without a
// trailing "/"; every call returns 1 on success and 0 when it failed or the
// result does not fit into nSize bytes.

#include "engine/Export.h"

#include <cstddef>

// The folder that holds the running program's file.
ENGINE_API int Plat_GetProgramDir(char* pszDest, size_t nSize);

// The player's data folder of the application pszName: "$XDG_DATA_HOME/name",
// or "$HOME/.local/share/name" when XDG_DATA_HOME is unset, empty or not an
// absolute path (as the XDG base directory rules ask). The home folder comes
// from HOME, else from the user database. Nothing is created.
ENGINE_API int Plat_GetUserDataDir(const char* pszName, char* pszDest, size_t nSize);

// pszPath made absolute (against the current directory) with "." and ".."
// and symbolic links resolved; the path must exist.
ENGINE_API int Plat_GetFullPath(const char* pszPath, char* pszDest, size_t nSize);

// Creates pszDir and its missing parents, readable by the player only; 1 also
// when it exists already as a folder.
ENGINE_API int Plat_MakeDirs(const char* pszDir);

ENGINE_API int Plat_IsDirectory(const char* pszPath);
// 1 when a file (of any kind but a folder) of that name exists.
ENGINE_API int Plat_FileExists(const char* pszPath);

// Moves a file to pszTo, also across file systems (copied, flushed to the
// disk, then the original removed), keeping its permissions and times. A file
// at pszTo is never replaced: the call fails then and pszFrom stays as it is.
ENGINE_API int Plat_MoveFile(const char* pszFrom, const char* pszTo);
