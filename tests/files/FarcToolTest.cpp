/*
 * Runs the built farc tool as a separate process and judges it by its exit code, its two output
 * streams and the files it leaves. The fixture makes a source tree and runs commands through the
 * shell inside one temporary directory; the tests then compare trees and archives byte for byte,
 * or feed the tool damaged input. One test opens a packed archive through CFileSystem, which ties
 * the tool's output to the reader in the engine.
 */
#include "engine/files/FileSystem.h"

#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace filestest;
namespace fs = std::filesystem;

namespace
{
// What one run left behind. An nExit of 128 or more stands for death by a signal, so tests can
// tell a reported failure from a crash.
struct RESULT
{
    int nExit;
    std::string sOut;
    std::string sErr;
};

class FarcToolTest : public ::testing::Test
{
protected:
    // Runs the built tool; the temporary paths hold no characters the shell
    // would treat specially.
    RESULT Run(const std::string& sArguments)
    {
        // Both streams go to fixed file names that the next run overwrites, so Run reads them back
        // before it returns.
        std::string sCommand = std::string(TROTTERS_BINARY_DIR "/bin/farc ") + sArguments + " >" +
                               (m_dir / "stdout") + " 2>" + (m_dir / "stderr");
        int nStatus = system(sCommand.c_str());
        RESULT result;
        // A segmentation fault, signal 11, gives 139, the number a shell reports for it too.
        result.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
        result.sOut = ReadText(m_dir / "stdout");
        result.sErr = ReadText(m_dir / "stderr");
        return result;
    }
    // A tree with nesting, an empty file, an empty folder and binary data.
    void MakeTree(const std::string& sRoot)
    {
        WriteText(sRoot + "/Data/Scripts/main.lng", "{ hello }\r\n");
        WriteText(sRoot + "/Data/customize.cfg", "set g_SP_FinishDistance 100\r\n");
        WriteBytes(sRoot + "/Data/Sounds/music.ogg", MakeData(700000, 3));
        // Each byte value occurs once, zero and line ends included, so any text conversion on the
        // way would show.
        Bytes binary(256);
        for (int i = 0; i < 256; ++i)
            binary[i] = static_cast<unsigned char>(i);
        WriteBytes(sRoot + "/top.bin", binary);
        WriteBytes(sRoot + "/empty.txt", Bytes());
        // No file path mentions this folder, so it comes back after extracting only if the archive
        // records directories on their own.
        fs::create_directories(sRoot + "/Data/Empty");
    }
    // Gives paths relative to the root, with a slash after directories, as in "Data/Empty/".
    // Sorting is needed because the iterator's order is unspecified.
    static std::vector<std::string> Files(const std::string& sRoot)
    {
        std::vector<std::string> asFiles;
        for (const auto& entry : fs::recursive_directory_iterator(sRoot))
            asFiles.push_back(entry.path().lexically_relative(sRoot).generic_string() +
                              (entry.is_directory() ? "/" : ""));
        std::sort(asFiles.begin(), asFiles.end());
        return asFiles;
    }
    static int IsOneLine(const std::string& s)
    {
        // The first newline must be the last character: "a\n" passes, "a" and "a\nb\n" don't.
        // Without the empty check, size() - 1 would wrap round to npos, equal what find returns,
        // and let an empty string pass.
        return !s.empty() && s.find('\n') == s.size() - 1;
    }

    CTempDir m_dir;
};
} // namespace

TEST_F(FarcToolTest, PackListExtractRoundTrip)
{
    MakeTree(m_dir / "src");
    ASSERT_EQ(Run("pack " + (m_dir / "game.arc") + " " + (m_dir / "src")).nExit, 0);

    RESULT list = Run("list " + (m_dir / "game.arc"));
    EXPECT_EQ(list.nExit, 0);
    // The order is by byte value, so capitals come first: Data/Sounds stands before
    // Data/customize.cfg. The empty folder has no line.
    EXPECT_EQ(list.sOut, "Data/Scripts/main.lng 11\n"
                         "Data/Sounds/music.ogg 700000\n"
                         "Data/customize.cfg 29\n"
                         "empty.txt 0\n"
                         "top.bin 256\n")
        << "one line per file, sorted by path";

    ASSERT_EQ(Run("extract " + (m_dir / "game.arc") + " " + (m_dir / "out")).nExit, 0);
    // Compares the names, folders included, before the contents; a missing or surplus file stops
    // the test here.
    ASSERT_EQ(Files(m_dir / "out"), Files(m_dir / "src"));
    for (const std::string& sFile : Files(m_dir / "src"))
    {
        if (sFile.back() == '/')
            continue;
        EXPECT_TRUE(ReadBytes(m_dir / ("out/" + sFile)) == ReadBytes(m_dir / ("src/" + sFile)))
            << sFile << " comes back byte for byte";
    }

    // The extracted files were created later than the sources, so equal archives also mean that no
    // file time gets into them.
    ASSERT_EQ(Run("pack " + (m_dir / "again.arc") + " " + (m_dir / "out")).nExit, 0);
    EXPECT_TRUE(ReadBytes(m_dir / "again.arc") == ReadBytes(m_dir / "game.arc"))
        << "packing the same tree gives the same bytes";
}

