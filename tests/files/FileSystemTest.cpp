/*
 * Tests CFileSystem through its public calls: where a name is looked up, which content a set of
 * flags accepts, how encrypted files are laid out, and when written data reaches its target. The
 * fixture enters a temporary directory with Init, then a handle goes from OpenFile through reads,
 * writes and seeks to CloseFile, while m_out collects the messages. Encrypt builds the expected
 * bytes from the block functions alone, as a second source to hold the file code against. In the
 * flag numbers 1 accepts plain content, 2 encrypted content, 4 looks at loose files and 16 at
 * archives. Init changes the working directory of the whole process.
 */
#include "engine/files/FileSystem.h"

#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

using namespace filestest;

namespace
{
const unsigned int READ = CFileSystem::ACCESS_READ;
const unsigned int WRITE = CFileSystem::ACCESS_WRITE;

// The encrypted form of a payload, built block by block from the format:
// tag, the key scrambled as one block, then blocks of 32768 bytes.
Bytes Encrypt(const Bytes& payload, const char* pszKey = CFileSystem::DEFAULT_CRYPT_KEY,
              signed char nFinal = CFileSystem::DEFAULT_CRYPT_FINAL)
{
    Bytes out(CFileSystem::CRYPT_TAG, CFileSystem::CRYPT_TAG + 4);
    Bytes check(pszKey, pszKey + strlen(pszKey));
    // The key is scrambled with itself, so the field shows whether a reader has the same key and
    // final constant before any payload is read. With a six-letter key the payload starts at byte
    // 4 + 6 = 10.
    CFileSystem::StaticScrambleBlock(check.data(), static_cast<unsigned int>(check.size()), pszKey,
                                     nFinal);
    out.insert(out.end(), check.begin(), check.end());
    // Each block is scrambled on its own, which is what lets a reader start at any block. 40000
    // bytes give one block of 32768 and one of 7232; an empty payload gives none.
    for (size_t n = 0; n < payload.size(); n += CFileSystem::CRYPT_BLOCK_SIZE)
    {
        Bytes block(payload.begin() + n,
                    payload.begin() + std::min(payload.size(), n + CFileSystem::CRYPT_BLOCK_SIZE));
        CFileSystem::StaticScrambleBlock(block.data(), static_cast<unsigned int>(block.size()),
                                         pszKey, nFinal);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

class FileSystemTest : public ::testing::Test
{
protected:
    // A failed ASSERT leaves just this helper, not the test that called it. Tests put their
    // archives in place before the call, while loose files are also written after it.
    void Init() { ASSERT_EQ(m_fs.Init(m_dir.Path().c_str(), &m_out), 1); }
    // Reads from the handle's current position, so a handle that was moved must be set back to 0
    // first. The 64 extra bytes would expose a read that runs past the size.
    Bytes ReadAll(CFileSystem::FILEHANDLE* pHandle)
    {
        Bytes data(static_cast<size_t>(m_fs.GetFileSize(pHandle)) + 64);
        data.resize(m_fs.ReadFile(pHandle, data.data(), static_cast<unsigned int>(data.size())));
        return data;
    }
    // The content through a fresh handle; "<null>" when refused.
    std::string ReadThrough(const char* pszName, unsigned int nFlags)
    {
        CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile(pszName, READ, nFlags);
        // The marker keeps a refused file apart from an empty one, which gives an empty string.
        if (pHandle == nullptr)
            return "<null>";
        Bytes data = ReadAll(pHandle);
        m_fs.CloseFile(pHandle);
        return std::string(data.begin(), data.end());
    }

    CTempDir m_dir;
    // Declared before m_fs, so that it outlives the file system holding its address.
    CTextOutCapture m_out;
    CFileSystem m_fs;
};
} // namespace

TEST(CryptSettings, DefaultsNeverChange)
{
    CFileSystem fs;
    EXPECT_STREQ(fs.GetCryptKey(), "GuKdRn");
    EXPECT_EQ(fs.GetCryptFinal(), 0x5D);
    // The check field of every file written with the defaults; stored files
    // depend on these bytes.
    Bytes check = {'G', 'u', 'K', 'd', 'R', 'n'};
    fs.ScrambleBlock(check.data(), 6);
    EXPECT_EQ(check, (Bytes{0x22, 0xC7, 0x7F, 0x1F, 0xEA, 0x88}));
}

TEST(CryptSettings, KeyMustBeAnEvenNumberOfLetters)
{
    CFileSystem fs;
    // "abc1ef" has an even length and fails for its digit alone; the last entry is two bytes above
    // ASCII, which must not count as letters whatever the locale.
    for (const char* pszBad : {"", "A", "abcde", "abc1ef", "ab cd", "\xE4\xE4"})
        EXPECT_EQ(fs.SetCryptKey(pszBad), 0) << "\"" << pszBad << "\" refused";
    EXPECT_STREQ(fs.GetCryptKey(), "GuKdRn") << "a refused key leaves the old one";
    EXPECT_EQ(fs.SetCryptKey("QwErTyUi"), 1);
    EXPECT_STREQ(fs.GetCryptKey(), "QwErTyUi");
}

TEST(CryptSettings, EachStepOfTheScheme)
{
    // Two-letter keys pick one step each: 'c' reverses, 'd' adds (with 'A'),
    // 'e' chains. With a final constant of 0 the last add is (m + j).
    struct
    {
        const char* pszKey;
        Bytes expected;
    } aCases[] = {
        {"Xc", {8, 8, 8, 8}},
        {"Ad", {74, 77, 80, 83}},
        {"Ae", {5, 8, 12, 17}},
    };
    // Worked through for 1, 2, 3, 4 with m = 4: reversing gives 4, 3, 2, 1 and the last add of 4,
    // 5, 6, 7 makes each 8. Chaining gives the running sums 1, 3, 6, 10, then 5, 8, 12, 17. For
    // "Ad" the first byte is 1 + (65 + 4 + 0) + 4 = 74.
    for (const auto& c : aCases)
    {
        Bytes block = {1, 2, 3, 4};
        CFileSystem::StaticScrambleBlock(block.data(), 4, c.pszKey, 0);
        EXPECT_EQ(block, c.expected) << "key " << c.pszKey;
        CFileSystem::StaticUnscrambleBlock(block.data(), 4, c.pszKey, 0);
        EXPECT_EQ(block, (Bytes{1, 2, 3, 4})) << "key " << c.pszKey << " round trip";
    }
    Bytes data = MakeData(32768), copy = data;
    // A full block, a longer key and a negative constant, which the two-letter cases leave out.
    // Sums wrap round at 256.
    CFileSystem::StaticScrambleBlock(copy.data(), 32768, "GuKdRnXcAeAd", -3);
    // Without this, a pair of functions that do nothing would pass the round trip.
    EXPECT_NE(copy, data);
    CFileSystem::StaticUnscrambleBlock(copy.data(), 32768, "GuKdRnXcAeAd", -3);
    EXPECT_EQ(copy, data);
}

TEST_F(FileSystemTest, LooseFileShadowsArchiveOnlyWithDiskFlag)
{
    CArchiveBuilder builder;
    builder.AddDir("Scripts", -1);
    builder.AddFile("main.lng", 0, "from archive");
    WriteBytes(m_dir / "data.arc", builder.Build());
    WriteText(m_dir / "Scripts/main.lng", "loose");
    Init();
    // 31 contains the 4 for loose files, and 19 doesn't, so the same name gives two different
    // contents.
    EXPECT_EQ(ReadThrough("Scripts/main.lng", 31), "loose");
    EXPECT_EQ(ReadThrough("Scripts/main.lng", 4 | 1), "loose");
    EXPECT_EQ(ReadThrough("Scripts/main.lng", 19), "from archive");
    EXPECT_EQ(ReadThrough("scripts\\MAIN.lng", 19), "from archive");
    EXPECT_EQ(ReadThrough("Scripts/none.lng", 31), "<null>");
    // A name found nowhere is reported, unlike content of the wrong kind, which is refused without
    // a message.
    EXPECT_EQ(m_out.m_asMessages.back(), "File not found: \"Scripts/none.lng\"\n");
    EXPECT_EQ(m_out.m_aeFormats.back(), CTextOutDevice::FORMAT_WARNING);
}

// The archives of a read-only data folder, the loose files of the player's
// base directory: the same search order over two folders, and every write
// lands in the base directory.
TEST_F(FileSystemTest, ArchivesInAFolderOfTheirOwn)
{
    std::filesystem::create_directories(m_dir / "data");
    std::filesystem::create_directories(m_dir / "player");
    // Both archives hold the same two names, so the answer shows which archive was asked first as
    // well as whether a loose file wins.
    for (const char* pszArchive : {"a.arc", "b.arc"})
    {
        CArchiveBuilder builder;
        builder.AddFile("which.txt", -1, pszArchive);
        builder.AddFile("shadowed.txt", -1, "from archive");
        // The division binds tighter than the plus: the directory path is formed first and the
        // archive name then appended to it.
        WriteBytes(m_dir / "data/" + pszArchive, builder.Build());
    }
    WriteText(m_dir / "player/shadowed.txt", "loose");
    WriteText(m_dir / "player/stray.arc", "an archive of the base directory is not read");
    // "data" is relative to this directory. Init goes on to enter player, where no such folder
    // exists, so it has to resolve the name first.
    std::filesystem::current_path(m_dir.Path());
    ASSERT_EQ(m_fs.Init((m_dir / "player").c_str(), &m_out, "data"), 1)
        << "a relative archive folder is taken before the base directory is entered";
    EXPECT_EQ(m_out.m_asMessages.back(), "Archive folder: \"" + (m_dir / "data") + "\"\n");
    EXPECT_EQ(ReadThrough("which.txt", 31), "b.arc");
    EXPECT_EQ(ReadThrough("shadowed.txt", 31), "loose");
    EXPECT_EQ(ReadThrough("shadowed.txt", 16 | 1), "from archive");

    // The folder with the archives counts as read-only, so a new file has to appear under player.
    CFileSystem::FILEHANDLE* pOut = m_fs.OpenFile("written.txt", WRITE, 4 | 1);
    ASSERT_NE(pOut, nullptr);
    m_fs.WriteFile(pOut, "x", 1);
    m_fs.CloseFile(pOut);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "player/written.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data/written.txt"));

