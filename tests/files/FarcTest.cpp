/*
 * Builds small archives in memory, writes them to a temporary file and checks how CFarc opens,
 * searches, reads and seeks them. Damage is expected to surface at two levels: unsound tables make
 * Open return 0, while bad data leaves the archive open and shows when the entry concerned is
 * read. Entries come from OpenFile as objects the caller deletes, and they share the archive's
 * file handle, so several tests mix reads of two entries to see that each keeps its own position.
 */
#include "engine/files/Farc.h"

#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <zlib.h>

using namespace filestest;

namespace
{
class FarcTest : public ::testing::Test
{
protected:
    // Writes the archive and opens it; the result of Open.
    int OpenBuilt(const CArchiveBuilder& builder) { return OpenBytes(builder.Build()); }
    // Takes raw bytes so that tests can pass archives the builder would not produce. The same path
    // is written each time, and m_farc is opened again without a separate close.
    int OpenBytes(const Bytes& data)
    {
        WriteBytes(m_sArchive, data);
        return m_farc.Open(m_sArchive.c_str());
    }
    std::string ReadAll(CFarc::CFarcFile* pFile)
    {
        // Asks for 16 bytes more than the stated size, so an entry that delivers too much is
        // noticed and not silently cut to fit. Reading starts at the current position, and pFile
        // stays with the caller.
        std::string s(pFile->GetSize() + 16, '\0');
        unsigned int n = pFile->Read(&s[0], static_cast<unsigned int>(s.size()));
        s.resize(n);
        return s;
    }

    // The order of these members matters: m_sArchive takes its path from m_dir, so m_dir must be
    // built first. Destruction runs the other way, so m_farc is gone before the directory is.
    CTempDir m_dir;
    std::string m_sArchive = m_dir / "test.arc";
    CFarc m_farc;
};

// Data/Scripts/main.lng, Data/readme.txt and top.cfg, with the child
// directory listed before its parent.
CArchiveBuilder SampleArchive()
{
    CArchiveBuilder builder;
    // The second argument is the parent's row in the directory table, counted from 0, with -1 for
    // the top level. "Scripts" names row 1, which is "Data", added next. Files use the same
    // numbering, so main.lng in directory 0 becomes Data/Scripts/main.lng.
    builder.AddDir("Scripts", 1);
    builder.AddDir("Data", -1);
    builder.AddFile("main.lng", 0, "language");
    builder.AddFile("readme.txt", 1, "readme");
    builder.AddFile("top.cfg", -1, "set a 1\r\n");
    return builder;
}
} // namespace

TEST_F(FarcTest, EmptyArchiveOpensAndHoldsNothing)
{
    CArchiveBuilder builder;
    ASSERT_EQ(OpenBuilt(builder), 1) << "D = 0 and F = 0 is a valid archive";
    EXPECT_EQ(m_farc.GetFileCount(), 0);
    EXPECT_EQ(m_farc.ContainsFile(""), 0);
    EXPECT_EQ(m_farc.ContainsFile("a"), 0);
    EXPECT_EQ(m_farc.OpenFile("a"), nullptr);
}

TEST_F(FarcTest, LookupNormalisesSeparatorsAndCase)
{
    ASSERT_EQ(OpenBuilt(SampleArchive()), 1);
    struct
    {
        const char* pszAsked;
        const char* pszContent; // null: not found
    } aCases[] = {
        {"top.cfg", "set a 1\r\n"},
        {"/top.cfg", "set a 1\r\n"},
        {"TOP.CFG", "set a 1\r\n"},
        {"Data/Scripts/main.lng", "language"},
        {"data/scripts/MAIN.LNG", "language"},
        {"Data\\Scripts\\main.lng", "language"},
        {"\\Data\\readme.txt", "readme"},
        {"//Data/readme.txt//", "readme"},
        {"Scripts/main.lng", nullptr},
        {"main.lng", nullptr},
        {"Data/", nullptr},
        {"Data/Scripts/main.lng2", nullptr},
    };
    for (const auto& c : aCases)
    {
        CFarc::CFarcFile* pFile = m_farc.OpenFile(c.pszAsked);
        // ContainsFile has to agree with OpenFile on each path, found or not.
        EXPECT_EQ(m_farc.ContainsFile(c.pszAsked), c.pszContent ? 1 : 0) << c.pszAsked;
        if (c.pszContent == nullptr)
        {
            EXPECT_EQ(pFile, nullptr) << c.pszAsked << " must not be found";
            continue;
        }
        ASSERT_NE(pFile, nullptr) << c.pszAsked << " must be found";
        EXPECT_EQ(ReadAll(pFile), c.pszContent) << c.pszAsked;
        // OpenFile hands over ownership, so the entry is deleted here; for a path that is not
        // found there is nothing to delete.
        delete pFile;
    }
    EXPECT_EQ(m_farc.ContainsDir("data\\SCRIPTS\\"), 1);
    EXPECT_EQ(m_farc.ContainsDir("Data"), 1);
    EXPECT_EQ(m_farc.ContainsDir("Scripts"), 0) << "a directory's path includes its parents";
    EXPECT_EQ(m_farc.ContainsDir("top.cfg"), 0);
}

