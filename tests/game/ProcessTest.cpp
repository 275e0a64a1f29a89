/*
 * Starts programs through Plat_StartProcess and judges the outcome by the return value and by the
 * files that appear on disk. The started program runs alongside the test, so its file is polled
 * for before the directory is counted.
 */
#include "engine/platform/Process.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
int WaitForFile(const std::string& sPath)
{
    // At most 500 waits of 10 ms, so a program that makes no file costs about five seconds and
    // yields 0.
    for (int i = 0; i < 500; ++i)
    {
        if (std::filesystem::exists(sPath))
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

TEST(ProcessTest, ProgramGetsItsOneArgumentAsItStands)
{
    gametest::CTempDir dir;
    // Every character a shell would act upon, in one argument.
    std::string sName = dir / "a b;touch 'pwned' $(touch sub) `x` && |>c";
    ASSERT_EQ(1, Plat_StartProcess("touch", sName.c_str())) << "touch is found in PATH";
    EXPECT_TRUE(WaitForFile(sName)) << "the program made the file named by its one argument";
    // Gives a stray second command time to leave its own file before the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        (void)entry;
        ++nFiles;
    }
    EXPECT_EQ(1, nFiles) << "no shell ran any part of the argument";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(ProcessTest, MissingProgramIsReported)
{
    EXPECT_EQ(0, Plat_StartProcess("trotters-no-such-opener", "file:///x"));
    EXPECT_EQ(0, Plat_StartProcess("/nonexistent/xdg-open", "file:///x"));
    EXPECT_EQ(0, Plat_StartProcess("", "x"));
    EXPECT_EQ(0, Plat_StartProcess(nullptr, "x"));
    EXPECT_EQ(0, Plat_StartProcess("touch", nullptr));
}
} // namespace