    char szDir[4096];
    ASSERT_EQ(m_fs.GetArchiveDir(szDir, sizeof(szDir)), 1);
    EXPECT_EQ(std::string(szDir), m_dir / "data");
    // A buffer that is too small is refused here, whereas GetBaseDir cuts the path to fit.
    EXPECT_EQ(m_fs.GetArchiveDir(szDir, 4), 0) << "too small";
    m_fs.Exit();

    // A missing archive folder fails Init as a whole, and the next Init on the same object must
    // still work.
    EXPECT_EQ(m_fs.Init((m_dir / "player").c_str(), &m_out, "/nonexistent/data"), 0);
    EXPECT_EQ(m_out.m_asMessages.back(),
              "Failed opening the archive folder: \"/nonexistent/data\"\n");
    ASSERT_EQ(m_fs.Init(m_dir.Path().c_str(), &m_out), 1);
    ASSERT_EQ(m_fs.GetArchiveDir(szDir, sizeof(szDir)), 1);
    EXPECT_EQ(std::string(szDir), m_dir.Path()) << "without its own folder: the base directory";
}

TEST_F(FileSystemTest, ArchivesAreSearchedInDescendingNameOrder)
{
    // Created in neither rising nor falling order, and each archive stores its own name as the
    // content, so the result names the archive that was searched first.
    for (const char* pszArchive : {"a.arc", "c.arc", "b.arc"})
    {
        CArchiveBuilder builder;
        builder.AddFile("which.txt", -1, pszArchive);
        WriteBytes(m_dir / pszArchive, builder.Build());
    }
    Init();
    EXPECT_EQ(ReadThrough("which.txt", 16 | 1), "c.arc");
}

