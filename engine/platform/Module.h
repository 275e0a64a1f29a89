#pragma once

// Which loaded module (the program or one of its shared libraries) holds an
// address: the class registry groups the descriptors of one module and names
// the modules of a clash.

#include "engine/Export.h"

// The module holding pAddress, as an opaque value that is the same for every
// address of one module; null when no module holds it. When ppszPath is given
// it receives the module's file path ("" when unknown).
ENGINE_API const void* Plat_GetModuleOf(const void* pAddress, const char** ppszPath);
