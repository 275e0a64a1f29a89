/*
 * Checks the high score tables: their defaults, the ranking of new scores, and the encrypted file
 * that keeps them. The fixture starts a file system in a temporary directory and gives the table
 * seven known entries; tests then insert scores and compare whole tables as text through Names().
 * The file tests go through Save() and Load(), or use the fixture's encrypted helpers to look at
 * the stored bytes and to supply content that Save() would not write. Load() is checked by its
 * effect on the table, so what was there before the call matters.
 */
#include "engine/command/Config.h"
#include "engine/files/FileSystem.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// Steps of 100 leave room between neighbours, so a score such as 550 has one clear place: rank 3,
// between 600 and 500.
const char* const kNames[HIGHSCORE_RANKS] = {"Ann", "Bob", "Cid", "Dot", "Eve", "Fay", "Gus"};
const unsigned int kScores[HIGHSCORE_RANKS] = {700, 600, 500, 400, 300, 200, 100};

// Holds a running file system and a table filled with the defaults. Member order matters: m_cwd
// comes first, so it notes the working directory before Init() changes it and restores it last,
// and m_log outlives m_fs, which was given a pointer to it.
class HighscoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fs.Init(m_dir.Path().c_str(), &m_log))
            << "the file system enters the temp dir";
        m_table.SetDefaults(kNames, kScores);
    }
    void TearDown() override { m_fs.Exit(); }

    // Writes content through the encrypted layer, as the game would.
    void WriteEncrypted(const char* pszName, const Bytes& content)
    {
        CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile(
            pszName, CFileSystem::ACCESS_WRITE, CFileSystem::OPEN_DISK | CFileSystem::OPEN_CRYPT);
        // A failed ASSERT leaves this helper but not the calling test, which would carry on
        // without the file.
        ASSERT_NE(nullptr, pHandle) << "an encrypted file can be written";
        ASSERT_EQ(content.size(), m_fs.WriteFile(pHandle, content.data(),
                                                 static_cast<unsigned int>(content.size())));
        m_fs.CloseFile(pHandle);
    }
    // Returns the content as the game would see it, or nothing when the file cannot be opened. The
    // buffer is larger than the 3872 bytes of a full file, so one read is enough and surplus bytes
    // would show up in the size.
    Bytes ReadDecrypted(const char* pszName)
    {
        CFileSystem::FILEHANDLE* pHandle = m_fs.OpenFile(
            pszName, CFileSystem::ACCESS_READ, CFileSystem::OPEN_DISK | CFileSystem::OPEN_CRYPT);
        if (pHandle == nullptr)
            return Bytes();
        Bytes data(8192);
        data.resize(m_fs.ReadFile(pHandle, data.data(), static_cast<unsigned int>(data.size())));
        m_fs.CloseFile(pHandle);
        return data;
    }

    gametest::CKeepWorkingDir m_cwd;
    gametest::CTempDir m_dir;
    CTextOutCapture m_log;
    CFileSystem m_fs;
    HighscoreTable m_table;
};

// Flattens a table into "Ann:700 Bob:600 " and so on, with a space after the last entry too, so
// one comparison covers names, scores and order. It reads HIGHSCORE_RANKS entries without a null
// check, so pass it only a valid sport's table or the overall one.
std::string Names(const HighscoreEntry* pTable)
{
    std::string s;
    for (int i = 0; i < HIGHSCORE_RANKS; ++i)
        s += std::string(pTable[i].m_szName) + ":" + std::to_string(pTable[i].m_nScore) + " ";
    return s;
}

