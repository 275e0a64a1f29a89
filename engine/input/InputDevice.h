#pragma once

// The abstract input device. Key codes are 8-bit keyboard scan codes; the key
// names table maps them to the names used in configuration files and back.

#include "engine/core/Export.h"

class ENGINE_API CInputDevice
{
public:
    // The key code of a name (case-insensitive), 0 when no key has that name.
    static unsigned char StaticGetKeyCode(const char* pszName);
    // The name of a key code, null when the code has no name.
    static const char* StaticGetKeyName(unsigned int nCode);
};
