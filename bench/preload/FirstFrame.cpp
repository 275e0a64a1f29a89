// Preloaded into the game by bench_startup: the run loop takes its first
// window message only after its first frame, the first picture of the main
// screen, so the first call here is the moment the start has ended. It
// writes the monotonic clock's nanoseconds to the descriptor named by
// TROTTERS_FIRST_FRAME_FD and ends the process at once.

#include "engine/platform/WindowMessages.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

PLAT_MESSAGE_RESULT Plat_DispatchWindowMessage()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t nNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const char* pszFd = getenv("TROTTERS_FIRST_FRAME_FD");
    if (pszFd && write(atoi(pszFd), &nNs, sizeof(nNs)) != sizeof(nNs))
        _exit(2);
    _exit(0);
}