TEST_F(HighscoreTest, DefaultsFillEveryTable)
{
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
        EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
                  Names(m_table.GetSportTable(nSport)))
            << "sport " << nSport;
    EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
              Names(m_table.GetOverallTable()));
    EXPECT_STREQ("", m_table.GetLastName());
    // Valid sports are 0 to 6; an index on either side gives null rather than a neighbouring
    // table.
    EXPECT_EQ(nullptr, m_table.GetSportTable(7));
    EXPECT_EQ(nullptr, m_table.GetSportTable(-1));

    char szKey[64];
    // The first argument picks the normal or the kids key. The second is a rank counted from 1 and
    // written with two digits, whereas the score arrays below count from 0.
    HighscoreTable::StaticDefaultNameKey(0, 1, szKey, sizeof(szKey));
    EXPECT_STREQ("menu_highscore_name_01", szKey);
    HighscoreTable::StaticDefaultNameKey(1, 7, szKey, sizeof(szKey));
    EXPECT_STREQ("menu_highscore_name_kids_07", szKey);
    EXPECT_STREQ("Trotters.hsc", HighscoreTable::StaticFileName(0));
    EXPECT_STREQ("Trotters-K.hsc", HighscoreTable::StaticFileName(1));

    CConfig config;
    config.SetVarString("g_Highscore01", "5000.9", 0);
    config.SetVarString("g_Highscore07", "12", 0);
    unsigned int anScores[HIGHSCORE_RANKS];
    HighscoreTable::StaticDefaultScores(&config, anScores);
    EXPECT_EQ(5000u, anScores[0]) << "truncated to an integer";
    EXPECT_EQ(0u, anScores[1]) << "an unset variable reads as 0";
    EXPECT_EQ(12u, anScores[6]);

    // A sport's own row, each missing entry from the shared one.
    config.SetVarString("g_SP_Highscore01", "9100", 0);
    // The shared seventh entry is 12, so getting 0 here proves that a variable set to "0" counts
    // as set. The fallback depends on whether the variable exists, not on its value.
    config.SetVarString("g_SP_Highscore07", "0", 0);
    unsigned int anSprint[HIGHSCORE_RANKS];
    HighscoreTable::StaticDefaultSportScores(&config, SPORT_SPRINT, anScores, anSprint);
    EXPECT_EQ(9100u, anSprint[0]);
    EXPECT_EQ(0u, anSprint[1]) << "unset: the shared entry";
    EXPECT_EQ(0u, anSprint[6]) << "set to 0";
    unsigned int anRope[HIGHSCORE_RANKS];
    HighscoreTable::StaticDefaultSportScores(&config, SPORT_ROPE, anScores, anRope);
    EXPECT_EQ(5000u, anRope[0]) << "another sport keeps the shared row";
    EXPECT_EQ(12u, anRope[6]);

    HighscoreTable table;
    const char* const apszNames[HIGHSCORE_RANKS] = {"A", "B", "C", "D", "E", "F", "G"};
    table.SetDefaults(apszNames, anScores);
    table.SetSportScores(SPORT_SPRINT, anSprint);
    // SPORT_COUNT is one past the last sport, so this row has no table to go to. The checks below
    // then look at the sprint, another sport and the overall table.
    table.SetSportScores(SPORT_COUNT, anRope);
    EXPECT_EQ(9100u, table.GetSportTable(SPORT_SPRINT)[0].m_nScore);
    EXPECT_STREQ("A", table.GetSportTable(SPORT_SPRINT)[0].m_szName) << "the names stay";
    EXPECT_EQ(5000u, table.GetSportTable(SPORT_HURDLE)[0].m_nScore);
    EXPECT_EQ(5000u, table.GetOverallTable()[0].m_nScore);
}

// A score to insert, the rank it must return, counted from 1 or -1 when it does not enter, and the
// whole table afterwards.
struct InsertCase
{
    unsigned int nScore;
    int nRank;
    const char* pszTable;
};

// A new score goes above the first entry it strictly beats. 101 beats only Gus with 100, so it
// takes rank 7 and Gus drops out; 100 merely equals him and is refused.
TEST_F(HighscoreTest, SportScoreRanksByGreaterUnsignedScore)
{
    const InsertCase aCases[] = {
        {701, 1, "New:701 Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 "},
        // Equal to the best: below it, and the old seventh is lost.
        {700, 2, "Ann:700 New:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 "},
        {101, 7, "Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 New:101 "},
        {100, -1, "Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 "},
        {0, -1, "Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 "},
        // Unsigned: a contest's negative score is a huge one.
        {0xFFFFFFFFu, 1, "New:4294967295 Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 "},
    };
    for (const InsertCase& c : aCases)
    {
        // Every case starts from fresh defaults, otherwise the entries of earlier cases would
        // shift the ranks.
        m_table.SetDefaults(kNames, kScores);
        EXPECT_EQ(c.nRank, m_table.InsertSportScore("New", 3, c.nScore)) << "score " << c.nScore;
        EXPECT_EQ(c.pszTable, Names(m_table.GetSportTable(3))) << "score " << c.nScore;
        EXPECT_STREQ("New", m_table.GetLastName())
            << "the last name is kept whether or not score " << c.nScore << " entered";
        EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
                  Names(m_table.GetSportTable(2)))
            << "other sports are untouched";
    }
}