TEST_F(FileSystemTest, ContentKindMustMatchTheFlags)
{
    WriteBytes(m_dir / "crypt.bin", Encrypt(Bytes{'s', 'e', 'c', 'r', 'e', 't'}));
    WriteText(m_dir / "plain.bin", "plain");
    Init();
    // Each file is asked for as plain, as encrypted and as either. The wrong single flag gives
    // null, and with both flags the encrypted file still comes back decrypted.
    struct
    {
        const char* pszName;
        unsigned int nFlags;
        const char* pszResult;
    } aCases[] = {
        {"crypt.bin", 4 | 1, "<null>"}, {"crypt.bin", 4 | 2, "secret"},
        {"crypt.bin", 4 | 3, "secret"}, {"plain.bin", 4 | 2, "<null>"},
        {"plain.bin", 4 | 1, "plain"},  {"plain.bin", 4 | 3, "plain"},
        {"crypt.bin", 31, "secret"},
    };
    // Init has already added messages, so the count is taken here and compared after the loop.
    size_t nMessages = m_out.m_asMessages.size();
    for (const auto& c : aCases)
        EXPECT_EQ(ReadThrough(c.pszName, c.nFlags), c.pszResult)
            << c.pszName << " with flags " << c.nFlags;
    EXPECT_EQ(m_out.m_asMessages.size(), nMessages) << "a refusal of the content kind is silent";
}

