#pragma once

// Gamepads as extra keys. Every gamepad that SDL's game controller database
// knows (or that SDL_GAMECONTROLLERCONFIG maps) is opened, at start and when
// it is plugged in; its buttons, its d-pad, the left stick (as a d-pad) and
// the two triggers reach the input device as key presses and releases with
// the key codes below, so that they bind like keys. All pads share the codes:
// a code is down while any pad holds it, and a pad that is unplugged lets go
// of everything it held.

#include "engine/Export.h"

enum PLAT_PADKEY
{
    PLAT_PADKEY_A = 238, // the codes above the keyboard's, to the end of the table
    PLAT_PADKEY_B,
    PLAT_PADKEY_X,
    PLAT_PADKEY_Y,
    PLAT_PADKEY_BACK,
    PLAT_PADKEY_GUIDE,
    PLAT_PADKEY_START,
    PLAT_PADKEY_LSTICK,
    PLAT_PADKEY_RSTICK,
    PLAT_PADKEY_LSHOULDER,
    PLAT_PADKEY_RSHOULDER,
    PLAT_PADKEY_UP,
    PLAT_PADKEY_DOWN,
    PLAT_PADKEY_LEFT,
    PLAT_PADKEY_RIGHT,
    PLAT_PADKEY_LTRIGGER,
    PLAT_PADKEY_RTRIGGER,
    PLAT_PADKEY_MISC, // 255: share, capture or microphone button
};

// Starts SDL's game controller support and opens every pad present. 1 when
// gamepads can be used at all (none may be plugged in yet).
ENGINE_API int Plat_OpenGamepads();
// Lets go of every held pad key and closes the pads.
ENGINE_API void Plat_CloseGamepads();
// The pads open now, and the name of one of them (valid until the next pump).
ENGINE_API int Plat_GetGamepadCount();
ENGINE_API const char* Plat_GetGamepadName(int nIndex);

// Called by the message pump for SDL's game controller events (pSdlEvent
// points to an SDL_Event): opens and closes pads as they come and go and
// pushes their key events. Other events are ignored.
ENGINE_API void Plat_InputFeedPadEvent(const void* pSdlEvent);
