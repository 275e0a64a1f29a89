#pragma once

// Raw keyboard and mouse events, handed from the message pump (which drains
// the window system's queue each pass of the run loop) to the input device,
// which turns them into its buffered items. Plain records, no window-system
// types: only the platform layer sees those.
//
// The pump and the input device both run on the main thread; the queue is not
// meant to be fed from anywhere else.

#include "engine/Export.h"

#include <cstdint>

struct PLAT_INPUTEVENT
{
    enum TYPE
    {
        KEY_DOWN,     // nCode: key code (scan-code numbering of the key names table)
        KEY_UP,       // nCode: key code
        CHARACTER,    // nCode: one Windows-1252 byte; follows the KEY_DOWN that typed it
        MOUSE_MOVE,   // nX, nY: position in the 800 x 600 picture; nDeltaX, nDeltaY: movement
        MOUSE_DOWN,   // nCode: button 0 left, 1 right, 2 middle, 3 the first side button; nX, nY
        MOUSE_UP,     // likewise
        MOUSE_WHEEL,  // nCode: signed movement, 120 per notch, positive away from the user
        FOCUS_GAINED, // the window became the active one
        FOCUS_LOST,   // it stopped being the active one
    };
    TYPE eType;
    int nCode;
    int nX;
    int nY;
    int64_t nTimeUs; // when it happened, on the clock of Plat_InputClockNow; 0 when unknown
    int nDeltaX;     // MOUSE_MOVE only: movement in window pixels, right is positive
    int nDeltaY;     // MOUSE_MOVE only: down is positive
};

// Events kept at most; when full, the oldest is dropped to make room.
enum
{
    PLAT_INPUTQUEUE_SIZE = 256
};

// The pump appends; the input device takes them in order. The queue holds a
// bounded number of events and drops the oldest when full.
ENGINE_API void Plat_PushInputEvent(const PLAT_INPUTEVENT& event);
// 1 and the oldest event, or 0 when none is waiting.
ENGINE_API int Plat_PopInputEvent(PLAT_INPUTEVENT* pEvent);
ENGINE_API void Plat_ClearInputEvents();

// Called by the message pump for every keyboard, mouse, text-input and focus
// event of the window system (pSdlEvent points to an SDL_Event); the input
// layer translates it into PLAT_INPUTEVENT records and pushes them. Other
// events are ignored. The window system's own key repeats are dropped, with
// the text they type: the input device makes its repeats itself.
ENGINE_API void Plat_InputFeedSdlEvent(const void* pSdlEvent);

// The display registers how window coordinates map into the 800 x 600 picture
// (letterboxing, scaling); positions over the black bars clamp to the edge.
// Until one is registered, coordinates pass through unchanged (and are still
// clamped to the picture). A null mapper removes it.
typedef void (*PLAT_PICTUREMAPPER)(int nWindowX, int nWindowY, int* pnPictureX, int* pnPictureY);
ENGINE_API void Plat_SetPictureMapper(PLAT_PICTUREMAPPER pfnMapper);

// The clock of the events' stamps, in microseconds: the performance counter's
// (which tests may fake). The input device subtracts a stamp from it to know
// how long ago an event happened.
ENGINE_API int64_t Plat_InputClockNow();

// The key code of a window-system scan code (an SDL_Scancode value), 0 for a
// key that has no code.
ENGINE_API int Plat_InputKeyCodeFromScancode(int nScancode);