TEST_F(FileSystemTest, WrongKeyIsRefused)
{
    WriteBytes(m_dir / "other.bin", Encrypt(Bytes{'x'}, "QwErTy", 0x5D));
    // Same key, other constant: the constant goes into the check field too, so this file is
    // refused like one with a foreign key.
    WriteBytes(m_dir / "final.bin", Encrypt(Bytes{'x'}, "GuKdRn", 0x11));
    Init();
    EXPECT_EQ(ReadThrough("other.bin", 6), "<null>") << "another key";
    EXPECT_EQ(ReadThrough("final.bin", 6), "<null>") << "another final constant";
    // The key alone has to change, because this file was written with the default constant, which
    // is still set.
    ASSERT_EQ(m_fs.SetCryptKey("QwErTy"), 1);
    EXPECT_EQ(ReadThrough("other.bin", 6), "x") << "read with the setting it was written with";
}

TEST_F(FileSystemTest, ShortFilesArePlain)
{
    // Three bytes are fewer than the four of the tag, so the file counts as plain even though the
    // beginning matches.
    WriteBytes(m_dir / "short.bin", Bytes{0xD3, 0xD0, 0xCB});
    WriteBytes(m_dir / "tagonly.bin", Bytes{0xD3, 0xD0, 0xCB, 0xB4, 'G'});
    WriteBytes(m_dir / "empty.bin", Bytes{});
    Init();
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("short.bin", READ, 5);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.IsFileCrypt(pHandle), 0);
    // Looking for the tag must not use up the bytes of a plain file.
    EXPECT_EQ(ReadAll(pHandle), (Bytes{0xD3, 0xD0, 0xCB})) << "read from position 0";
    m_fs.CloseFile(pHandle);
    EXPECT_EQ(ReadThrough("empty.bin", 5), "");
    // After the tag comes one byte where the default key needs six. With flag 2 and not 1 the file
    // can't be taken as plain either.
    EXPECT_EQ(ReadThrough("tagonly.bin", 6), "<null>") << "a cut check field";
}

