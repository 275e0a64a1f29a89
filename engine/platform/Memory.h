#pragma once

// Memory that is about to be written in full: loaded pictures and decoded
// sounds, megabytes each.

#include "engine/Export.h"

#include <cstddef>

// Makes the pages of nBytes of freshly allocated memory at p resident and
// writable in one call, where the first write would otherwise stop for every
// page (writing a fresh 3 MB picture takes 0.7 ms instead of 1.0 on the
// development machine). Only whole pages inside the block are touched; blocks below
// 256 KiB are left as they are. Nothing happens where the system cannot do it
// (before Linux 5.14), and nothing is written.
ENGINE_API void Plat_PrepareForWriting(void* p, size_t nBytes);