TEST_F(FarcTest, LetterFoldingIsAsciiOnly)
{
    CArchiveBuilder builder;
    // The hex escape ends at "r" because that is no hex digit. A name going on with a letter from
    // a to f would be swallowed into the escape.
    builder.AddFile("\xC4rger.txt", -1, "x"); // a capital A umlaut in Windows-1252
    ASSERT_EQ(OpenBuilt(builder), 1);
    EXPECT_EQ(m_farc.ContainsFile("\xC4RGER.TXT"), 1);
    // 0xE4 is the small a umlaut in Windows-1252, so this name differs from the stored one in
    // nothing but the case of that letter.
    EXPECT_EQ(m_farc.ContainsFile("\xE4rger.txt"), 0) << "only A-Z fold";
}

TEST_F(FarcTest, BrokenTablesMakeOpenFail)
{
    struct
    {
        const char* pszWhat;
        CArchiveBuilder builder;
    } aCases[6];
    aCases[0].pszWhat = "parent index beyond the table";
    aCases[0].builder.AddDir("a", 1);
    aCases[1].pszWhat = "parent index below -1";
    aCases[1].builder.AddDir("a", -2);
    aCases[2].pszWhat = "directory that is its own parent";
    aCases[2].builder.AddDir("a", 0);
    aCases[3].pszWhat = "cycle of parents";
    aCases[3].builder.AddDir("a", -1);
    // Row 1 names row 2 as its parent and row 2 names row 1, so following the parents from either
    // never reaches -1. Row 0 is sound, which means that checking the first record is not enough.
    aCases[3].builder.AddDir("b", 2);
    aCases[3].builder.AddDir("c", 1);
    aCases[4].pszWhat = "file's directory index beyond the table";
    aCases[4].builder.AddDir("a", -1);
    // With one directory in the table, 0 is the highest valid index.
    aCases[4].builder.AddFile("f", 1, "x");
    aCases[5].pszWhat = "more records claimed than the file holds";
    aCases[5].builder.AddFile("f", -1, "x");
    // Overrides the count written to the archive while a single record is really there. 0x7FFFFFF
    // is about 134 million, so the count has to be held against the file's size.
    aCases[5].builder.m_nFileCount = 0x7FFFFFF;
    for (const auto& c : aCases)
    {
        // The same CFarc goes through all the refusals in turn, so a failed Open must leave it fit
        // for the next one.
        EXPECT_EQ(OpenBuilt(c.builder), 0) << c.pszWhat;
        EXPECT_STRNE(m_farc.GetError(), "") << c.pszWhat << ": the refusal says why";
    }
}