TEST_F(FileSystemTest, EncryptedBlockBoundaries)
{
    // One payload fills its block exactly, with no empty block after it; the other ends in a
    // second block of 7232 bytes.
    Bytes one = MakeData(32768, 3), two = MakeData(40000, 4);
    WriteBytes(m_dir / "one.bin", Encrypt(one));
    WriteBytes(m_dir / "two.bin", Encrypt(two));
    WriteBytes(m_dir / "hundred.bin", Encrypt(MakeData(100)));
    Init();

    CFileSystem::FILEHANDLE* pOne = m_fs.OpenFile("one.bin", READ, 6);
    ASSERT_NE(pOne, nullptr);
    EXPECT_EQ(m_fs.IsFileCrypt(pOne), 1);
    EXPECT_EQ(m_fs.GetFileSize(pOne), 32768);
    unsigned char aBuffer[64];
    EXPECT_EQ(m_fs.SetFilePointer(pOne, 32760, 0), 32760);
    // From 32760 there are 32768 - 32760 = 8 bytes left, although 10 are asked for.
    EXPECT_EQ(m_fs.ReadFile(pOne, aBuffer, 10), 8u) << "the last 8 bytes of the only block";
    EXPECT_EQ(memcmp(aBuffer, one.data() + 32760, 8), 0);
    EXPECT_EQ(m_fs.ReadFile(pOne, aBuffer, 10), 0u);
    EXPECT_EQ(m_fs.SetFilePointer(pOne, -32768, 1), 0) << "back to the start";
    EXPECT_EQ(ReadAll(pOne), one);
    m_fs.CloseFile(pOne);

    CFileSystem::FILEHANDLE* pTwo = m_fs.OpenFile("two.bin", READ, 6);
    ASSERT_NE(pTwo, nullptr);
    // Counted from the payload's end: 40000 - 7240 = 32760, so the next 16 bytes are 8 from each
    // block.
    EXPECT_EQ(m_fs.SetFilePointer(pTwo, -7240, 2), 32760);
    EXPECT_EQ(m_fs.ReadFile(pTwo, aBuffer, 16), 16u) << "a read spanning both blocks";
    EXPECT_EQ(memcmp(aBuffer, two.data() + 32760, 16), 0);
    // A refused seek returns 0 here, which is also a valid position, so the read that follows has
    // to show that the handle still stands at 32776.
    EXPECT_EQ(m_fs.SetFilePointer(pTwo, -1, 0), 0) << "a negative target is refused";
    EXPECT_EQ(m_fs.ReadFile(pTwo, aBuffer, 4), 4u) << "and the position stays";
    EXPECT_EQ(memcmp(aBuffer, two.data() + 32776, 4), 0);
    // Small reads in odd pieces across the boundary.
    m_fs.SetFilePointer(pTwo, 0, 0);
    Bytes pieces;
    unsigned int n;
    // 37 doesn't divide 32768: the read that starts at 32745 takes 23 bytes from the first block
    // and 14 from the second.
    while ((n = m_fs.ReadFile(pTwo, aBuffer, 37)) > 0)
        pieces.insert(pieces.end(), aBuffer, aBuffer + n);
    EXPECT_EQ(pieces, two);
    m_fs.CloseFile(pTwo);

    CFileSystem::FILEHANDLE* pHundred = m_fs.OpenFile("hundred.bin", READ, 6);
    ASSERT_NE(pHundred, nullptr);
    // The reported size leaves out the tag and the check field: the file on disk has 4 + 6 + 100 =
    // 110 bytes.
    EXPECT_EQ(m_fs.GetFileSize(pHundred), 100) << "4 + n + 100 physical bytes";
    m_fs.CloseFile(pHundred);
}

TEST_F(FileSystemTest, EncryptedWriteReadsBack)
{
    Init();
    // Eight bytes more than one block, so the end of the file is a very short block.
    Bytes data = MakeData(32768 + 8, 5);
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("Trotters.hsc", WRITE, 6);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.IsFileCrypt(pHandle), 1);
    EXPECT_EQ(m_fs.WriteFile(pHandle, data.data(), 1000), 1000u);
    // The next write carries on at byte 1000 as if the seek had not been asked for.
    EXPECT_EQ(m_fs.SetFilePointer(pHandle, 0, 0), 0) << "no seeking while writing encrypted";
    EXPECT_EQ(m_fs.WriteFile(pHandle, data.data() + 1000, 32776 - 1000), 32776u - 1000);
    m_fs.CloseFile(pHandle);
    // Writing in two pieces must give the same bytes as scrambling whole blocks, so the writer may
    // not end a block where a call ends. The file is compared after CloseFile, when the target is
    // in place.
    EXPECT_EQ(ReadBytes(m_dir / "Trotters.hsc"), Encrypt(data)) << "the stored layout";
    EXPECT_EQ(ReadThrough("Trotters.hsc", 6), std::string(data.begin(), data.end()));
}

