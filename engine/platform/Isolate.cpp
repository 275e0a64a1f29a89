#include "engine/platform/Isolate.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

PLAT_ISOLATED_RESULT Plat_RunIsolated(PLAT_ISOLATEDFUNC pfnCheck, void* pParam,
                                      unsigned int nSeconds)
{
    if (pfnCheck == nullptr)
        return PLAT_ISOLATED_FAILED;
    pid_t nChild = fork();
    if (nChild < 0)
        return PLAT_ISOLATED_NOT_RUN;
    if (nChild == 0)
    {
        // Only the calling thread exists in the child; the check touches
        // nothing but its own data. A fault ends the child quietly, whatever
        // handlers the program had installed; the alarm ends a check that
        // never ends.
        const int anSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM};
        for (int nSignal : anSignals)
            signal(nSignal, SIG_DFL);
        alarm(nSeconds);
        int bPassed = pfnCheck(pParam);
        _exit(bPassed ? 0 : 1);
    }
    int nStatus = 0;
    pid_t nWaited;
    do
        nWaited = waitpid(nChild, &nStatus, 0);
    while (nWaited < 0 && errno == EINTR);
    if (nWaited != nChild)
        return PLAT_ISOLATED_FAILED;
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? PLAT_ISOLATED_PASSED
                                                           : PLAT_ISOLATED_FAILED;
}
