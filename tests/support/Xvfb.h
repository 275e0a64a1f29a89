#pragma once

// An X server of its own for a real-window test: Xvfb on a display number it
// picks itself, and optionally openbox on it. Tests skip, with a message,
// where it cannot start.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace xvfb
{
const int kScreenW = 1280, kScreenH = 800;

class CXvfb
{
public:
    // Xvfb picks a free display number itself and writes it to a pipe
    // (-displayfd): choosing one here raced with other servers starting at
    // the same time, and a test could end up on another's server.
    CXvfb()
    {
        int anPipe[2];
        if (pipe(anPipe) != 0)
            return;
        std::string sScreen = std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
        const char* apszArgs[] = {"Xvfb",          "-displayfd", "3",   "-screen", "0",
                                  sScreen.c_str(), "-nolisten",  "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The read end first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, anPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, anPipe[1], 3);
        int nResult =
            posix_spawnp(&m_nPid, "Xvfb", &actions, nullptr, const_cast<char**>(apszArgs), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(anPipe[1]);
        if (nResult != 0)
        {
            m_nPid = -1;
            close(anPipe[0]);
            return;
        }
        // The number arrives once the server is ready; end of file means it
        // gave up.
        std::string sNumber;
        char c;
        while (read(anPipe[0], &c, 1) == 1 && c != '\n')
            sNumber += c;
        close(anPipe[0]);
        if (!sNumber.empty() && sNumber.find_first_not_of("0123456789") == std::string::npos)
            m_nDisplay = std::stoi(sNumber);
        else
            Stop();
    }
    ~CXvfb()
    {
        StopProcess(m_nWmPid);
        Stop();
    }
    int IsRunning() const { return m_nDisplay >= 0; }
    // Ends the server now, as a session's end would, under whatever runs on it.
    void Stop() { StopProcess(m_nPid); }
    std::string Name() const { return ":" + std::to_string(m_nDisplay); }

    // Openbox on this server, as a player's desktop has a window manager:
    // only then do full screen and the window's frame really happen. 1 once
    // it has announced itself on the root window (xprop tells), 0 where it
    // is not installed or never came up.
    int StartWindowManager()
    {
        std::string sDisplay = "DISPLAY=" + Name();
        std::vector<char*> apszEnv;
        for (char** pp = environ; *pp; ++pp)
            if (strncmp(*pp, "DISPLAY=", 8) != 0)
                apszEnv.push_back(*pp);
        apszEnv.push_back(const_cast<char*>(sDisplay.c_str()));
        apszEnv.push_back(nullptr);
        const char* apszArgs[] = {"openbox", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int nResult = posix_spawnp(&m_nWmPid, "openbox", &actions, nullptr,
                                   const_cast<char**>(apszArgs), apszEnv.data());
        posix_spawn_file_actions_destroy(&actions);
        if (nResult != 0)
        {
            m_nWmPid = -1;
            return 0;
        }
        std::string sCheck = "xprop -display " + Name() +
                             " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        // A busy machine may take its time to start it; a minute is far
        // beyond that.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
        {
            int nStatus;
            if (waitpid(m_nWmPid, &nStatus, WNOHANG) == m_nWmPid)
            {
                m_nWmPid = -1;
                return 0;
            }
            if (system(sCheck.c_str()) == 0)
                return 1;
            usleep(50000);
        }
        StopProcess(m_nWmPid);
        return 0;
    }

private:
    static void StopProcess(pid_t& nPid)
    {
        if (nPid > 0)
        {
            kill(nPid, SIGTERM);
            waitpid(nPid, nullptr, 0);
            nPid = -1;
        }
    }
    pid_t m_nPid = -1;
    pid_t m_nWmPid = -1;
    int m_nDisplay = -1;
};
} // namespace xvfb