TEST_F(FarcToolTest, PackedArchiveServesTheFileSystem)
{
    MakeTree(m_dir / "src");
    fs::create_directories(m_dir / "game");
    ASSERT_EQ(Run("pack " + (m_dir / "game/data.arc") + " " + (m_dir / "src")).nExit, 0);
    // Declared before the file system, which gets its address in Init, so it is destroyed after
    // it.
    CTextOutCapture out;
    CFileSystem fileSys;
    ASSERT_EQ(fileSys.Init((m_dir / "game").c_str(), &out), 1);
    // 19 is 16 + 2 + 1: search the archives and accept encrypted or plain content, without the 4
    // that admits loose files. The name differs from the packed one in case and separators.
    CFileSystem::FILEHANDLE* pHandle =
        fileSys.OpenFile("data\\scripts\\main.lng", CFileSystem::ACCESS_READ, 19);
    ASSERT_NE(pHandle, nullptr);
    char szText[32] = {};
    EXPECT_EQ(fileSys.ReadFile(pHandle, szText, sizeof(szText)), 11u);
    EXPECT_STREQ(szText, "{ hello }\r\n");
    fileSys.CloseFile(pHandle);
}

TEST_F(FarcToolTest, BadInputFailsWithOneLine)
{
    MakeTree(m_dir / "src");
    ASSERT_EQ(Run("pack " + (m_dir / "good.arc") + " " + (m_dir / "src")).nExit, 0);
    Bytes good = ReadBytes(m_dir / "good.arc");
    // Byte 40 lies within the records: the header takes 12 bytes and the four directory records
    // alone another 54.
    WriteBytes(m_dir / "cut.arc", Bytes(good.begin(), good.begin() + 40));
    WriteText(m_dir / "text.arc", "this is not an archive at all");
    Bytes broken = good;
    // XOR with a non-zero value changes each of the last 2000 bytes and leaves the records at the
    // front alone. The subtraction needs an archive of at least that size.
    for (size_t i = good.size() - 2000; i < good.size(); ++i)
        broken[i] ^= 0x5A; // the last entry's data
    WriteBytes(m_dir / "broken.arc", broken);
    CArchiveBuilder escape;
    // Extracted into x3/inner, this name would land in x3/escaped.txt, still inside the temporary
    // directory where the test can look for it.
    escape.AddFile("../escaped.txt", -1, "x");
    WriteBytes(m_dir / "escape.arc", escape.Build());

    // Covers missing and damaged archives, output that can't be created, a missing source, a
    // target below a regular file, and an unknown command.
    const std::string asCommands[] = {
        "list " + (m_dir / "missing.arc"),
        "list " + (m_dir / "cut.arc"),
        "list " + (m_dir / "text.arc"),
        "extract " + (m_dir / "cut.arc") + " " + (m_dir / "x1"),
        "extract " + (m_dir / "broken.arc") + " " + (m_dir / "x2"),
        "extract " + (m_dir / "escape.arc") + " " + (m_dir / "x3/inner"),
        "pack " + (m_dir / "no/such/dir/out.arc") + " " + (m_dir / "src"),
        "pack " + (m_dir / "out.arc") + " " + (m_dir / "missing"),
        "extract " + (m_dir / "good.arc") + " " + (m_dir / "good.arc/sub"),
        "frobnicate",
    };
    for (const std::string& sCommand : asCommands)
    {
        RESULT result = Run(sCommand);
        EXPECT_NE(result.nExit, 0) << sCommand;
        EXPECT_LT(result.nExit, 128) << sCommand << " must not crash";
        EXPECT_TRUE(IsOneLine(result.sErr)) << sCommand << " gave: " << result.sErr;
    }
    EXPECT_FALSE(fs::exists(m_dir / "x3/escaped.txt")) << "no path leaves the target folder";
    EXPECT_FALSE(fs::exists(m_dir / "out.arc"));
}

// An entry that claims 4 GB in a tiny archive is streamed out until its data
// ends: what the record claims is never allocated.
TEST_F(FarcToolTest, ForgedEntrySizeCostsNoMemory)
{
    CArchiveBuilder forged;
    // The packed data stays that of four bytes; the claimed size alone is forged.
    forged.AddFile("huge.bin", -1, "tiny").nSize = 0xFFFFFFF0u;
    WriteBytes(m_dir / "forged.arc", forged.Build());
    RESULT result = Run("extract " + (m_dir / "forged.arc") + " " + (m_dir / "out"));
    EXPECT_EQ(result.nExit, 1);
    EXPECT_NE(result.sErr.find("holds 4 bytes"), std::string::npos) << result.sErr;
    EXPECT_FALSE(fs::exists(m_dir / "out/huge.bin")) << "a broken entry leaves no file";
    struct rusage usage;
    // Reports the largest of all child processes waited for so far, in kilobytes on Linux, so runs
    // from earlier tests count too. The limit is 1 GB, a quarter of what the entry claims.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024 * 1024) << "kilobytes at the tool's peak";
}
