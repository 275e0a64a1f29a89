#pragma once

// The current directory and directory listings.

#include "engine/Export.h"

struct PlatformDirList;

// 1 when the process now works in pszDir (matched without regard to case
// where it does not exist as written).
ENGINE_API int Plat_SetCurrentDir(const char* pszDir);

// Lists the entries of pszDir that are not directories and whose names match
// pszPattern ("*" any run of characters, "?" one character), compared without
// regard to ASCII case, in the order the system returns them. Null when the
// directory cannot be read.
ENGINE_API PlatformDirList* Plat_OpenDirList(const char* pszDir, const char* pszPattern);
// 1 and the next name (valid until the next call), 0 at the normal end of the
// listing, -1 when the listing broke off with an error.
ENGINE_API int Plat_NextDirEntry(PlatformDirList* pList, const char** ppszName);
ENGINE_API void Plat_CloseDirList(PlatformDirList* pList);

// 1 when the pattern matches the name, ignoring ASCII case.
ENGINE_API int Plat_MatchPattern(const char* pszPattern, const char* pszName);