TEST_F(FarcTest, DataPastTheEndFailsOnlyThatEntry)
{
    CArchiveBuilder builder;
    builder.AddFile("good", -1, "kept");
    // AddFile returns a reference to the record, which lets a test forge one field and leave the
    // others as they are. The offset chosen lies far outside this tiny file.
    builder.AddFile("far", -1, "x").nOffset = 0x7FFFFFF0;
    ASSERT_EQ(OpenBuilt(builder), 1) << "the records themselves are sound";
    CFarc::CFarcFile* pGood = m_farc.OpenFile("good");
    ASSERT_NE(pGood, nullptr);
    EXPECT_EQ(ReadAll(pGood), "kept");
    delete pGood;
    CFarc::CFarcFile* pFile = m_farc.OpenFile("far");
    ASSERT_NE(pFile, nullptr);
    char aBuffer[16];
    EXPECT_EQ(pFile->Read(aBuffer, sizeof(aBuffer)), 0u);
    // A read of 0 bytes also happens at a normal end, so HasFailed is what tells a failure from
    // it.
    EXPECT_EQ(pFile->HasFailed(), 1);
    EXPECT_STREQ(pFile->GetError(), "its data lies past the end of the archive");
    delete pFile;
}

TEST_F(FarcTest, ForgedLengthsAreRefused)
{
    Bytes data = {'F', 'A', 'R', 'C'};
    CArchiveBuilder::PutU32(&data, 1);
    CArchiveBuilder::PutU32(&data, 0);
    // This length field ends at byte 16, and 16 + 0xFFFFFFF0 is exactly 0 in 32 bits. A bounds
    // check that adds the two in 32 bits would therefore let the name through.
    CArchiveBuilder::PutU32(&data, 0xFFFFFFF0u); // a name longer than the file
    data.resize(data.size() + 8, 'x');
    EXPECT_EQ(OpenBytes(data), 0);

    Bytes counts = {'F', 'A', 'R', 'C'};
    // As signed numbers both counts would be -1, which a plain "too large" comparison would miss.
    CArchiveBuilder::PutU32(&counts, 0xFFFFFFFFu);
    CArchiveBuilder::PutU32(&counts, 0xFFFFFFFFu);
    EXPECT_EQ(OpenBytes(counts), 0) << "counts far beyond the file";

    Bytes magic = SampleArchive().Build();
    magic[0] = 'f';
    EXPECT_EQ(OpenBytes(magic), 0) << "wrong magic";
    EXPECT_EQ(m_farc.Open((m_dir / "missing.arc").c_str()), 0);
}

// A cut inside the records refuses the archive; a cut in the data area
// costs the entries whose data reaches past it and no other.
TEST_F(FarcTest, TruncationCostsWhatLiesPastTheCut)
{
    CArchiveBuilder builder = SampleArchive();
    Bytes full = builder.Build();
    // Adds up where the tables end: 12 bytes for the magic and two counts, then 8 bytes plus the
    // name per directory and 20 plus the name per file. For the sample this is 12 + 27 + 85 = 124.
    size_t nTable = 12;
    for (const auto& dir : builder.m_aDirs)
        nTable += 8 + dir.sName.size();
    std::vector<size_t> anEnds;
    size_t nEnd = full.size();
    for (const auto& file : builder.m_aFiles)
    {
        nTable += 20 + file.sName.size();
        // Packs the content again to learn how many bytes it takes in the archive. nPacked goes in
        // as the room available and comes back as the size used, so the settings here must match
        // the builder's.
        uLongf nPacked = compressBound(static_cast<uLong>(file.data.size()));
        Bytes packed(nPacked);
        compress2(packed.data(), &nPacked, file.data.data(), static_cast<uLong>(file.data.size()),
                  9);
        anEnds.push_back(nPacked);
    }
    // Turns the packed sizes into end offsets, walking back from the end of the file. With sizes
    // 10, 20 and 30 and a full size of 184, the ends become 134, 154 and 184, and nEnd stops at
    // 124.
    for (size_t i = anEnds.size(); i-- > 0;)
    {
        size_t nSize = anEnds[i];
        anEnds[i] = nEnd;
        nEnd -= nSize;
    }
    // What is left after taking off all the data must be the tables. If the packed sizes were
    // wrong or the data not stored back to back, the end offsets used below would be meaningless.
    ASSERT_EQ(nEnd, nTable);
    // Tries each possible length, from an empty file up to and including the uncut archive.
    for (size_t n = 0; n <= full.size(); ++n)
    {
        int bOpened = OpenBytes(Bytes(full.begin(), full.begin() + n));
        ASSERT_EQ(bOpened, n >= nTable ? 1 : 0) << "an archive cut to " << n << " bytes";
        for (size_t i = 0; bOpened && i < builder.m_aFiles.size(); ++i)
        {
            const auto& file = builder.m_aFiles[i];
            // Entries are taken by index, which relies on the archive keeping the order in which
            // the builder added them.
            CFarc::CFarcFile* pFile = m_farc.OpenFile(m_farc.GetFilePath(static_cast<int>(i)));
            ASSERT_NE(pFile, nullptr);
            std::string sRead = ReadAll(pFile);
            // A cut entry either still delivered its whole content (the cut
            // took only the stream's end marks) or says it failed: it never
            // hands out a shorter content as if it were all.
            Bytes read(sRead.begin(), sRead.end());
            if (n >= anEnds[i])
            {
                EXPECT_EQ(read, file.data) << i << " cut at " << n;
            }
            else if (read != file.data)
            {
                EXPECT_EQ(pFile->HasFailed(), 1) << i << " cut at " << n;
            }
            delete pFile;
        }
    }
}