TEST_F(HighscoreTest, SportOutsideTheTableStoresNothing)
{
    // A score of 1 is too low to enter but still sets the last name. That gives the loop a value
    // to watch: a bad sport returns -1 like a low score does, yet must leave "Kim" in place.
    m_table.InsertSportScore("Kim", 0, 1);
    for (int nSport : {-1, 7, 1000})
    {
        EXPECT_EQ(-1, m_table.InsertSportScore("Out", nSport, 999999)) << "sport " << nSport;
        EXPECT_STREQ("Kim", m_table.GetLastName()) << "sport " << nSport << " changes nothing";
    }
    EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
              Names(m_table.GetOverallTable()));
}

TEST_F(HighscoreTest, TotalIsAWrappingSum)
{
    const unsigned int aSmall[SPORT_COUNT] = {100, 100, 100, 100, 100, 50, 0};
    // Five times 100 plus 50 makes 550, below 600 and above 500: rank 3, which is index 2.
    EXPECT_EQ(3, m_table.InsertTotalScore("Sum", aSmall)) << "a total of 550";
    EXPECT_EQ(550u, m_table.GetOverallTable()[2].m_nScore);

    // 0x80000000 + 0x80000000 + 650 wraps to 650.
    const unsigned int aHuge[SPORT_COUNT] = {0x80000000u, 0x80000000u, 600, 50, 0, 0, 0};
    m_table.SetDefaults(kNames, kScores);
    EXPECT_EQ(2, m_table.InsertTotalScore("Wrap", aHuge));
    EXPECT_EQ(650u, m_table.GetOverallTable()[1].m_nScore) << "the total wraps around 2^32";
    EXPECT_STREQ("Wrap", m_table.GetLastName());
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
        EXPECT_EQ(700u, m_table.GetSportTable(nSport)[0].m_nScore) << "sport tables untouched";
}

// The name field has 64 bytes, so 63 characters fit beside the terminator. The same limit holds
// for the last name.
TEST_F(HighscoreTest, NamesAreCutTo63Characters)
{
    std::string sLong(100, 'x');
    m_table.InsertSportScore(sLong.c_str(), 0, 1000);
    EXPECT_EQ(std::string(63, 'x'), m_table.GetSportTable(0)[0].m_szName);
    EXPECT_EQ(std::string(63, 'x'), m_table.GetLastName());
    m_table.InsertSportScore(nullptr, 0, 1000);
    EXPECT_STREQ("", m_table.GetLastName()) << "no name is the empty name";
}

// Pins the byte layout as well as the round trip. An entry is a 64-byte name and a 4-byte score,
// 68 bytes; seven ranks make 476 and seven sports 3332. The overall table takes the next 476, up
// to 3808, and the last name's 64 bytes end the file at 3872. Changing a field or its order would
// make existing files unreadable.
TEST_F(HighscoreTest, FileRoundTripHoldsTheContentLayout)
{
    m_table.InsertSportScore("Sprinter", 2, 1234);
    const unsigned int aRun[SPORT_COUNT] = {100, 200, 300, 400, 500, 600, 700};
    m_table.InsertTotalScore("Runner", aRun);
    ASSERT_TRUE(m_table.Save(&m_fs, "Trotters.hsc"));

    Bytes content = ReadDecrypted("Trotters.hsc");
    ASSERT_EQ(static_cast<size_t>(HIGHSCORE_FILE_SIZE), content.size()) << "3872 bytes of content";
    EXPECT_EQ(3872, HIGHSCORE_FILE_SIZE);
    // Sport 2's best entry, then its score in little-endian order.
    EXPECT_STREQ("Sprinter", reinterpret_cast<const char*>(&content[2 * 476]));
    // 1234 is 0x04D2, so the byte at offset 64 of the entry is 0xD2 and the next one is 0x04.
    EXPECT_EQ(1234 & 0xFF, content[2 * 476 + 64]);
    EXPECT_EQ(1234 >> 8, content[2 * 476 + 65]);
    EXPECT_STREQ("Runner", reinterpret_cast<const char*>(&content[3332]))
        << "the overall table follows the sport tables";
    // The seven run scores add up to 2800, or 0x0AF0, which beats the default 700 and so stands
    // first; its low byte is 0xF0.
    EXPECT_EQ(2800 & 0xFF, content[3332 + 64]);
    EXPECT_STREQ("Runner", reinterpret_cast<const char*>(&content[3808])) << "the last name";

    // Reads the file past the game's file system, to see the bytes as they lie on disk. The search
    // takes the eight letters without the terminator.
    std::ifstream raw(m_dir / "Trotters.hsc", std::ios::binary);
    Bytes stored((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::search(stored.begin(), stored.end(), std::begin("Sprinter"),
                            std::begin("Sprinter") + 8) == stored.end())
        << "names are not stored in the clear";

    // This table is given no defaults, so whatever matches below must have come from the file.
    HighscoreTable loaded;
    loaded.Load(&m_fs, "Trotters.hsc");
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
        EXPECT_EQ(Names(m_table.GetSportTable(nSport)), Names(loaded.GetSportTable(nSport)));
    EXPECT_EQ(Names(m_table.GetOverallTable()), Names(loaded.GetOverallTable()));
    EXPECT_STREQ("Runner", loaded.GetLastName());
}

TEST_F(HighscoreTest, PlainOrMissingFileKeepsTheDefaults)
{
    // The file has exactly the right length, so it can only be refused for not being encrypted,
    // not for its size.
    Bytes plain(HIGHSCORE_FILE_SIZE, 'A');
    std::ofstream(m_dir / "Trotters.hsc", std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()),
               static_cast<std::streamsize>(plain.size()));
    m_table.Load(&m_fs, "Trotters.hsc");
    EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
              Names(m_table.GetSportTable(0)))
        << "a plain file is refused";
    m_table.Load(&m_fs, "Trotters-K.hsc");
    EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
              Names(m_table.GetOverallTable()))
        << "a missing file changes nothing";
}

