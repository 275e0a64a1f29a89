#pragma once

// The thread's queue of window messages. The run loop takes at most one per
// pass; the window layer posts what its windows receive and the quit request
// of the application.

#include "engine/Export.h"

#include <cstdint>

enum PLAT_MESSAGE_RESULT
{
    PLAT_MESSAGE_NONE,       // nothing was waiting
    PLAT_MESSAGE_DISPATCHED, // one message went to its window procedure
    PLAT_MESSAGE_QUIT,       // the quit message was taken
};

// Handles one queued message to a window's procedure (the window layer
// installs the dispatcher).
typedef void (*PLAT_MESSAGEDISPATCHER)(void* pWindow, unsigned int nMessage, uintptr_t nParam1,
                                       intptr_t nParam2);

// Takes at most one waiting message and dispatches it.
ENGINE_API PLAT_MESSAGE_RESULT Plat_DispatchWindowMessage();
// Appends a message for a window.
ENGINE_API void Plat_PostWindowMessage(void* pWindow, unsigned int nMessage, uintptr_t nParam1,
                                       intptr_t nParam2);
// Appends the quit message.
ENGINE_API void Plat_PostQuitMessage();
ENGINE_API void Plat_SetMessageDispatcher(PLAT_MESSAGEDISPATCHER pfnDispatcher);
// Runs once at the start of every Plat_DispatchWindowMessage, before a message
// is taken: the window layer drains the window system's events here.
typedef void (*PLAT_MESSAGEPUMP)();
ENGINE_API void Plat_SetMessagePump(PLAT_MESSAGEPUMP pfnPump);
