#pragma once

// The names of the keys as configuration files and "bind" lines write them.
// Key codes are 8-bit keyboard scan codes in DirectInput's numbering; the
// input devices report the same codes, so a binding made by name meets the
// events of its key. The table sits with the bindings rather than with the
// devices because the configuration reads and writes it without any device.

#include "engine/Export.h"

class ENGINE_API CKeyNames
{
public:
    // The key code of a name (case-insensitive), 0 when no key has that name.
    static unsigned char StaticGetKeyCode(const char* pszName);
    // The name of a key code, null when the code has no name.
    static const char* StaticGetKeyName(unsigned int nCode);
};