TEST_F(HighscoreTest, UnterminatedNamesEndWithinTheirField)
{
    // Filled with 'N', no name field has a terminator, so loading must end each name itself by
    // giving up its 64th byte. Otherwise a name would run on into the score behind it. The score
    // bytes are taken as they are: four times 0x4E.
    Bytes content(HIGHSCORE_FILE_SIZE, 'N');
    WriteEncrypted("Trotters.hsc", content);
    m_table.Load(&m_fs, "Trotters.hsc");
    std::string sExpected(63, 'N');
    EXPECT_EQ(sExpected, m_table.GetSportTable(6)[6].m_szName);
    EXPECT_EQ(sExpected, m_table.GetOverallTable()[0].m_szName);
    EXPECT_EQ(sExpected, m_table.GetLastName()) << "the last name ends within its 64 bytes";
    EXPECT_EQ(0x4E4E4E4Eu, m_table.GetOverallTable()[0].m_nScore);
}

TEST_F(HighscoreTest, ShortFileFillsWholeFieldsInOrder)
{
    // The first sport's first entry and the name of its second, then a cut
    // inside the second entry's score.
    Bytes content(68 + 64 + 2, 0);
    memcpy(&content[0], "First", 5);
    content[64] = 42;
    memcpy(&content[68], "Second", 6);
    WriteEncrypted("Trotters.hsc", content);
    m_table.Load(&m_fs, "Trotters.hsc");
    const HighscoreEntry* pSport0 = m_table.GetSportTable(0);
    EXPECT_STREQ("First", pSport0[0].m_szName);
    EXPECT_EQ(42u, pSport0[0].m_nScore);
    EXPECT_STREQ("Second", pSport0[1].m_szName) << "a whole name field is read";
    // Loading works field by field, so an entry can end up with a name from the file beside its
    // default score. Fields after the cut keep what the table held before, which is why defaults
    // must be set before Load().
    EXPECT_EQ(600u, pSport0[1].m_nScore) << "a cut score keeps its default";
    EXPECT_STREQ("Cid", pSport0[2].m_szName);
    EXPECT_EQ("Ann:700 Bob:600 Cid:500 Dot:400 Eve:300 Fay:200 Gus:100 ",
              Names(m_table.GetOverallTable()));
}

TEST_F(HighscoreTest, KidsFileIsItsOwn)
{
    // 900 beats every default, so "Kid" would head sport 1 in the normal table if the two modes
    // shared a file.
    m_table.InsertSportScore("Kid", 1, 900);
    ASSERT_TRUE(m_table.Save(&m_fs, HighscoreTable::StaticFileName(1)));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Trotters-K.hsc"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Trotters.hsc"))
        << "the normal file is not written in kids mode";
    HighscoreTable normal;
    normal.SetDefaults(kNames, kScores);
    normal.Load(&m_fs, HighscoreTable::StaticFileName(0));
    EXPECT_STREQ("Ann", normal.GetSportTable(1)[0].m_szName);
}
} // namespace
