/*
 * Checks the platform layer's file calls against a real directory: resolving names without regard
 * to case, reading and writing through handles, replacing a file on close, listing, patterns, the
 * current directory, numbered names and setting files aside. The fixture hands a test its own
 * temporary directory, and its helpers prepare and inspect files through the standard library, so
 * a result of the Plat_ calls is judged by independent code. Expected names are mostly given
 * relative to that directory. The pattern and current directory tests do without the fixture.
 */
#include "engine/platform/File.h"
#include "engine/platform/Directory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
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
    // Joins with a forward slash and checks nothing, so a name with folders, backslashes or the
    // wrong case reaches the call under test as written.
    std::string Path(const std::string& sName) const { return m_sDir + "/" + sName; }
    void Write(const std::string& sName, const std::string& sText)
    {
        // An ofstream does not create folders, so the missing ones are made first.
        fs::create_directories(fs::path(Path(sName)).parent_path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the next call looks at it.
        std::ofstream(Path(sName), std::ios::binary) << sText;
    }
    std::string Read(const std::string& sName)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(Path(sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Resolve(const std::string& sName, int bMustExist)
    {
        char szOut[4096];
        if (!Plat_ResolvePath(Path(sName).c_str(), bMustExist, szOut, sizeof(szOut)))
            return "<none>";
        // Drops the directory and the slash after it. This relies on the resolver giving back the
        // directory part with its length unchanged.
        return std::string(szOut).substr(m_sDir.size() + 1);
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> as;
        for (const auto& entry : fs::directory_iterator(m_sDir))
            as.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to make them comparable.
        std::sort(as.begin(), as.end());
        return as;
    }

    CTempDir m_Temp;
    std::string m_sDir;
};
} // namespace

TEST_F(FileTest, NamesResolvePartByPartWithoutRegardToCase)
{
    // The files need a file system that tells case apart: "Data" and "data" have to be two
    // folders, with main.lng in one and customize.cfg in the other.
    Write("Data/Scripts/main.lng", "a");
    Write("data/customize.cfg", "b"); // a second folder differing only in case
    Write("Data/Fonts/Big.fnt", "c");
    struct
    {
        const char* pszAsked;
        int bMustExist;
        // Parts that exist come back in their stored spelling and the rest as asked:
        // "DATA/SCRIPTS/New.lng" gives "Data/Scripts/New.lng" when the file need not exist. With
        // bMustExist set, a missing last part fails the whole name.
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
    // The last argument is the origin: 0 the start, 1 the current position, 2 the end. The result
    // is the new position, or -1 on failure.
    EXPECT_EQ(Plat_SeekFile(pFile, 2, 0), 2);
    EXPECT_EQ(Plat_WriteFile(pFile, "xy", 2), 2);
    // The two bytes written at 2 replace "23" and do not lengthen the file.
    EXPECT_EQ(Plat_GetFileSize(pFile), 10);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("a.bin"), "01xy456789");

    pFile = Plat_OpenFile(Path("A.BIN").c_str(), PLAT_FILE_READWRITE);
    ASSERT_NE(pFile, nullptr);
    // Three back from the end of ten bytes is 7. Writing one byte there moves to 8, and two back
    // from that is 6.
    EXPECT_EQ(Plat_SeekFile(pFile, -3, 2), 7);
    EXPECT_EQ(Plat_WriteFile(pFile, "Z", 1), 1);
    EXPECT_EQ(Plat_SeekFile(pFile, -2, 1), 6);
    // Zeroed because reading adds no terminator; the four bytes read leave zeros behind them for
    // the string comparison.
    char szBuffer[8] = {};
    // Eight bytes are asked for but four remain from position 6, and the short count is what comes
    // back.
    EXPECT_EQ(Plat_ReadFile(pFile, szBuffer, 8), 4);
    EXPECT_STREQ(szBuffer, "6Z89");
    // Both seeks are refused: one would land before the start, the other names an origin that does
    // not exist.
    EXPECT_EQ(Plat_SeekFile(pFile, -100, 1), -1);
    EXPECT_EQ(Plat_SeekFile(pFile, 0, 5), -1);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("a.bin"), "01xy456Z89") << "read-and-write changes the file in place";
    EXPECT_EQ(Plat_OpenFile(m_sDir.c_str(), PLAT_FILE_READ), nullptr) << "a folder is no file";
}