TEST_F(FarcTest, SeekLimitsAndRereads)
{
    CArchiveBuilder builder;
    Bytes data = MakeData(200000);
    builder.AddFile("big.bin", -1, data);
    ASSERT_EQ(OpenBuilt(builder), 1);
    CFarc::CFarcFile* pFile = m_farc.OpenFile("big.bin");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->Seek(500000, 0), 200000) << "a target beyond the size yields the size";
    char c;
    EXPECT_EQ(pFile->Read(&c, 1), 0u);
    // Method 0 counts from the start, 1 from the current position and 2 from the end, so this
    // gives 200000 - 10. The next seek would land at 199990 - 200000 = -10 and is refused.
    EXPECT_EQ(pFile->Seek(-10, 2), 199990);
    EXPECT_EQ(pFile->Seek(-200000, 1), -1) << "a negative target is refused";
    EXPECT_EQ(pFile->GetPosition(), 199990u) << "and leaves the position alone";
    EXPECT_EQ(pFile->Seek(0, 7), -1);

    struct
    {
        int64_t nDistance;
        int nMethod;
        int64_t nTarget;
    } aSeeks[] = {
        {150000, 0, 150000}, {-100100, 1, 50000}, {69900, 1, 120000}, {-5, 2, 199995}, {0, 0, 0}};
    // The relative steps allow for the 100 bytes read after each seek: 150000 + 100 - 100100 =
    // 50000, and 50000 + 100 + 69900 = 120000. Changing the read size would break these targets.
    // Jumps go both forward and back.
    for (const auto& s : aSeeks)
    {
        ASSERT_EQ(pFile->Seek(s.nDistance, s.nMethod), s.nTarget);
        unsigned char aBuffer[100];
        // Near the end fewer bytes remain: from 199995 there are 5.
        unsigned int nWant = static_cast<unsigned int>(std::min<int64_t>(100, 200000 - s.nTarget));
        ASSERT_EQ(pFile->Read(aBuffer, 100), nWant);
        EXPECT_EQ(memcmp(aBuffer, data.data() + s.nTarget, nWant), 0)
            << "after seek to " << s.nTarget;
    }
    delete pFile;
}

// Back to the start after a first read, as the file system comes back after
// looking for the encryption tag, while another entry moves the shared
// handle in between: entries of one compressed piece and of several.
TEST_F(FarcTest, BackToTheStartAfterAFirstRead)
{
    Bytes noise(150000);
    uint32_t x = 99;
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>((x = x * 1664525u + 1013904223u) >> 24);
    const Bytes small = MakeData(5000, 3);
    CArchiveBuilder builder;
    builder.AddFile("small", -1, small);
    builder.AddFile("noise", -1, noise);
    builder.AddFile("other", -1, MakeData(90000, 4));
    ASSERT_EQ(OpenBuilt(builder), 1);
    struct
    {
        const char* pszName;
        const Bytes* pData;
        unsigned int nFirst; // bytes read before going back
    } aCases[] = {{"small", &small, 4},
                  {"small", &small, 5000},
                  {"noise", &noise, 4},
                  {"noise", &noise, 70000},
                  {"noise", &noise, 150000}};
    // nFirst ranges from a 4-byte peek to the whole entry (5000 and 150000), so going back is
    // tried from just after the start as well as from the very end.
    for (const auto& c : aCases)
    {
        CFarc::CFarcFile* pFile = m_farc.OpenFile(c.pszName);
        CFarc::CFarcFile* pOther = m_farc.OpenFile("other");
        ASSERT_TRUE(pFile && pOther);
        Bytes first(c.nFirst);
        ASSERT_EQ(pFile->Read(first.data(), c.nFirst), c.nFirst);
        unsigned char aBuffer[1000];
        // Moves the shared handle away, so pFile cannot count on finding it where its own first
        // read left it.
        ASSERT_EQ(pOther->Read(aBuffer, sizeof(aBuffer)), sizeof(aBuffer));
        ASSERT_EQ(pFile->Seek(0, 0), 0);
        Bytes again(c.pData->size());
        EXPECT_EQ(pFile->Read(again.data(), static_cast<unsigned int>(again.size())), again.size())
            << c.pszName << " after " << c.nFirst;
        EXPECT_TRUE(again == *c.pData) << c.pszName << " after " << c.nFirst;
        delete pOther;
        delete pFile;
    }
}

