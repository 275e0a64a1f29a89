/*
 * Checks how command line options and the environment become a data folder and a player's folder,
 * and how the player's folder is filled when the game starts. The option and base directory tests
 * run tables of cases through plain calls. The fixture builds a data folder holding just the
 * shipped archive and names a player's folder that does not exist yet; its tests call Prepare()
 * once per simulated start, then compare files and notes. Files carry over from one start to the
 * next within a test, so the order of steps matters.
 */
#include "game/shell/GameFolders.h"
#include "engine/files/Folders.h"
#include "game/shell/Options.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Binary mode keeps "\r\n" as stored. A missing file reads as the empty string, so compare with
// non-empty text when the file must exist.
std::string ReadText(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& sPath, const std::string& sText)
{
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is on disk before the next step runs.
    std::ofstream(sPath, std::ios::binary) << sText;
}

// One command line and what parsing it must give. EXPECT_STREQ takes null as equal to null alone,
// so a null here demands that the parsed field is null, not merely empty.
struct OptionCase
{
    std::vector<const char*> asArgs;
    int bOk;
    int bKids;
    int bHelp;
    const char* pszData;
    const char* pszUser;
    const char* pszUnknown;
};

TEST(GameOptionsTest, FoldersKidsAndHelp)
{
    // The less obvious rules: a value may follow as the next argument or after "=", "-KIDS" shows
    // that case is ignored, and an empty value after "=" fails just like an absent one.
    // "--data-dirt" must not pass for "--data-dir" with a tail. An unknown option is reported
    // without failing the parse, and "-window" does not keep the "-kids" after it from being read.
    const OptionCase aCases[] = {
        {{"trotters"}, 1, 0, 0, nullptr, nullptr, nullptr},
        {{"trotters", "--data-dir", "/d", "--user-dir", "u"}, 1, 0, 0, "/d", "u", nullptr},
        {{"trotters", "--data-dir=/d", "-KIDS", "--user-dir=u"}, 1, 1, 0, "/d", "u", nullptr},
        {{"trotters", "--help"}, 1, 0, 1, nullptr, nullptr, nullptr},
        {{"trotters", "-h", "-kids"}, 1, 1, 1, nullptr, nullptr, nullptr},
        {{"trotters", "--data-dir"}, 0, 0, 0, nullptr, nullptr, nullptr},
        {{"trotters", "--user-dir="}, 0, 0, 0, nullptr, nullptr, nullptr},
        {{"trotters", "--data-dirt", "x"}, 1, 0, 0, nullptr, nullptr, "--data-dirt"},
        {{"trotters", "-window", "-kids"}, 1, 1, 0, nullptr, nullptr, "-window"},
    };
    for (const OptionCase& c : aCases)
    {
        std::string sLine;
        for (const char* psz : c.asArgs)
            sLine += std::string(psz) + " ";
        GAMEOPTIONS options;
        EXPECT_EQ(c.bOk,
                  ParseGameOptions(static_cast<int>(c.asArgs.size()), c.asArgs.data(), &options))
            << sLine;
        EXPECT_EQ(c.bKids, options.bKids) << sLine;
        EXPECT_EQ(c.bHelp, options.bHelp) << sLine;
        EXPECT_STREQ(c.pszData, options.pszDataDir) << sLine;
        EXPECT_STREQ(c.pszUser, options.pszUserDir) << sLine;
        EXPECT_STREQ(c.pszUnknown, options.pszUnknown) << sLine;
        // pszMissing is set exactly when parsing fails; an unknown option leaves it null.
        EXPECT_EQ(!c.bOk, options.pszMissing != nullptr) << sLine;
    }
    for (const char* pszOption : {"-kids", "--data-dir", "--user-dir", "--help"})
        EXPECT_NE(nullptr, strstr(GameUsage(), pszOption)) << pszOption;
}

// The XDG rules: only an absolute XDG_DATA_HOME counts; else HOME.
TEST(GameFoldersTest, PlayersFolderFollowsTheBaseDirectoryRules)
{
    struct Case
    {
        const char* pszXdg; // null: unset
        const char* pszHome;
        const char* pszExpected;
    };
    // "/x/data" and "/x/data/" must give the same path, without a doubled slash. An empty
    // XDG_DATA_HOME is not absolute, so it falls back to HOME just as an unset one does.
    const Case aCases[] = {
        {"/x/data", "/home/p", "/x/data/trotters"},
        {"/x/data/", "/home/p", "/x/data/trotters"},
        {"relative/data", "/home/p", "/home/p/.local/share/trotters"},
        {"", "/home/p", "/home/p/.local/share/trotters"},
        {nullptr, "/home/p/", "/home/p/.local/share/trotters"},
    };
    for (const Case& c : aCases)
    {
        if (c.pszXdg)
            setenv("XDG_DATA_HOME", c.pszXdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.pszHome, 1);
        char sz[256];
        ASSERT_EQ(1, CFolders::StaticGetUserDataDir("trotters", sz, sizeof(sz))) << c.pszExpected;
        EXPECT_STREQ(c.pszExpected, sz);
        // Eight bytes cannot hold even "trotters" with its terminator, so the call must report
        // failure for every case in the table.
        EXPECT_EQ(0, CFolders::StaticGetUserDataDir("trotters", sz, 8)) << "does not fit";
    }
}

