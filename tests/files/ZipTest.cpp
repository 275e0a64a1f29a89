/*
 * Checks that the file system reads entries of ordinary zip files: finding them by name,
 * precedence, seeking, and encrypted content inside. The fixture writes one zip and one archive of
 * the engine's own format before it initialises the file system, both with the extension .arc, so
 * the extension does not tell them apart. The tests then open entries with different search flags
 * and compare what they read with the bytes that were packed.
 */
#include "engine/files/FileSystem.h"

#include "tests/files/FilesTestUtil.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace filestest;

namespace
{
const unsigned int READ = CFileSystem::ACCESS_READ;
const unsigned int WRITE = CFileSystem::ACCESS_WRITE;

struct ZIPENTRY
{
    const char* pszName;
    Bytes data;
    int nMethod; // 0 stored, Z_DEFLATED
};

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// caller goes on.
void WriteZip(const std::string& sPath, const std::vector<ZIPENTRY>& aEntries)
{
    zipFile hZip = zipOpen64(sPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(hZip, nullptr);
    for (const ZIPENTRY& entry : aEntries)
    {
        zip_fileinfo info;
        // Zeroed so that date and attributes are fixed instead of indeterminate.
        memset(&info, 0, sizeof(info));
        // Level 9 applies only to deflated entries. The last argument leaves out the zip64 fields,
        // which limits an entry to less than 4 GiB.
        ASSERT_EQ(zipOpenNewFileInZip64(hZip, entry.pszName, &info, nullptr, 0, nullptr, 0, nullptr,
                                        entry.nMethod, entry.nMethod ? 9 : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(hZip, entry.data.data(),
                                      static_cast<unsigned int>(entry.data.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(hZip), ZIP_OK);
    }
    // Closing writes the central directory, without which the entries could not be found.
    ASSERT_EQ(zipClose(hZip, nullptr), ZIP_OK);
}

// The terminating zero is left out, so "stored bytes" becomes 12 bytes.
Bytes Text(const char* psz)
{
    return Bytes(psz, psz + strlen(psz));
}

class ZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_big = MakeData(300000, 7);
        WriteZip(m_dir / "pak0.arc", {{"Data/Sprites/Pig.spr", m_big, Z_DEFLATED},
                                      {"stored.txt", Text("stored bytes"), 0},
                                      {"shadow.txt", Text("from zip"), Z_DEFLATED}});
        CArchiveBuilder builder;
        // Same name as an entry of the zip but other text, so the content tells which archive
        // answered. Directory -1 puts the file at the top level.
        builder.AddFile("shadow.txt", -1, "from own archive");
        WriteBytes(m_dir / "pak1.arc", builder.Build());
        ASSERT_EQ(m_fs.Init(m_dir.Path().c_str(), &m_out), 1);
    }

    CTempDir m_dir;
    CTextOutCapture m_out;
    CFileSystem m_fs;
    Bytes m_big;
};
} // namespace

TEST_F(ZipTest, EntriesAreFoundWithoutRegardToCase)
{
    // The name differs from the stored one in case and uses backslashes; the next one starts with
    // a slash. All of these must still match.
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("data\\sprites\\PIG.SPR", READ, 8 | 1);
    ASSERT_NE(pHandle, nullptr) << "a zip archive named .arc is searched with flag 8";
    EXPECT_EQ(m_fs.GetFileSize(pHandle), 300000);
    Bytes data(400000);
    // Asks for more than there is: the read stops at the end of the entry and returns the 300000
    // bytes it got.
    EXPECT_EQ(m_fs.ReadFile(pHandle, data.data(), 400000), 300000u);
    data.resize(300000);
    EXPECT_TRUE(data == m_big) << "the entry inflates to its bytes";
    m_fs.CloseFile(pHandle);

    pHandle = m_fs.OpenFile("/Stored.TXT", READ, 8 | 1);
    ASSERT_NE(pHandle, nullptr);
    char szText[32] = {};
    EXPECT_EQ(m_fs.ReadFile(pHandle, szText, sizeof(szText)), 12u);
    EXPECT_STREQ(szText, "stored bytes");
    m_fs.CloseFile(pHandle);

    // The name is spelled exactly as stored, so only the flags can be the cause of the refusal.
    EXPECT_EQ(m_fs.OpenFile("Data/Sprites/Pig.spr", READ, 16 | 4 | 1), nullptr)
        << "without flag 8 zip archives are not searched";
}

TEST_F(ZipTest, OwnArchivesComeBeforeZipArchives)
{
    // 31 includes flag 8, so both archives are searched. The own archive wins although pak1.arc
    // sorts after pak0.arc.
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("shadow.txt", READ, 31);
    ASSERT_NE(pHandle, nullptr);
    char szText[32] = {};
    m_fs.ReadFile(pHandle, szText, sizeof(szText));
    EXPECT_STREQ(szText, "from own archive");
    m_fs.CloseFile(pHandle);
}

TEST_F(ZipTest, SeekingRereadsFromTheStart)
{
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("Data/Sprites/Pig.spr", READ | WRITE, 8 | 1);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.WriteFile(pHandle, "x", 1), 0u) << "zip entries cannot be written";
    // Method 0 counts from the start, 1 from the current position, 2 from the end. The rows build
    // on each other: after the first read the position is 200100, and 200100 - 150000 = 50100.
    // That step goes backwards, which a deflate stream cannot do without inflating again from its
    // start. The last row is clamped to the size.
    struct
    {
        int64_t nDistance;
        int nMethod;
        int64_t nExpected;
    } aSeeks[] = {{200000, 0, 200000},
                  {-150000, 1, 50100},
                  {-10, 2, 299990},
                  {10, 0, 10},
                  {999999, 0, 300000}};
    for (const auto& s : aSeeks)
    {
        ASSERT_EQ(m_fs.SetFilePointer(pHandle, s.nDistance, s.nMethod), s.nExpected);
        unsigned char aBuffer[100];
        // Near the end fewer bytes are left: 10 at 299990 and none at 300000.
        unsigned int nWant =
            static_cast<unsigned int>(std::min<int64_t>(100, 300000 - s.nExpected));
        ASSERT_EQ(m_fs.ReadFile(pHandle, aBuffer, 100), nWant);
        EXPECT_EQ(memcmp(aBuffer, m_big.data() + s.nExpected, nWant), 0) << "at " << s.nExpected;
    }
    m_fs.SetFilePointer(pHandle, 1000, 0);
    // 0 is also a valid position, so the return value alone proves little; the read below shows
    // that the position is still 1000.
    EXPECT_EQ(m_fs.SetFilePointer(pHandle, -5, 0), 0) << "a negative target is refused";
    unsigned char aBuffer[8];
    ASSERT_EQ(m_fs.ReadFile(pHandle, aBuffer, 8), 8u);
    EXPECT_EQ(memcmp(aBuffer, m_big.data() + 1000, 8), 0) << "and the position stays";
    m_fs.CloseFile(pHandle);
}

TEST_F(ZipTest, EncryptedContentInsideAZip)
{
    // Written through the file system, then packed into a zip as it is.
    Bytes secret = MakeData(50000, 8);
    CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile("secret.tmp", WRITE, 4 | 2);
    ASSERT_NE(pHandle, nullptr);
    m_fs.WriteFile(pHandle, secret.data(), static_cast<unsigned int>(secret.size()));
    // Closed before ReadBytes opens the same file on the host, so that everything written has
    // reached it.
    m_fs.CloseFile(pHandle);
    WriteZip(m_dir / "pak2.arc", {{"Secret.bin", ReadBytes(m_dir / "secret.tmp"), Z_DEFLATED}});
    // Initialised again so that the archive just added is taken in.
    ASSERT_EQ(m_fs.Init(m_dir.Path().c_str(), &m_out), 1);

    EXPECT_EQ(m_fs.OpenFile("secret.bin", READ, 8 | 1), nullptr) << "plain only refuses it";
    // Only the flag changes from 1 to 2. Reading now passes two layers: the entry is inflated,
    // then decrypted.
    pHandle = m_fs.OpenFile("secret.bin", READ, 8 | 2);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(m_fs.GetFileSize(pHandle), 50000);
    // Seeking and size count in decrypted bytes: from 40000 of 50000, a request for 20000 yields
    // 10000.
    EXPECT_EQ(m_fs.SetFilePointer(pHandle, 40000, 0), 40000);
    Bytes tail(20000);
    EXPECT_EQ(m_fs.ReadFile(pHandle, tail.data(), 20000), 10000u);
    EXPECT_EQ(memcmp(tail.data(), secret.data() + 40000, 10000), 0);
    m_fs.SetFilePointer(pHandle, 0, 0);
    Bytes all(60000);
    // The read fills the buffer before resize cuts it to the count returned, so a short read would
    // fail the comparison by its size.
    all.resize(m_fs.ReadFile(pHandle, all.data(), 60000));
    EXPECT_TRUE(all == secret);
    m_fs.CloseFile(pHandle);
}