TEST_F(FarcTest, TwoEntriesReadAlternately)
{
    CArchiveBuilder builder;
    Bytes a = MakeData(300000, 1), b = MakeData(300000, 2);
    builder.AddFile("a", -1, a);
    builder.AddFile("b", -1, b);
    ASSERT_EQ(OpenBuilt(builder), 1);
    CFarc::CFarcFile* pA = m_farc.OpenFile("a");
    CFarc::CFarcFile* pB = m_farc.OpenFile("b");
    ASSERT_TRUE(pA && pB);
    Bytes gotA, gotB;
    unsigned char aBuffer[7777];
    for (;;)
    {
        // The uneven amounts make the two entries drift apart: a is used up after 39 reads, b
        // after 91. The loop goes on until both return 0, so a must keep returning 0 at its end.
        // The buffer is shared, so each part is copied out before the next read.
        unsigned int nA = pA->Read(aBuffer, sizeof(aBuffer));
        gotA.insert(gotA.end(), aBuffer, aBuffer + nA);
        unsigned int nB = pB->Read(aBuffer, 3333);
        gotB.insert(gotB.end(), aBuffer, aBuffer + nB);
        if (nA == 0 && nB == 0)
            break;
    }
    EXPECT_TRUE(gotA == a) << "entry a intact when reads alternate";
    EXPECT_TRUE(gotB == b) << "entry b intact when reads alternate";
    delete pA;
    delete pB;
}

TEST_F(FarcTest, BrokenDataEndsTheRead)
{
    CArchiveBuilder builder;
    Bytes data = MakeData(100000);
    CArchiveBuilder::FILEREC& garbage = builder.AddFile("garbage", -1, data);
    // A zlib stream starts with a byte whose low four bits are 8, and 0x55 has 5 there, so
    // unpacking fails at the header. The cut stream below begins properly and breaks off later.
    garbage.compressed = Bytes(500, 0x55);
    builder.AddFile("short", -1, data).nCompressedSize = 100; // cut stream
    builder.AddFile("liar", -1, "tiny").nSize = 1000000;      // claims more than it holds
    ASSERT_EQ(OpenBuilt(builder), 1);
    Bytes buffer(2000000);
    for (const char* pszName : {"garbage", "short"})
    {
        CFarc::CFarcFile* pFile = m_farc.OpenFile(pszName);
        ASSERT_NE(pFile, nullptr);
        // Some bytes may arrive before the break, so the test asks for less than the full size and
        // not for 0.
        EXPECT_LT(pFile->Read(buffer.data(), 100000), 100000u) << pszName;
        EXPECT_EQ(pFile->HasFailed(), 1) << pszName;
        EXPECT_EQ(pFile->Read(buffer.data(), 100000), 0u)
            << pszName << ": a failed stream stays dry";
        delete pFile;
    }
    CFarc::CFarcFile* pLiar = m_farc.OpenFile("liar");
    ASSERT_NE(pLiar, nullptr);
    // The stream itself ends after the four bytes of "tiny", and Read returns those and not the
    // million that the record claims.
    EXPECT_EQ(pLiar->Read(buffer.data(), 2000000), 4u);
    delete pLiar;
}
