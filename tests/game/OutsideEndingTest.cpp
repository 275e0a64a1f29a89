// The built game on a real X server, ended from outside in every way a
// player's desktop can end it: its window destroyed by another program or
// closed by the window manager, its connection cut by the server, a signal,
// the server itself going away (alone, or while the game is told to end).
// Each time the game must end by its usual path, with code 0, and leave the
// player's settings and highscores as they were. Also what a desktop's window
// manager does with a game that starts in full screen. Skipped, with a
// message, where Xvfb, xdotool or openbox cannot run.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace
{
const char* const kMarkerName = "Outsider";
const unsigned int kMarkerScore = 987654;
const char* const kMarkerSetting = "set s_MusicVolume 3 p";

std::string ReadFileText(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The player's files of a player who has played before: the shipped
// settings with one of their own, and a table with their best sprint.
void WritePlayerFiles(const std::string& sDir)
{
    std::string sConfig = ReadFileText(TROTTERS_BINARY_DIR "/data-tree/Trotters.cfg");
    ASSERT_NE(sConfig.find("set s_MusicVolume 10 p"), std::string::npos);
    sConfig.replace(sConfig.find("set s_MusicVolume 10 p"), 22, kMarkerSetting);
    std::ofstream(sDir + "/Trotters.cfg", std::ios::binary) << sConfig;

    gametest::CKeepWorkingDir cwd;
    CFileSystem fileSys;
    CTextOutDeviceNull null;
    ASSERT_TRUE(fileSys.Init(sDir.c_str(), &null));
    HighscoreTable table;
    ASSERT_GE(table.InsertSportScore(kMarkerName, SPORT_SPRINT, kMarkerScore), 0);
    ASSERT_TRUE(table.Save(&fileSys, "Trotters.hsc"));
}

void ExpectPlayerFilesKept(const std::string& sDir)
{
    EXPECT_NE(ReadFileText(sDir + "/Trotters.cfg").find(kMarkerSetting), std::string::npos)
        << "the player's setting is kept";
    gametest::CKeepWorkingDir cwd;
    CFileSystem fileSys;
    CTextOutDeviceNull null;
    ASSERT_TRUE(fileSys.Init(sDir.c_str(), &null));
    HighscoreTable table;
    table.Load(&fileSys, "Trotters.hsc");
    EXPECT_STREQ(kMarkerName, table.GetSportTable(SPORT_SPRINT)[0].m_szName);
    EXPECT_EQ(kMarkerScore, table.GetSportTable(SPORT_SPRINT)[0].m_nScore);
    for (const auto& entry : fs::directory_iterator(sDir))
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
            << "nothing was set aside: " << entry.path();
}

// The game on the server's display, with the signals a desktop session
// would let through (a shell's "&" ignores SIGINT for its children).
pid_t StartGame(const std::string& sDisplay, const std::string& sUserDir)
{
    std::vector<std::string> asEnv;
    for (char** pp = environ; *pp; ++pp)
    {
        std::string s = *pp;
        if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            s.rfind("SDL_AUDIODRIVER=", 0) != 0)
            asEnv.push_back(s);
    }
    asEnv.push_back("DISPLAY=" + sDisplay);
    asEnv.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> apszEnv;
    for (std::string& s : asEnv)
        apszEnv.push_back(s.data());
    apszEnv.push_back(nullptr);
    const std::string sOut = sUserDir + "/stderr.txt";
    const char* apszArgs[] = {TROTTERS_BINARY_DIR "/bin/Trotters",
                              "--data-dir",
                              TROTTERS_BINARY_DIR "/game",
                              "--user-dir",
                              sUserDir.c_str(),
                              nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sOut.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t nPid = -1;
    if (posix_spawn(&nPid, apszArgs[0], &actions, &attr, const_cast<char**>(apszArgs),
                    apszEnv.data()) != 0)
        nPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return nPid;
}

// The status of the ended game, or -1 when it was still running after a
// limit far beyond any normal end (it is killed then).
int WaitForEnd(pid_t nPid)
{
    for (int i = 0; i < 1800; ++i)
    {
        int nStatus = 0;
        if (waitpid(nPid, &nStatus, WNOHANG) == nPid)
            return nStatus;
        usleep(100000);
    }
    kill(nPid, SIGKILL);
    waitpid(nPid, nullptr, 0);
    return -1;
}

int Xdo(const std::string& sDisplay, const std::string& sArgs)
{
    return system(("DISPLAY=" + sDisplay + " xdotool " + sArgs + " >/dev/null 2>&1").c_str()) == 0;
}

struct ENDING
{
    const char* pszName;
    int bWindowManager;
    // Ends the game whose window is sWindow.
    std::function<void(xvfb::CXvfb& server, pid_t nGame, const std::string& sWindow)> end;
};

const ENDING kEndings[] = {
    {"window destroyed by another program", 0,
     [](xvfb::CXvfb& server, pid_t, const std::string& sWindow)
     { Xdo(server.Name(), "windowclose " + sWindow); }},
    // SDL waited for ever to see the dead window unmapped, one time in two.
    {"window destroyed by another program under a window manager", 1,
     [](xvfb::CXvfb& server, pid_t, const std::string& sWindow)
     { Xdo(server.Name(), "windowclose " + sWindow); }},
    {"window closed by the window manager", 1,
     [](xvfb::CXvfb& server, pid_t, const std::string& sWindow)
     { Xdo(server.Name(), "windowactivate --sync " + sWindow + " key alt+F4"); }},
    {"connection cut by the server", 0,
     [](xvfb::CXvfb& server, pid_t, const std::string& sWindow)
     { Xdo(server.Name(), "windowkill " + sWindow); }},
    {"SIGTERM", 0, [](xvfb::CXvfb&, pid_t nGame, const std::string&) { kill(nGame, SIGTERM); }},
    {"SIGINT", 0, [](xvfb::CXvfb&, pid_t nGame, const std::string&) { kill(nGame, SIGINT); }},
    {"SIGHUP (the terminal closed)", 0,
     [](xvfb::CXvfb&, pid_t nGame, const std::string&) { kill(nGame, SIGHUP); }},
    {"server ends", 0, [](xvfb::CXvfb& server, pid_t, const std::string&) { server.Stop(); }},
    {"SIGTERM while the server ends", 0,
     [](xvfb::CXvfb& server, pid_t nGame, const std::string&)
     {
         kill(nGame, SIGTERM);
         server.Stop();
     }},
};

// The game's window with the game's title, which the game sets once it has
// made its devices (the window starts without one); xdotool would take any
// one condition by itself without --all. Empty when there is none.
// What xdotool prints, for the questions asked of the server.
std::string XdoOutput(const std::string& sDisplay, const std::string& sArgs)
{
    std::string sText;
    FILE* pPipe = popen(("DISPLAY=" + sDisplay + " " + sArgs + " 2>/dev/null").c_str(), "r");
    if (pPipe == nullptr)
        return sText;
    char szBuffer[256];
    for (size_t n; (n = fread(szBuffer, 1, sizeof(szBuffer), pPipe)) > 0;)
        sText.append(szBuffer, n);
    pclose(pPipe);
    return sText;
}

std::string FindGameWindow(xvfb::CXvfb& server, pid_t nGame)
{
    std::string sWindow =
        XdoOutput(server.Name(), "timeout 120 xdotool search --sync --all "
                                 "--onlyvisible --pid " +
                                     std::to_string(nGame) + " --name '^Trotters.'");
    return sWindow.substr(0, sWindow.find('\n'));
}

std::string WindowSize(xvfb::CXvfb& server, const std::string& sWindow)
{
    std::string sText = XdoOutput(server.Name(), "xdotool getwindowgeometry " + sWindow);
    size_t nAt = sText.find("Geometry: ");
    return nAt == std::string::npos ? "" : sText.substr(nAt + 10, sText.find('\n', nAt) - nAt - 10);
}

TEST(OutsideEndingTest, KeepsThePlayersFilesUnderXvfb)
{
    if (!fs::exists(gametest::kShippedArchive))
        GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
    if (system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xdotool here";
    for (const ENDING& ending : kEndings)
    {
        SCOPED_TRACE(ending.pszName);
        xvfb::CXvfb server;
        if (!server.IsRunning())
            GTEST_SKIP() << "Xvfb cannot start here";
        if (ending.bWindowManager && !server.StartWindowManager())
            GTEST_SKIP() << "openbox cannot run here";
        gametest::CTempDir dir;
        WritePlayerFiles(dir.Path());
        if (HasFatalFailure())
            return;
        pid_t nGame = StartGame(server.Name(), dir.Path());
        ASSERT_GT(nGame, 0);
        std::string sWindow = FindGameWindow(server, nGame);
        EXPECT_NE(sWindow, "") << "the game showed its window";
        if (!sWindow.empty())
            ending.end(server, nGame, sWindow);
        else
            kill(nGame, SIGTERM);
        int nStatus = WaitForEnd(nGame);
        std::string sErr = ReadFileText(dir / "stderr.txt");
        ASSERT_NE(nStatus, -1) << "the game ended: " << sErr;
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
            << "status " << nStatus << ": " << sErr;
        std::string sLog = ReadFileText(dir / "Trotters.log");
        const std::string sEnd = "**** Trotters terminated with code 0 ****\n";
        EXPECT_TRUE(sLog.size() >= sEnd.size() && sLog.substr(sLog.size() - sEnd.size()) == sEnd)
            << "the run ended by its usual path: " << sLog << sErr;
        ExpectPlayerFilesKept(dir.Path());
    }
}
// A game started in full screen and taken out of it comes back as the window
// the player left, not as the small window the start makes first.
TEST(FullScreenStartXvfb, LeavingFullScreenGivesBackThePlayersWindow)
{
    if (!fs::exists(gametest::kShippedArchive))
        GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
    if (system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xdotool here";
    xvfb::CXvfb server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb cannot start here";
    if (!server.StartWindowManager())
        GTEST_SKIP() << "openbox cannot run here";
    gametest::CTempDir dir;
    std::string sConfig = ReadFileText(TROTTERS_BINARY_DIR "/data-tree/Trotters.cfg");
    for (auto [pszFrom, pszTo] :
         {std::pair{"set r_FullScreen 0 p", "set r_FullScreen 1 p"},
          std::pair{"set r_WindowWidth 800 p", "set r_WindowWidth 960 p"},
          std::pair{"set r_WindowHeight 600 p", "set r_WindowHeight 720 p"}})
    {
        ASSERT_NE(sConfig.find(pszFrom), std::string::npos) << pszFrom;
        sConfig.replace(sConfig.find(pszFrom), strlen(pszFrom), pszTo);
    }
    std::ofstream(dir / "Trotters.cfg", std::ios::binary) << sConfig;
    pid_t nGame = StartGame(server.Name(), dir.Path());
    ASSERT_GT(nGame, 0);
    std::string sWindow = FindGameWindow(server, nGame);
    EXPECT_NE(sWindow, "") << "the game showed its window";
    std::string sSize;
    if (!sWindow.empty())
    {
        const std::string sScreen =
            std::to_string(xvfb::kScreenW) + "x" + std::to_string(xvfb::kScreenH);
        for (int i = 0; i < 600 && WindowSize(server, sWindow) != sScreen; ++i)
            usleep(100000);
        EXPECT_EQ(sScreen, WindowSize(server, sWindow)) << "it starts in full screen";
        Xdo(server.Name(), "windowactivate --sync " + sWindow + " key alt+Return");
        for (int i = 0; i < 600 && (sSize = WindowSize(server, sWindow)) != "960x720"; ++i)
            usleep(100000);
    }
    EXPECT_EQ("960x720", sSize);
    kill(nGame, SIGTERM);
    EXPECT_NE(WaitForEnd(nGame), -1);
}
} // namespace
