#pragma once

// Names of commands, variables and keys compare without regard to case in
// ASCII only. The C library's strcasecmp follows the locale, and in a Turkish
// one "INSERT" would no longer name the insert key.

#include "engine/Export.h"

// 1 when the two texts are equal with A-Z folded to a-z, else 0.
ENGINE_API int AsciiEqualNoCase(const char* pszA, const char* pszB);
