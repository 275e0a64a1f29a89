#pragma once

// The engine's texts are Windows-1252; the window system wants UTF-8.

#include "engine/Export.h"

// Converts the NUL-terminated text into pszDest (nSize bytes, always
// terminated; a character that does not fit whole is left out with all that
// follows). Returns the length written.
ENGINE_API unsigned int Plat_Cp1252ToUtf8(const char* pszText, char* pszDest, unsigned int nSize);
