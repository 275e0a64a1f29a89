#include "engine/platform/Audio.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

// All audio events share one lock and one condition: a waiter may wait on
// several events at once, and events are set rarely (a few times a second
// per stream), so one wake-up for all costs nothing.
//
// For tests the lock also keeps track of the threads that wait: which are
// blocked and on what, and which have taken an event and not yet come back
// to wait (or ended). A thread that ends while holding an event is noticed
// through its thread-local record.
struct PLAT_AUDIOEVENT
{
    int bSet;
};

namespace
{
struct WAITER
{
    PLAT_AUDIOEVENT* const* ppEvents;
    int nCount;
};

std::mutex s_EventMutex;
std::condition_variable s_EventCondition;
std::vector<WAITER*> s_apBlocked;
int s_nLive = 0;
int s_nInFlight = 0;

struct THREADSTATE
{
    int bLive = 0;
    int bInFlight = 0;
    ~THREADSTATE()
    {
        {
            std::lock_guard<std::mutex> lock(s_EventMutex);
            if (bInFlight)
                --s_nInFlight;
            if (bLive)
                --s_nLive;
        }
        s_EventCondition.notify_all();
    }
};
thread_local THREADSTATE t_State;

int AnySet(const WAITER& waiter)
{
    for (int i = 0; i < waiter.nCount; ++i)
    {
        if (waiter.ppEvents[i] && waiter.ppEvents[i]->bSet)
            return 1;
    }
    return 0;
}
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
    if (!t_State.bLive)
    {
        t_State.bLive = 1;
        ++s_nLive;
    }
    if (t_State.bInFlight)
    {
        t_State.bInFlight = 0;
        --s_nInFlight;
    }
    WAITER waiter = {ppEvents, nCount};
    int bBlocked = 0;
    for (;;)
    {
        for (int i = 0; i < nCount; ++i)
        {
            if (ppEvents[i] && ppEvents[i]->bSet)
            {
                ppEvents[i]->bSet = 0;
                if (bBlocked)
                    s_apBlocked.erase(std::find(s_apBlocked.begin(), s_apBlocked.end(), &waiter));
                t_State.bInFlight = 1;
                ++s_nInFlight;
                lock.unlock();
                s_EventCondition.notify_all();
                return i;
            }
        }
        if (!bBlocked)
        {
            s_apBlocked.push_back(&waiter);
            bBlocked = 1;
            s_EventCondition.notify_all();
        }
        s_EventCondition.wait(lock);
    }
}

void Plat_AudioEventWaitSettled(int nMinWaiters)
{
    std::unique_lock<std::mutex> lock(s_EventMutex);
    s_EventCondition.wait(lock,
                          [nMinWaiters]
                          {
                              if (s_nInFlight != 0 ||
                                  static_cast<int>(s_apBlocked.size()) != s_nLive ||
                                  s_nLive < nMinWaiters)
                                  return false;
                              for (const WAITER* pWaiter : s_apBlocked)
                              {
                                  if (AnySet(*pWaiter))
                                      return false;
                              }
                              return true;
                          });
}
