#include "engine/platform/InputEvents.h"

// A ring of fixed size: the pump never allocates, and a device that stops
// reading (a long stall, a test that never updates) costs nothing but the
// oldest events.
namespace
{
PLAT_INPUTEVENT s_aQueue[PLAT_INPUTQUEUE_SIZE];
int s_nFirst = 0;
int s_nCount = 0;
} // namespace

void Plat_PushInputEvent(const PLAT_INPUTEVENT& event)
{
    if (s_nCount == PLAT_INPUTQUEUE_SIZE)
    {
        s_nFirst = (s_nFirst + 1) % PLAT_INPUTQUEUE_SIZE;
        --s_nCount;
    }
    s_aQueue[(s_nFirst + s_nCount) % PLAT_INPUTQUEUE_SIZE] = event;
    ++s_nCount;
}

int Plat_PopInputEvent(PLAT_INPUTEVENT* pEvent)
{
    if (s_nCount == 0)
        return 0;
    if (pEvent)
        *pEvent = s_aQueue[s_nFirst];
    s_nFirst = (s_nFirst + 1) % PLAT_INPUTQUEUE_SIZE;
    --s_nCount;
    return 1;
}

void Plat_ClearInputEvents()
{
    s_nFirst = 0;
    s_nCount = 0;
}
