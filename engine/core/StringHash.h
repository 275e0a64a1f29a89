#pragma once

#include "engine/Export.h"

#include <cstdint>

// h = h * 31 + c over the text, modulo 2^32. Bytes count as signed 8-bit
// values, so bytes from 0x80 on lower the hash; stored tables depend on that.
ENGINE_API uint32_t StringHashA(const char* pszText);
// The same over 16-bit units taken unsigned.
ENGINE_API uint32_t StringHashW(const uint16_t* pszText);
