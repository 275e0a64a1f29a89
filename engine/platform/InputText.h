#pragma once

// The engine's text is Windows-1252; the window system types UTF-8.

#include "engine/Export.h"

// Converts NUL-terminated UTF-8 into at most nDestSize Windows-1252 bytes and
// returns how many were written. Characters that Windows-1252 lacks, and
// malformed sequences, are dropped; no NUL is written.
ENGINE_API int Plat_Utf8ToWindows1252(const char* pszUtf8, unsigned char* pDest, int nDestSize);
