/*
 * Runs a routine on a pthread bound to one processor, and reads or changes the set of processors
 * the caller may use. The heap record made at the start carries the routine and its parameter into
 * the new thread and is freed by the wait. Each started thread therefore needs exactly one wait,
 * and its pointer is dead afterwards.
 */
#include "engine/platform/Thread.h"

#include <new>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

struct PLAT_THREAD
{
    pthread_t hThread;
    PLAT_THREADFUNC pfnRoutine;
    void* pParam;
};

namespace
{
// A mask is one uint64_t, so processors from 64 up do not appear in it, though a thread can be
// started on them below CPU_SETSIZE.
const int kMaskBits = 64;

void* ThreadEntry(void* pArg)
{
    PLAT_THREAD* pThread = static_cast<PLAT_THREAD*>(pArg);
    pThread->pfnRoutine(pThread->pParam);
    return nullptr;
}
} // namespace

PLAT_THREAD* Plat_StartThreadOnProcessor(int nProcessor, PLAT_THREADFUNC pfnRoutine, void* pParam)
{
    if (pfnRoutine == nullptr || nProcessor < 0 || nProcessor >= CPU_SETSIZE)
        return nullptr;
    PLAT_THREAD* pThread = new (std::nothrow) PLAT_THREAD;
    if (pThread == nullptr)
        return nullptr;
    pThread->pfnRoutine = pfnRoutine;
    pThread->pParam = pParam;

    // The affinity is part of the creation attributes, so the thread starts
    // on its processor instead of being moved there after it began to run.
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
    {
        delete pThread;
        return nullptr;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(nProcessor, &set);
    // A refused affinity skips the creation. ThreadEntry does not read hThread, so the thread may
    // run before pthread_create has stored it.
    int bStarted = pthread_attr_setaffinity_np(&attr, sizeof(set), &set) == 0 &&
                   pthread_create(&pThread->hThread, &attr, ThreadEntry, pThread) == 0;
    pthread_attr_destroy(&attr);
    if (!bStarted)
    {
        delete pThread;
        return nullptr;
    }
    return pThread;
}

int Plat_WaitThread(PLAT_THREAD* pThread)
{
    if (pThread == nullptr)
        return 0;
    pthread_join(pThread->hThread, nullptr);
    delete pThread;
    return 1;
}

int Plat_GetSystemProcessorCount()
{
    long nCount = sysconf(_SC_NPROCESSORS_CONF);
    return nCount < 1 ? 1 : static_cast<int>(nCount);
}

uint64_t Plat_GetProcessAffinityMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 0;
    uint64_t nMask = 0;
    for (int p = 0; p < kMaskBits; ++p)
    {
        if (CPU_ISSET(p, &set))
            nMask |= 1ull << p;
    }
    return nMask;
}

int Plat_SetProcessAffinityMask(uint64_t nMask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int p = 0; p < kMaskBits; ++p)
    {
        if (nMask & (1ull << p))
            CPU_SET(p, &set);
    }
    // A mask of 0 leaves the set empty, which Linux refuses, so the result is 0.
    return sched_setaffinity(0, sizeof(set), &set) == 0 ? 1 : 0;
}