TEST_F(FileSystemTest, EveryKindOfKeyReadsBack)
{
    // Keys whose steps fold into each prepared form of unscrambling, and
    // some that take the step-by-step path.
    Init();
    // Three full blocks and one of 100 bytes.
    Bytes data = MakeData(3 * 32768 + 100, 6);
    for (const char* pszKey :
         {"GuKdRn", "Xc", "Ae", "Ad", "AeXc", "XcAe", "XcXc", "AeAe", "XcAeXc", "AdAeAdXcAd", "Yz"})
    {
        ASSERT_EQ(m_fs.SetCryptKey(pszKey), 1);
        WriteBytes(m_dir / "k.bin", Encrypt(data, pszKey, -7));
        // Has to be set before OpenFile, or the check field won't match the file made with -7.
        m_fs.SetCryptFinal(-7);
        CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("k.bin", READ, 6);
        ASSERT_NE(pHandle, nullptr) << pszKey;
        EXPECT_TRUE(ReadAll(pHandle) == data) << "key " << pszKey << ", whole blocks";
        // Starting at 5 keeps the read off the block boundaries: it takes the rest of the first
        // block, all of the second, and the third up to byte 70005.
        m_fs.SetFilePointer(pHandle, 5, 0);
        Bytes piece(70000);
        ASSERT_EQ(m_fs.ReadFile(pHandle, piece.data(), 70000), 70000u);
        EXPECT_EQ(memcmp(piece.data(), data.data() + 5, 70000), 0)
            << "key " << pszKey << ", cached";
        m_fs.CloseFile(pHandle);
    }
}

TEST_F(FileSystemTest, OpenHandleKeepsItsKey)
{
    Init();
    Bytes first = MakeData(100000, 1), second = MakeData(100000, 2);
    WriteBytes(m_dir / "first.bin", Encrypt(first));
    WriteBytes(m_dir / "second.bin", Encrypt(second, "XcAeAd", 0x5D));
    CFileSystem::FILEHANDLE* pFirst = m_fs.OpenFile("first.bin", READ, 6);
    ASSERT_NE(pFirst, nullptr);
    // Changes the key while pFirst is open and unread. Its blocks must still be decoded with the
    // key from its opening, even after another handle has been used.
    ASSERT_EQ(m_fs.SetCryptKey("XcAeAd"), 1);
    CFileSystem::FILEHANDLE* pSecond = m_fs.OpenFile("second.bin", READ, 6);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(ReadAll(pSecond) == second);
    m_fs.CloseFile(pSecond);
    EXPECT_TRUE(ReadAll(pFirst) == first) << "read with the key it was opened with";
    m_fs.CloseFile(pFirst);
}

