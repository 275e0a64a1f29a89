#pragma once

// Threads bound to one processor, and the processor queries that go with
// them. The processor clock measurement runs one such thread per processor,
// all at once; each writes only its own record, so there is no locking here.

#include "engine/Export.h"

#include <cstdint>

struct PLAT_THREAD;
typedef void (*PLAT_THREADFUNC)(void* pParam);

// Starts pfnRoutine(pParam) on a new thread that may run on processor
// nProcessor only; the thread never runs anywhere else, not even briefly.
// Null when the thread cannot be created or bound to that processor.
ENGINE_API PLAT_THREAD* Plat_StartThreadOnProcessor(int nProcessor, PLAT_THREADFUNC pfnRoutine,
                                                    void* pParam);
// Waits for the thread to end and frees it. Returns 1, or 0 for a null thread.
ENGINE_API int Plat_WaitThread(PLAT_THREAD* pThread);

// The number of processors the system has configured (at least 1).
ENGINE_API int Plat_GetSystemProcessorCount();
// The processors the program may run on, bit p for processor p, for the first
// 64 processors. On Linux this is the calling thread's mask, which every
// thread it starts inherits; called from the main thread it is the process's.
ENGINE_API uint64_t Plat_GetProcessAffinityMask();
// Restricts the calling thread, and the threads it starts later, to the
// processors in nMask. Returns 1 on success. Tests use it to run the processor
// report on a part of the machine.
ENGINE_API int Plat_SetProcessAffinityMask(uint64_t nMask);