class PlayerFolderTest : public ::testing::Test
{
protected:
    // Without the built archive the test is skipped and its body does not run. The player's folder
    // is only named here, several levels deep, so that Prepare() has to create the whole path.
    void SetUp() override
    {
        if (!std::filesystem::exists(gametest::kShippedArchive))
            GTEST_SKIP() << "the game's data is not built";
        std::filesystem::create_directories(m_dir / "data");
        std::filesystem::copy_file(gametest::kShippedArchive, m_dir / "data/data.arc");
        m_folders.sDataDir = m_dir / "data";
        m_folders.sUserDir = m_dir / "home/.local/share/trotters";
    }
    // Simulates one start of the game. The guard puts the working directory back afterwards,
    // because a file system started on the way enters its base directory, which lies in a
    // temporary folder. Clearing the notes first lets a test compare what this start alone
    // reported.
    int Prepare()
    {
        gametest::CKeepWorkingDir cwd;
        m_sNotes.clear();
        return PreparePlayerFolder(m_folders, &m_sNotes, &m_sError);
    }
    std::string User(const char* pszName) const { return m_folders.sUserDir + "/" + pszName; }
    std::string Data(const char* pszName) const { return m_folders.sDataDir + "/" + pszName; }

    gametest::CTempDir m_dir;
    GAMEFOLDERS m_folders;
    std::string m_sNotes, m_sError;
};

TEST_F(PlayerFolderTest, FirstStartCreatesTheFolderAndTheDefaultSettings)
{
    ASSERT_EQ(1, Prepare()) << m_sError;
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.sUserDir));
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(m_folders.sUserDir).permissions())
        << "the player's folder is the player's only";
    // SetUp() put nothing but the archive into the data folder, so the expected text comes out of
    // data.arc.
    EXPECT_EQ(gametest::ReadArchived(m_folders.sDataDir, "Trotters.cfg"),
              ReadText(User("Trotters.cfg")))
        << "a copy of the shipped default";
    EXPECT_EQ("Created \"" + User("Trotters.cfg") + "\" from the shipped default.\n", m_sNotes);

    // Settings that differ from the default show whether a second start writes over them.
    WriteText(User("Trotters.cfg"), "set r_Width 640\r\n");
    ASSERT_EQ(1, Prepare());
    EXPECT_EQ("", m_sNotes) << "later starts change nothing";
    EXPECT_EQ("set r_Width 640\r\n", ReadText(User("Trotters.cfg")));
}

// Follows one player through three starts. Trotters.cfg in the player's folder decides whether old
// files are looked at: without it they are moved, with it the data folder is left alone.
TEST_F(PlayerFolderTest, OldGameFolderFilesMoveOnceAndNeverReplaceAnything)
{
    WriteText(Data("Trotters.cfg"), "old settings");
    WriteText(Data("Trotters.hsc"), "old scores");
    ASSERT_EQ(1, Prepare()) << m_sError;
    EXPECT_EQ("old settings", ReadText(User("Trotters.cfg")));
    EXPECT_EQ("old scores", ReadText(User("Trotters.hsc")));
    EXPECT_FALSE(std::filesystem::exists(Data("Trotters.cfg")));
    EXPECT_FALSE(std::filesystem::exists(Data("Trotters.hsc")));
    // The whole text is compared, so the order counts too: settings first, then scores.
    EXPECT_EQ("Moved the player's file \"" + Data("Trotters.cfg") + "\" to \"" +
                  User("Trotters.cfg") + "\".\nMoved the player's file \"" + Data("Trotters.hsc") +
                  "\" to \"" + User("Trotters.hsc") + "\".\n",
              m_sNotes);

    // A second build tree's old files meet a player who has a folder already.
    WriteText(Data("Trotters.hsc"), "other scores");
    ASSERT_EQ(1, Prepare());
    EXPECT_EQ("", m_sNotes);
    EXPECT_EQ("old scores", ReadText(User("Trotters.hsc")));
    EXPECT_EQ("other scores", ReadText(Data("Trotters.hsc")));

    // Without settings yet, a file of the same name in the player's folder
    // still stays as it is, and so does the old one.
    std::filesystem::remove(User("Trotters.cfg"));
    // The settings are gone again, so the move is tried again. Both folders hold a Trotters.hsc,
    // which stops that move, and the old Trotters.cfg left the data folder at the first start, so
    // the default is used. The refused move is just a note; the start still succeeds.
    ASSERT_EQ(1, Prepare());
    EXPECT_EQ("old scores", ReadText(User("Trotters.hsc")));
    EXPECT_EQ("other scores", ReadText(Data("Trotters.hsc")));
    EXPECT_NE(std::string::npos, m_sNotes.find("Could not move the player's file"));
    EXPECT_NE(std::string::npos, m_sNotes.find("from the shipped default"));
}

TEST_F(PlayerFolderTest, FoldersFromOptions)
{
    GAMEOPTIONS options = {};
    // The options hold bare pointers into these strings, so the strings must stay alive and
    // unchanged while the options are used.
    std::string sData = m_folders.sDataDir, sUser = m_dir / "u";
    options.pszDataDir = sData.c_str();
    options.pszUserDir = sUser.c_str();
    GAMEFOLDERS folders;
    std::string sError;
    // The user folder "u" does not exist and is still accepted, while a data folder that does not
    // exist is an error, as the second call shows.
    ASSERT_EQ(1, FindGameFolders(options, &folders, &sError)) << sError;
    EXPECT_EQ(sData, folders.sDataDir);
    EXPECT_EQ(sUser, folders.sUserDir);

    std::string sMissing = m_dir / "missing";
    options.pszDataDir = sMissing.c_str();
    EXPECT_EQ(0, FindGameFolders(options, &folders, &sError));
    EXPECT_EQ("The data folder \"" + sMissing + "\" does not exist.\n", sError);
}
} // namespace