TEST_F(FileSystemTest, NamesResolveWithoutRegardToCase)
{
    WriteText(m_dir / "Data/Scripts/main.lng", "lng");
    // On a file system that tells case apart this makes a second folder beside Data, so a path can
    // match two folders.
    WriteText(m_dir / "data/customize.cfg", "cfg");
    Init();
    EXPECT_EQ(ReadThrough("Data/Scripts/main.lng", 5), "lng");
    EXPECT_EQ(ReadThrough("DATA/SCRIPTS/MAIN.LNG", 5), "lng");
    // The folder data matches exactly but holds no scripts, so the search must go on to Data and
    // not stop at the first match.
    EXPECT_EQ(ReadThrough("data\\scripts\\Main.lng", 5), "lng");
    EXPECT_EQ(ReadThrough("data/customize.cfg", 5), "cfg");

    // Writing resolves the folders the same way, so no new DATA/SCRIPTS is created next to the
    // existing one.
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("DATA/SCRIPTS/new.cfg", WRITE, 5);
    ASSERT_NE(pHandle, nullptr);
    m_fs.WriteFile(pHandle, "n", 1);
    m_fs.CloseFile(pHandle);
    EXPECT_EQ(ReadText(m_dir / "Data/Scripts/new.cfg"), "n") << "written into the existing folder";
    pHandle = m_fs.OpenFile("data/scripts/MAIN.LNG", WRITE, 5);
    ASSERT_NE(pHandle, nullptr);
    m_fs.WriteFile(pHandle, "new", 3);
    m_fs.CloseFile(pHandle);
    EXPECT_EQ(ReadText(m_dir / "Data/Scripts/main.lng"), "new") << "the existing file replaced";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/Scripts/MAIN.LNG"));
}

TEST_F(FileSystemTest, WritesReplaceTheTargetAtClose)
{
    WriteText(m_dir / "Trotters.cfg", "old content");
    Init();
    // 29 is 16 + 8 + 4 + 1; the archive bit doesn't hinder writing a loose file.
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("Trotters.cfg", WRITE, 29);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.WriteFile(pHandle, "new", 3), 3u);
    EXPECT_EQ(ReadText(m_dir / "Trotters.cfg"), "old content") << "while the handle is open";
    // A reader that opens the name during the write gets the complete old file, never a
    // half-written one.
    EXPECT_EQ(ReadThrough("Trotters.cfg", 31), "old content");
    m_fs.CloseFile(pHandle);
    EXPECT_EQ(ReadText(m_dir / "Trotters.cfg"), "new");
    int nEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        nEntries += entry.path().filename() != "Trotters.cfg";
    EXPECT_EQ(nEntries, 0) << "no temporary file is left";

    // A handle never closed is reported at Exit and changes nothing.
    pHandle = m_fs.OpenFile("Trotters.cfg", WRITE, 5);
    ASSERT_NE(pHandle, nullptr);
    m_fs.WriteFile(pHandle, "lost", 4);
    m_fs.Exit();
    EXPECT_EQ(m_out.m_asMessages.back(), "File still opened: \"Trotters.cfg\"");
    EXPECT_EQ(ReadText(m_dir / "Trotters.cfg"), "new");
}

