#pragma once

// The engine is built with hidden symbol visibility; only what carries this
// mark is part of its exported interface. The same mark is right on both sides
// of the library boundary on ELF platforms.
#define ENGINE_API __attribute__((visibility("default")))
