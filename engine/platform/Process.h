#pragma once

// Starting another program, for the desktop's opener of documents and links.
// The program gets exactly the one argument it is given, as it stands: no
// shell ever sees it, so a link full of quotes, semicolons or "$(...)" is
// only a strange link, never a command. The caller does not wait for the
// program; it is reaped in the background when it ends.

#include "engine/Export.h"

// Starts pszProgram (looked up in PATH when it holds no "/") with pszArgument
// as its only argument. Returns 1 when the program is running, 0 when it could
// not be started (not found, not executable, no resources).
ENGINE_API int Plat_StartProcess(const char* pszProgram, const char* pszArgument);