TEST_F(FileSystemTest, FailedWriteKeepsTheOldContent)
{
    WriteText(m_dir / "Trotters.hsc", "old");
    Init();
    // A file size limit makes the write fail the way a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard one stays, because a process without privileges
    // couldn't raise it again.
    struct rlimit limit = {4096, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    Bytes data = MakeData(100000);
    // 5 writes plain and 6 encrypted, two ways of writing that must both report the shortfall.
    for (unsigned int nFlags : {5u, 6u})
    {
        CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("Trotters.hsc", WRITE, nFlags);
        ASSERT_NE(pHandle, nullptr);
        EXPECT_LT(m_fs.WriteFile(pHandle, data.data(), static_cast<unsigned int>(data.size())),
                  data.size());
        // Closing after a failed write must drop the new data and leave the target as it was.
        m_fs.CloseFile(pHandle);
        EXPECT_EQ(ReadText(m_dir / "Trotters.hsc"), "old") << "flags " << nFlags;
    }
    // The limit holds for the whole process, so it is lifted before anything else needs to write.
    setrlimit(RLIMIT_FSIZE, &saved);
    int nEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        nEntries += entry.path().filename() != "Trotters.hsc";
    EXPECT_EQ(nEntries, 0) << "the temporary file is removed";
}

TEST_F(FileSystemTest, ExitReportsOpenHandlesOnOneLine)
{
    WriteText(m_dir / "a.txt", "a");
    WriteText(m_dir / "b.txt", "b");
    Init();
    ASSERT_NE(m_fs.OpenFile("a.txt", READ, 5), nullptr);
    ASSERT_NE(m_fs.OpenFile("b.txt", READ, 5), nullptr);
    // Drops the messages from Init, so that Joined holds just what Exit reports.
    m_out.Take();
    m_fs.Exit();
    // One message for each open handle, in the order they were opened and with no line end between
    // them.
    EXPECT_EQ(m_out.Joined(), "File still opened: \"a.txt\"File still opened: \"b.txt\"");
}

TEST_F(FileSystemTest, InitAndBaseDirectory)
{
    char szDir[8] = "xxxxxxx";
    EXPECT_EQ(m_fs.GetBaseDir(szDir, sizeof(szDir)), 0) << "nothing recorded yet";
    std::string sMissing = m_dir / "missing";
    // A failed Init must leave the object fit for the next one, which the call to Init() below
    // depends on.
    EXPECT_EQ(m_fs.Init(sMissing.c_str(), &m_out), 0);
    EXPECT_EQ(m_out.m_asMessages.back(),
              "Failed setting file system base directory: \"" + sMissing + "\"\n");
    EXPECT_EQ(m_out.m_aeFormats.back(), CTextOutDevice::FORMAT_ERROR);
    Init();
    EXPECT_EQ(m_out.m_asMessages.back(), "File system base directory: \"" + m_dir.Path() + "\"\n");
    EXPECT_EQ(std::filesystem::current_path().string(), m_dir.Path());
    EXPECT_EQ(m_fs.GetBaseDir(szDir, sizeof(szDir)), 1) << "recorded even without archives";
    // Seven characters and the terminator fill the 8 bytes; the call still returns 1.
    EXPECT_EQ(std::string(szDir), m_dir.Path().substr(0, 7)) << "cut to fit";
    EXPECT_EQ(m_fs.GetBaseDir(nullptr, 10), 0);
    EXPECT_EQ(m_fs.GetBaseDir(szDir, 0), 0);
}

TEST_F(FileSystemTest, ArchiveEntriesAreReadOnlyAndMayBeEncrypted)
{
    Bytes secret = MakeData(70000, 9);
    CArchiveBuilder builder;
    builder.AddFile("plain.txt", -1, "plain text");
    builder.AddFile("secret.bin", -1, Encrypt(secret));
    WriteBytes(m_dir / "pack.arc", builder.Build());
    Init();
    // Asking for write access as well doesn't stop the entry from opening; the refusal comes from
    // WriteFile, which returns 0.
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("plain.txt", READ | WRITE, 16 | 1);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.WriteFile(pHandle, "x", 1), 0u) << "an archive entry cannot be written";
    EXPECT_EQ(m_fs.GetFileSize(pHandle), 10);
    EXPECT_EQ(m_fs.SetFilePointer(pHandle, 6, 0), 6);
    unsigned char aBuffer[16];
    // "plain text" has 10 bytes, so 4 are left from position 6.
    EXPECT_EQ(m_fs.ReadFile(pHandle, aBuffer, 16), 4u);
    EXPECT_EQ(memcmp(aBuffer, "text", 4), 0);
    m_fs.CloseFile(pHandle);

    pHandle = m_fs.OpenFile("SECRET.BIN", READ, 16 | 2);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.GetFileSize(pHandle), 70000);
    EXPECT_EQ(m_fs.SetFilePointer(pHandle, 65530, 0), 65530);
    // Crosses the block boundary at 65536: 6 bytes from the second block and 10 from the third,
    // taken from an entry that is also compressed.
    EXPECT_EQ(m_fs.ReadFile(pHandle, aBuffer, 16), 16u);
    EXPECT_EQ(memcmp(aBuffer, secret.data() + 65530, 16), 0);
    // ReadAll starts at the current position, so the handle goes back to the beginning first.
    m_fs.SetFilePointer(pHandle, 0, 0);
    EXPECT_EQ(ReadAll(pHandle), secret);
    m_fs.CloseFile(pHandle);
}
