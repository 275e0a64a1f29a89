#pragma once

// Runs a shell command for the tests of the installed game's files.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace linuxtest
{
// The command's output (standard error included) appended to *psOutput, and
// its exit code; -1 when it could not run or did not exit.
inline int RunShell(const std::string& sCommand, std::string* psOutput)
{
    FILE* pPipe = popen((sCommand + " 2>&1").c_str(), "r");
    if (pPipe == nullptr)
        return -1;
    char sz[512];
    while (fgets(sz, sizeof(sz), pPipe))
        *psOutput += sz;
    int nStatus = pclose(pPipe);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}
} // namespace linuxtest
