#include "engine/platform/Process.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

int Plat_StartProcess(const char* pszProgram, const char* pszArgument)
{
    if (pszProgram == nullptr || *pszProgram == '\0' || pszArgument == nullptr)
        return 0;
    char* apszArgs[] = {const_cast<char*>(pszProgram), const_cast<char*>(pszArgument), nullptr};
    pid_t nPid = 0;
    // NOTE: glibc's posix_spawnp reports a failed exec (a missing program)
    // as its result, because the child shares memory with the caller until
    // the exec.
    if (posix_spawnp(&nPid, pszProgram, nullptr, nullptr, apszArgs, environ) != 0)
        return 0;
    // Nobody waits for the opener, but it must not linger as a zombie.
    std::thread(
        [nPid]()
        {
            int nStatus = 0;
            while (waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return 1;
}
