#pragma once

// Which keyboards and mice the machine has, for the input device's presence
// checks and its report. The system keyboard always exists (keys typed into
// the window arrive whether or not a keyboard is listed); a mouse exists when
// the system lists one or when a window system with a pointer is running.
// Counts that the system does not tell are 0.

#include "engine/Export.h"

struct PLAT_INPUTDEVICES
{
    int bKeyboard;
    int nKeyboardKeys; // keys of the first listed keyboard, 0 when unknown
    int bMouse;
    int nMouseButtons;   // of the first listed mouse, 0 when unknown
    int nMouseAxes;      // likewise (x, y, wheels)
    int bMouseCapsKnown; // 1 when the two mouse counts were read from the system
};

ENGINE_API void Plat_GetInputDevices(PLAT_INPUTDEVICES* pDevices);

// Tests replace what the machine has with a chosen set; null returns to the
// machine's own.
ENGINE_API void Plat_OverrideInputDevices(const PLAT_INPUTDEVICES* pDevices);
