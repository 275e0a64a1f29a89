/*
 * Tests path lookup, file access, folder listing, pattern matching and changing the current
 * directory against real files in a temporary folder. The fixture puts that folder in front of the
 * short names used in the tests, and its helpers write, read and list through the standard
 * library, so the effects of the platform functions are checked independently of them. The lookup
 * tests need a file system that tells upper from lower case, since "Data" and "data" must exist
 * side by side.
 */
#include "engine/platform/File.h"
#include "engine/platform/Directory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_sDir = m_Temp.Path(); }
    std::string Path(const std::string& sName) const { return m_sDir + "/" + sName; }
    void Write(const std::string& sName, const std::string& sText)
    {
        fs::create_directories(fs::path(Path(sName)).parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the next call looks at it.
        std::ofstream(Path(sName), std::ios::binary) << sText;
    }
    std::string Read(const std::string& sName)
    {
        std::ifstream in(Path(sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Resolve(const std::string& sName, int bMustExist)
    {
        char szOut[4096];
        if (!Plat_ResolvePath(Path(sName).c_str(), bMustExist, szOut, sizeof(szOut)))
            return "<none>";
        return std::string(szOut).substr(m_sDir.size() + 1);
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> as;
        for (const auto& entry : fs::directory_iterator(m_sDir))
            as.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted for
        // comparison.
        std::sort(as.begin(), as.end());
        return as;
    }

    CTempDir m_Temp;
    std::string m_sDir;
};
} // namespace

// A part that matches exactly can still be the wrong one: "data" exists but holds no scripts, so
// "data/scripts/main.lng" has to be found under "Data". With bMustExist at 0 the folders still
// take their spelling on disk while an unknown last part stays as asked, so "DATA/SCRIPTS/New.lng"
// gives "Data/Scripts/New.lng".
TEST_F(FileTest, NamesResolvePartByPartWithoutRegardToCase)
{
    Write("Data/Scripts/main.lng", "a");
    Write("data/customize.cfg", "b"); // a second folder differing only in case
    Write("Data/Fonts/Big.fnt", "c");
    struct
    {
        const char* pszAsked;
        int bMustExist;
        const char* pszFound;
    } aCases[] = {
        {"Data/Scripts/main.lng", 1, "Data/Scripts/main.lng"},
        {"DATA/SCRIPTS/MAIN.LNG", 1, "Data/Scripts/main.lng"},
        {"data/scripts/main.lng", 1, "Data/Scripts/main.lng"}, // "data" leads nowhere: "Data"
        {"data\\Customize.CFG", 1, "data/customize.cfg"},
        {"Data/customize.cfg", 1, "data/customize.cfg"},
        {"DATA/fonts/big.FNT", 1, "Data/Fonts/Big.fnt"},
        {"Data/./Scripts/../Fonts/big.fnt", 1, "Data/./Scripts/../Fonts/Big.fnt"},
        {"Data/Scripts/none.lng", 1, "<none>"},
        {"Data/Scripts/New.lng", 0, "Data/Scripts/New.lng"},
        {"DATA/SCRIPTS/New.lng", 0, "Data/Scripts/New.lng"},
        {"data/scripts/MAIN.lng", 0, "Data/Scripts/main.lng"},
        {"Nowhere/x.txt", 0, "Nowhere/x.txt"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Resolve(c.pszAsked, c.bMustExist), c.pszFound) << c.pszAsked;
}

TEST_F(FileTest, ReadWriteSeekSize)
{
    PlatformFile* pFile = Plat_OpenFile(Path("a.bin").c_str(), PLAT_FILE_READ);
    EXPECT_EQ(pFile, nullptr) << "reading needs an existing file";
    pFile = Plat_OpenFile(Path("a.bin").c_str(), PLAT_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(Plat_WriteFile(pFile, "0123456789", 10), 10);
    // The last argument is the origin: 0 counts from the start, 1 from the current position, 2
    // from the end. The result is the new position, or -1 on failure.
    EXPECT_EQ(Plat_SeekFile(pFile, 2, 0), 2);
    EXPECT_EQ(Plat_WriteFile(pFile, "xy", 2), 2);
    EXPECT_EQ(Plat_GetFileSize(pFile), 10);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("a.bin"), "01xy456789");

    pFile = Plat_OpenFile(Path("A.BIN").c_str(), PLAT_FILE_READWRITE);
    ASSERT_NE(pFile, nullptr);
    // Three before the end of ten bytes is 7. Writing "Z" there moves on to 8, and two back from
    // that is 6.
    EXPECT_EQ(Plat_SeekFile(pFile, -3, 2), 7);
    EXPECT_EQ(Plat_WriteFile(pFile, "Z", 1), 1);
    EXPECT_EQ(Plat_SeekFile(pFile, -2, 1), 6);
    char szBuffer[8] = {};
    // Eight bytes are asked for but only 6 to 9 remain, so 4 come back. The zeroed buffer supplies
    // the terminator that the string comparison needs.
    EXPECT_EQ(Plat_ReadFile(pFile, szBuffer, 8), 4);
    EXPECT_STREQ(szBuffer, "6Z89");
    // The position is 10 here, so going back 100 would land before the start.
    EXPECT_EQ(Plat_SeekFile(pFile, -100, 1), -1);
    EXPECT_EQ(Plat_SeekFile(pFile, 0, 5), -1);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("a.bin"), "01xy456Z89") << "read-and-write changes the file in place";
    EXPECT_EQ(Plat_OpenFile(m_sDir.c_str(), PLAT_FILE_READ), nullptr) << "a folder is no file";
}

// Written bytes go to a second file beside the target, and closing puts it in the target's place.
// The target keeps its spelling on disk even though it was opened as "trotters.CFG".
TEST_F(FileTest, WriteIsAtomic)
{
    Write("Trotters.cfg", "old");
    PlatformFile* pFile = Plat_OpenFile(Path("trotters.CFG").c_str(), PLAT_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(Plat_WriteFile(pFile, "new content", 11), 11);
    EXPECT_EQ(Read("Trotters.cfg"), "old") << "the target is untouched while writing";
    EXPECT_EQ(Entries().size(), 2u) << "the temporary file lies beside the target";
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("Trotters.cfg"), "new content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Trotters.cfg"}) << "nothing else is left";

    pFile = Plat_OpenFile(Path("Trotters.cfg").c_str(), PLAT_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    Plat_WriteFile(pFile, "dropped", 7);
    // Discarding takes the place of closing: it ends the write and removes the temporary file as
    // well.
    Plat_DiscardFile(pFile);
    EXPECT_EQ(Read("Trotters.cfg"), "new content") << "a discarded write changes nothing";
    EXPECT_EQ(Entries(), std::vector<std::string>{"Trotters.cfg"});

    // Narrow permissions are set first, so that a replacement created with ordinary default ones
    // would be noticed.
    fs::permissions(Path("Trotters.cfg"), fs::perms::owner_read | fs::perms::owner_write);
    pFile = Plat_OpenFile(Path("Trotters.cfg").c_str(), PLAT_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("Trotters.cfg"), "") << "an empty write empties the file";
    EXPECT_EQ(fs::status(Path("Trotters.cfg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "the replaced file keeps its permissions";
    // Opening for writing doesn't create missing folders.
    EXPECT_EQ(Plat_OpenFile(Path("no/such/dir/x.cfg").c_str(), PLAT_FILE_WRITE), nullptr);
}

// "folder.arc" fits the pattern but is a folder, so it must not be listed; "arc" lacks the dot and
// "d.arcx" has a letter too many.
TEST_F(FileTest, ListingMatchesThePatternWithoutRegardToCase)
{
    for (const char* pszName : {"a.arc", "B.ARC", "c.Arc", "d.arcx", "e.txt", "arc"})
        Write(pszName, "x");
    fs::create_directories(Path("folder.arc"));
    PlatformDirList* pList = Plat_OpenDirList(m_sDir.c_str(), "*.arc");
    ASSERT_NE(pList, nullptr);
    std::vector<std::string> asFound;
    const char* pszName = nullptr;
    int nResult;
    while ((nResult = Plat_NextDirEntry(pList, &pszName)) == 1)
        asFound.push_back(pszName);
    EXPECT_EQ(nResult, 0) << "the normal end of the listing";
    Plat_CloseDirList(pList);
    std::sort(asFound.begin(), asFound.end());
    // Capitals sort before small letters in byte order, which puts "B.ARC" first.
    EXPECT_EQ(asFound, (std::vector<std::string>{"B.ARC", "a.arc", "c.Arc"}));
    EXPECT_EQ(Plat_OpenDirList(Path("missing").c_str(), "*"), nullptr);
}

// "*a*b" against "xaab" needs a star that can take more than nothing, and "?" stands for exactly
// one character, so "a?c" refuses "ac". An empty pattern matches no "a", while "*" matches even an
// empty name.
TEST(FilePattern, Wildcards)
{
    struct
    {
        const char* pszPattern;
        const char* pszName;
        int bMatch;
    } aCases[] = {
        {"*.arc", "x.arc", 1}, {"*.arc", ".arc", 1}, {"*.arc", "x.arc.bak", 0},
        {"*.arc", "X.ARC", 1}, {"a?c", "abc", 1},    {"a?c", "ac", 0},
        {"*a*b", "xaab", 1},   {"*", "", 1},         {"", "a", 0},
        {"**.a", "b.a", 1},    {"*.arc", "arc", 0},  {"x*", "x", 1},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Plat_MatchPattern(c.pszPattern, c.pszName), c.bMatch)
            << c.pszPattern << " against " << c.pszName;
}

TEST(CurrentDirectory, ChangesAndRefuses)
{
    CTempDir temp;
    const std::string& sDir = temp.Path();
    fs::create_directories(sDir + "/Game");
    EXPECT_EQ(Plat_SetCurrentDir((sDir + "/GAME").c_str()), 1);
    EXPECT_EQ(fs::current_path().string(), sDir + "/Game");
    EXPECT_EQ(Plat_SetCurrentDir((sDir + "/missing").c_str()), 0);
    EXPECT_EQ(fs::current_path().string(), sDir + "/Game");
    // The current directory belongs to the whole process, so it is moved elsewhere before temp
    // goes out of scope.
    fs::current_path(fs::temp_directory_path());
}