TEST_F(FileTest, WriteIsAtomic)
{
    Write("Trotters.cfg", "old");
    // Opened in another spelling, yet the replaced file must keep the stored name, which the entry
    // list after the close shows.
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
    // Discarding ends the handle in place of closing it, so no close follows.
    Plat_DiscardFile(pFile);
    EXPECT_EQ(Read("Trotters.cfg"), "new content") << "a discarded write changes nothing";
    EXPECT_EQ(Entries(), std::vector<std::string>{"Trotters.cfg"});

    // Set explicitly, so that the comparison after the replacement does not depend on the umask of
    // the process.
    fs::permissions(Path("Trotters.cfg"), fs::perms::owner_read | fs::perms::owner_write);
    pFile = Plat_OpenFile(Path("Trotters.cfg").c_str(), PLAT_FILE_WRITE);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(Plat_CloseFile(pFile), 1);
    EXPECT_EQ(Read("Trotters.cfg"), "") << "an empty write empties the file";
    EXPECT_EQ(fs::status(Path("Trotters.cfg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "the replaced file keeps its permissions";
    // Opening for writing does not create missing folders.
    EXPECT_EQ(Plat_OpenFile(Path("no/such/dir/x.cfg").c_str(), PLAT_FILE_WRITE), nullptr);
}

TEST_F(FileTest, ListingMatchesThePatternWithoutRegardToCase)
{
    for (const char* pszName : {"a.arc", "B.ARC", "c.Arc", "d.arcx", "e.txt", "arc"})
        Write(pszName, "x");
    // The name fits the pattern, but the listing is expected to give files and leave folders out.
    fs::create_directories(Path("folder.arc"));
    PlatformDirList* pList = Plat_OpenDirList(m_sDir.c_str(), "*.arc");
    ASSERT_NE(pList, nullptr);
    std::vector<std::string> asFound;
    const char* pszName = nullptr;
    int nResult;
    // 1 means an entry was delivered. The last result is kept, because it tells the end of the
    // listing from other ways of stopping.
    while ((nResult = Plat_NextDirEntry(pList, &pszName)) == 1)
        asFound.push_back(pszName);
    EXPECT_EQ(nResult, 0) << "the normal end of the listing";
    Plat_CloseDirList(pList);
    std::sort(asFound.begin(), asFound.end());
    // Sorting goes by byte value, so the capital B comes before the small letters.
    EXPECT_EQ(asFound, (std::vector<std::string>{"B.ARC", "a.arc", "c.Arc"}));
    EXPECT_EQ(Plat_OpenDirList(Path("missing").c_str(), "*"), nullptr);
}

TEST(FilePattern, Wildcards)
{
    struct
    {
        // A star stands for a run of characters, which may be empty, and a question mark for
        // exactly one: "a?c" takes "abc" but not "ac". The pattern has to cover the whole name, so
        // "*.arc" refuses "x.arc.bak".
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
    // The current directory belongs to the whole process, so it is moved out of the temporary
    // folder before later tests run.
    fs::current_path(fs::temp_directory_path());
}

// The names already taken (a folder takes a name as well as a file does) and
// the one that is free, with the moment left out of the name so that the
// case does not depend on the clock; and the moment itself, as strftime
// writes it.
TEST_F(FileTest, FreeDatedNamesCountOnPastTheTakenOnes)
{
    struct CASE
    {
        std::vector<std::string> asTaken;
        std::vector<std::string> asFolders;
        // The highest number tried, where the plain name counts as number 1: with a limit of 1 and
        // "shot.png" taken, nothing is left.
        int nMaxNumber;
        const char* pszFree; // nullptr: none is free
    } aCases[] = {
        {{}, {}, 99, "shot.png"},
        {{"shot.png"}, {}, 99, "shot-2.png"},
        {{"shot.png", "shot-2.png"}, {"shot-3.png"}, 99, "shot-4.png"},
        {{"shot-2.png"}, {}, 99, "shot.png"},
        {{"shot.png", "shot-2.png", "shot-3.png"}, {}, 3, nullptr},
        {{"shot.png"}, {}, 1, nullptr},
    };
    for (const CASE& c : aCases)
    {
        for (const std::string& sName : c.asTaken)
            Write(sName, "x");
        for (const std::string& sName : c.asFolders)
            fs::create_directories(Path(sName));
        char szName[4096];
        int bFound = Plat_FindFreeDatedName(Path("shot").c_str(), "", ".png", c.nMaxNumber, szName,
                                            sizeof(szName));
        EXPECT_EQ(bFound, c.pszFree != nullptr) << c.asTaken.size() << " taken";
        if (bFound && c.pszFree)
        {
            EXPECT_EQ(std::string(szName), Path(c.pszFree));
        }
        // Empties the directory for the next case. Entries returns a finished list, so removing
        // files does not disturb the loop.
        for (const std::string& sName : Entries())
            fs::remove_all(Path(sName));
    }

    // "/shot.png" and the terminator take 10 of the 16 bytes, so a directory path of seven or more
    // characters no longer fits.
    char szName[16];
    EXPECT_EQ(Plat_FindFreeDatedName(Path("shot").c_str(), "", ".png", 9, szName, sizeof(szName)),
              0)
        << "a name longer than the room for it";
    char szYear[8], szDated[4096];
    // The year is the part of the date least likely to change between this reading of the clock
    // and the one inside the call.
    time_t now = time(nullptr);
    strftime(szYear, sizeof(szYear), "%Y", localtime(&now));
    ASSERT_EQ(
        Plat_FindFreeDatedName(Path("shot-").c_str(), "%Y", ".png", 9, szDated, sizeof(szDated)),
        1);
    EXPECT_EQ(std::string(szDated), Path(std::string("shot-") + szYear + ".png"));
}

// A file set aside never replaces one set aside earlier that day.
TEST_F(FileTest, SetAsideKeepsEveryEarlierOne)
{
    char szAside[3][4096];
    for (int i = 0; i < 3; ++i)
    {
        // Each round writes its own digit, so the contents later prove which file went under which
        // name.
        Write("Trotters.hsc", std::to_string(i));
        ASSERT_EQ(Plat_SetFileAside(Path("Trotters.hsc").c_str(), szAside[i], sizeof(szAside[i])),
                  1);
    }
    EXPECT_FALSE(fs::exists(Path("Trotters.hsc")));
    EXPECT_EQ(std::string(szAside[1]), std::string(szAside[0]) + "-2");
    EXPECT_EQ(std::string(szAside[2]), std::string(szAside[0]) + "-3");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(fs::path(szAside[i]).filename().string()), std::to_string(i));
    // Position 0 means that the name begins with this text; the rest of the date is left open.
    EXPECT_EQ(0u, fs::path(szAside[0]).filename().string().find("Trotters.hsc.bad-20"));
    char szNone[4096];
    EXPECT_EQ(Plat_SetFileAside(Path("missing").c_str(), szNone, sizeof(szNone)), 0);
}
