#include "engine/platform/Process.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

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

namespace
{
// RFC 3986: a letter, then letters, digits, "+", "-" and ".", then ":".
int HasScheme(const char* psz)
{
    if (!isalpha(static_cast<unsigned char>(psz[0])))
        return 0;
    size_t n = 1;
    while (isalnum(static_cast<unsigned char>(psz[n])) || psz[n] == '+' || psz[n] == '-' ||
           psz[n] == '.')
        ++n;
    return psz[n] == ':';
}
} // namespace

int Plat_LinkArgument(const char* pszLink, char* pszOut, size_t nOutSize)
{
    if (pszLink == nullptr || pszOut == nullptr || nOutSize == 0)
        return 0;
    std::string sArgument = pszLink;
    if (!HasScheme(pszLink) && pszLink[0] != '/')
    {
        char szDir[PATH_MAX];
        if (getcwd(szDir, sizeof(szDir)) == nullptr)
            return 0;
        sArgument = std::string(szDir) + (szDir[strlen(szDir) - 1] == '/' ? "" : "/") + pszLink;
    }
    if (sArgument.size() >= nOutSize)
        return 0;
    memcpy(pszOut, sArgument.c_str(), sArgument.size() + 1);
    return 1;
}
