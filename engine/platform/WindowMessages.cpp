/*
 * Keeps a first-in, first-out queue that callers post to and the run loop empties one message at a
 * time. The pump runs before the queue is looked at, so what it posts can be taken in the same
 * call. Nothing locks the queue, so posting and dispatching belong on one thread.
 */
#include "engine/platform/WindowMessages.h"

#include <deque>

namespace
{
struct MESSAGE
{
    void* pWindow;
    unsigned int nMessage;
    uintptr_t nParam1;
    intptr_t nParam2;
    int bQuit;
};

std::deque<MESSAGE>& Queue()
{
    static std::deque<MESSAGE> s_queue;
    return s_queue;
}

PLAT_MESSAGEDISPATCHER s_pfnDispatcher = nullptr;
PLAT_MESSAGEPUMP s_pfnPump = nullptr;
} // namespace

PLAT_MESSAGE_RESULT Plat_DispatchWindowMessage()
{
    if (s_pfnPump)
        s_pfnPump();
    std::deque<MESSAGE>& queue = Queue();
    if (queue.empty())
        return PLAT_MESSAGE_NONE;
    // Copied out and popped before the dispatcher runs, so a handler may post or dispatch again
    // without disturbing this message.
    MESSAGE message = queue.front();
    queue.pop_front();
    if (message.bQuit)
        return PLAT_MESSAGE_QUIT;
    if (s_pfnDispatcher)
        s_pfnDispatcher(message.pWindow, message.nMessage, message.nParam1, message.nParam2);
    return PLAT_MESSAGE_DISPATCHED;
}

void Plat_PostWindowMessage(void* pWindow, unsigned int nMessage, uintptr_t nParam1,
                            intptr_t nParam2)
{
    Queue().push_back(MESSAGE{pWindow, nMessage, nParam1, nParam2, 0});
}

void Plat_PostQuitMessage()
{
    Queue().push_back(MESSAGE{nullptr, 0, 0, 0, 1});
}

void Plat_SetMessageDispatcher(PLAT_MESSAGEDISPATCHER pfnDispatcher)
{
    s_pfnDispatcher = pfnDispatcher;
}

void Plat_SetMessagePump(PLAT_MESSAGEPUMP pfnPump)
{
    s_pfnPump = pfnPump;
}
