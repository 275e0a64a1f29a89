#include "engine/platform/Audio.h"

#include <condition_variable>
#include <mutex>

// All audio events share one lock and one condition: a waiter may wait on
// several events at once, and events are set rarely (a few times a second
// per stream), so one wake-up for all costs nothing.
struct PLAT_AUDIOEVENT
{
    int bSet;
};

namespace
{
std::mutex s_EventMutex;
std::condition_variable s_EventCondition;
} // namespace

PLAT_AUDIOEVENT* Plat_AudioEventCreate()
{
    return new PLAT_AUDIOEVENT{0};
}

void Plat_AudioEventDestroy(PLAT_AUDIOEVENT* pEvent)
{
    delete pEvent;
}

void Plat_AudioEventSet(PLAT_AUDIOEVENT* pEvent)
{
    if (pEvent == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(s_EventMutex);
        pEvent->bSet = 1;
    }
    s_EventCondition.notify_all();
}

int Plat_AudioEventWait(PLAT_AUDIOEVENT* const* ppEvents, int nCount)
{
    if (ppEvents == nullptr || nCount <= 0)
        return -1;
    std::unique_lock<std::mutex> lock(s_EventMutex);
    for (;;)
    {
        for (int i = 0; i < nCount; ++i)
        {
            if (ppEvents[i] && ppEvents[i]->bSet)
            {
                ppEvents[i]->bSet = 0;
                return i;
            }
        }
        s_EventCondition.wait(lock);
    }
}
