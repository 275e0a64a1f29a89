// Bad files of every kind a player's machine can hold, each tried through the
// real game start (the built program under SDL's dummy drivers): the game
// either starts, or refuses with the file and the reason on standard error;
// the player's own settings and highscores are read, or kept aside, but never
// written over.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Opens in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string: a log that was never written then fails the checks for an expected text, but
// passes the checks that a text is absent.
std::string ReadFileText(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the file or replaces its whole content. The stream is a temporary, so it is flushed and
// closed at the end of the statement, before the game or the packer reads the file.
void WriteFileText(const std::string& sPath, const std::string& sText)
{
    std::ofstream(sPath, std::ios::binary) << sText;
}

// The C++ standard fixes the sequence of mt19937, so one seed gives the same bytes on every run
// and a failing row can be repeated. Each byte is the low eight bits of one draw.
std::string RandomBytes(size_t nSize, unsigned int nSeed)
{
    std::mt19937 random(nSeed);
    std::string s(nSize, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

// The exit code of the command, or -1 when the shell itself did not exit normally. A program that
// dies of a signal inside the shell still comes back as a code, usually 128 plus the signal's
// number.
int Shell(const std::string& sCommand)
{
    int nStatus = std::system(sCommand.c_str());
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Unpacks the game's archive, lets change alter the tree and packs it again.
void Repack(const std::string& sDir, const std::function<void(const std::string&)>& change)
{
    const std::string sFarc = TROTTERS_BINARY_DIR "/bin/farc";
    const std::string sTree = sDir + "/tree";
    // A failed ASSERT returns from this function only, not from the test that called it;
    // StartOrSayWhy asks HasFatalFailure after the setup for that reason.
    ASSERT_EQ(Shell(sFarc + " extract '" + sDir + "/data.arc' '" + sTree + "'"), 0);
    change(sTree);
    ASSERT_EQ(Shell(sFarc + " pack '" + sDir + "/data.arc' '" + sTree + "'"), 0);
    // Leaves the packed archive as the only copy of the changed data in the game's directory.
    fs::remove_all(sTree);
}

// The game's settings written with another game's key.
void WriteForeignHighscores(const std::string& sDir)
{
    gametest::CKeepWorkingDir cwd;
    CFileSystem fileSys;
    CTextOutDeviceNull null;
    ASSERT_TRUE(fileSys.Init(sDir.c_str(), &null));
    ASSERT_TRUE(fileSys.SetCryptKey("Qwerty"));
    CFileSystem::FILEHANDLE* pFile =
        fileSys.OpenFile("Trotters.hsc", CFileSystem::ACCESS_WRITE,
                         CFileSystem::OPEN_DISK | CFileSystem::OPEN_CRYPT);
    ASSERT_NE(pFile, nullptr);
    // The content itself is plain filler. What the row needs is a file that went through the
    // encryption with a key of its own, so that the key check is what fails.
    std::string sContent(3872, 'x');
    fileSys.WriteFile(pFile, sContent.data(), static_cast<unsigned int>(sContent.size()));
    fileSys.CloseFile(pFile);
}

// The one file that a set-aside left, or "" when there is none.
std::string SetAside(const std::string& sDir, const std::string& sName)
{
    for (const auto& entry : fs::directory_iterator(sDir))
    {
        std::string sFile = entry.path().filename().string();
        // rfind with position 0 tests the start of the name only, so "Trotters.hsc.bad-1" matches
        // and "Trotters.hsc" itself does not. What follows the prefix is left open.
        if (sFile.rfind(sName + ".bad-", 0) == 0)
            return entry.path().string();
    }
    return "";
}

// One row of the table: setup spoils a freshly installed game, the game is run with the extra
// environment, then bStarts, asSaid and check judge what it left behind.
struct FAULT
{
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* pszName;
    // Called without a test for null, so a row that changes nothing still needs an empty lambda;
    // check, in contrast, may be nullptr.
    std::function<void(const std::string&)> setup;
    // Goes unquoted into the shell command as NAME=value and is turned into a std::string, so it
    // must not be null or hold spaces within a value.
    const char* pszEnvironment; // more variables for the game, "" for none
    int bStarts;
    // Words that the log and standard error must both hold.
    std::vector<std::string> asSaid;
    // What the player's files look like afterwards.
    std::function<void(const std::string& sDir)> check;
};

// For rows that know the exact bytes of the bad file: the copy set aside must equal them, and a
// new table must stand under the old name. If that table is missing, file_size throws, which fails
// the test too.
void HighscoresKeptAside(const std::string& sDir, const std::string& sContent)
{
    std::string sAside = SetAside(sDir, "Trotters.hsc");
    ASSERT_NE(sAside, "") << "the unreadable highscores are kept aside";
    EXPECT_EQ(ReadFileText(sAside), sContent) << "unchanged";
    EXPECT_GT(fs::file_size(sDir + "/Trotters.hsc"), 3872u) << "a new table was saved beside it";
}

const std::string kRandom = RandomBytes(5000, 7);
// 50 << 20 is 52,428,800 zero bytes, far more than a highscore table needs.
const std::string kZeros(50u << 20, '\0');

// The lambdas use kRandom and kZeros without capturing them, since both have static storage. They
// are defined above the table and are read only when a test runs.
const FAULT kFaults[] = {
    {"intact",
     [](const std::string&) {},
     "",
     1,
     {},
     [](const std::string& sDir) { EXPECT_EQ(SetAside(sDir, "Trotters.hsc"), ""); }},
    {"highscores_empty",
     [](const std::string& sDir) { WriteFileText(sDir + "/Trotters.hsc", ""); },
     "",
     1,
     {"Highscore file \"Trotters.hsc\" could not be read (it is not encrypted"},
     [](const std::string& sDir) { HighscoresKeptAside(sDir, ""); }},
    {"highscores_random",
     [](const std::string& sDir) { WriteFileText(sDir + "/Trotters.hsc", kRandom); },
     "",
     1,
     {"Highscore file \"Trotters.hsc\" could not be read", "went on with the default highscores"},
     [](const std::string& sDir) { HighscoresKeptAside(sDir, kRandom); }},
    {"highscores_zeros",
     [](const std::string& sDir) { WriteFileText(sDir + "/Trotters.hsc", kZeros); },
     "",
     1,
     {"Highscore file \"Trotters.hsc\" could not be read"},
     [](const std::string& sDir) { HighscoresKeptAside(sDir, kZeros); }},
    {"highscores_foreign_key",
     WriteForeignHighscores,
     "",
     1,
     {"could not be read (its encryption check does not match"},
     [](const std::string& sDir) { EXPECT_NE(SetAside(sDir, "Trotters.hsc"), ""); }},
    {"highscores_folder",
     [](const std::string& sDir) { fs::create_directory(sDir + "/Trotters.hsc"); },
     "",
     1,
     {"Highscore file \"Trotters.hsc\" could not be read (it exists but cannot be opened"},
     [](const std::string& sDir)
     { EXPECT_TRUE(fs::is_directory(SetAside(sDir, "Trotters.hsc"))); }},
    {"settings_missing",
     [](const std::string& sDir) { fs::remove(sDir + "/Trotters.cfg"); },
     "",
     1,
     {},
     nullptr},
    {"settings_empty",
     [](const std::string& sDir) { WriteFileText(sDir + "/Trotters.cfg", ""); },
     "",
     1,
     {},
     nullptr},
    {"settings_random",
     [](const std::string& sDir) { WriteFileText(sDir + "/Trotters.cfg", kRandom); },
     "",
     1,
     {},
     nullptr},
    {"settings_folder",
     [](const std::string& sDir)
     {
         // The file has to go first: a directory cannot be created under a name that a file still
         // holds.
         fs::remove(sDir + "/Trotters.cfg");
         fs::create_directory(sDir + "/Trotters.cfg");
     },
     "",
     1,
     {"Configuration \"Trotters.cfg\" could not be read", "the game's default settings"},
     [](const std::string& sDir)
     { EXPECT_TRUE(fs::is_directory(SetAside(sDir, "Trotters.cfg"))); }},
    {"archive_empty",
     [](const std::string& sDir) { WriteFileText(sDir + "/data.arc", ""); },
     "",
     0,
     {"data.arc\" refused: it is empty"},
     nullptr},
    {"archive_cut_in_half",
     [](const std::string& sDir)
     { fs::resize_file(sDir + "/data.arc", fs::file_size(sDir + "/data.arc") / 2); },
     "",
     0,
     {"data.arc\": its data lies past the end of the archive", "Could not load"},
     nullptr},
    {"archive_table_flipped",
     [](const std::string& sDir)
     {
         std::string s = ReadFileText(sDir + "/data.arc");
         // XOR with a nonzero mask changes each of these bytes whatever it held, for example 0x00
         // to 0x5A and 0x5A to 0x00, while the archive keeps its size. The highest index needs an
         // archive of at least 334 bytes.
         for (size_t n : {14, 31, 77, 150, 333})
             s[n] = static_cast<char>(s[n] ^ 0x5A);
         WriteFileText(sDir + "/data.arc", s);
     },
     "",
     0,
     {"data.arc"},
     nullptr},
    {"garbage_sprite",
     [](const std::string& sDir)
     {
         // The archive is packed anew and so is sound itself; only this one entry is bad, and the
         // refusal has to name it.
         Repack(sDir, [](const std::string& sTree)
                { WriteFileText(sTree + "/Data/Surfaces/UI/MAIN_Bgrnd.spr", kRandom); });
     },
     "",
     0,
     {"Could not load CSprite \"Data/Surfaces/UI/MAIN_Bgrnd.spr\": it does not start"},
     nullptr},
    {"garbage_font",
     [](const std::string& sDir)
     {
         Repack(sDir, [](const std::string& sTree)
                { WriteFileText(sTree + "/Data/Fonts/IngMsg.fnt", "font IngMsg 30 {}"); });
     },
     "",
     0,
     {"Could not load CFont \"Data/Fonts/IngMsg.fnt\""},
     nullptr},
    {"garbage_language",
     [](const std::string& sDir)
     {
         // The first pair is complete, so the reader gets past it and stops at a key without a
         // text, which the message quotes.
         Repack(sDir, [](const std::string& sTree)
                { WriteFileText(sTree + "/Data/Scripts/main.lng", "title { Trotters } broken"); });
     },
     "",
     0,
     {"Could not load CLanguage \"Data/Scripts/main.lng\": text \"broken\" has no"},
     nullptr},
    {"garbage_menu",
     [](const std::string& sDir)
     {
         Repack(sDir, [](const std::string& sTree)
                { WriteFileText(sTree + "/Data/Scripts/main.mnu", "menu 21 { item"); });
     },
     "",
     0,
     {"Could not load CMenu \"Data/Scripts/main.mnu\""},
     nullptr},
    {"menu_buttons_out_of_range",
     [](const std::string& sDir)
     {
         Repack(sDir,
                [](const std::string& sTree)
                {
                    // The braces balance, so the script can be parsed and the refusal comes from
                    // using it: "could not use", not "could not load". Item 999 follows the closed
                    // menu 6 and so belongs to menu 4, the screen that the message names.
                    WriteFileText(sTree + "/Data/Scripts/main.mnu",
                                  "menu 21 { menu 0 { menu 4 { menu 6 { item 3 -1 } item 999 -1 } "
                                  "item 3 -1 } menu 100 { item 7 103 item 8 -1 } }");
                });
     },
     "",
     0,
     {"Could not use menu \"Data/Scripts/main.mnu\": screen 4 has a button \"999\""},
     nullptr},
    {"picture_claims_65535_squared",
     [](const std::string& sDir)
     {
         Repack(sDir,
                [](const std::string& sTree)
                {
                    std::string sHeader(18, '\0');
                    sHeader[2] = 2; // uncompressed true colour
                    // Bytes 12 and 13 are the width and 14 and 15 the height, low byte first:
                    // 0xFFFF is 65535 for both. At the 32 bits a pixel set below, the picture
                    // would need 65535 x 65535 x 4 = 17,179,344,900 bytes, which does not fit in
                    // 32 bits, yet only four bytes follow the header.
                    sHeader[12] = sHeader[13] = sHeader[14] = sHeader[15] = '\xFF';
                    sHeader[16] = 32;
                    WriteFileText(sTree + "/Data/Surfaces/Loading/PreLoading.tga",
                                  sHeader + "tiny");
                });
     },
     "",
     0,
     {"Data/Surfaces/Loading/PreLoading.tga\": its TGA header claims 65535 x 65535"},
     nullptr},
    {"broken_music",
     [](const std::string& sDir)
     {
         // "OggS" is the mark that opens an Ogg page, so a look at the first four bytes is
         // satisfied and the damage shows only when the rest is decoded.
         Repack(sDir, [](const std::string& sTree)
                { WriteFileText(sTree + "/Data/Sounds/UI/UI_Music.ogg", "OggS" + kRandom); });
     },
     "",
     0,
     {"Could not load CSound \"Data/Sounds/UI/UI_Music.ogg\""},
     nullptr},
    {"no_sound_device",
     [](const std::string&) {},
     "SDL_AUDIODRIVER=no-such-driver",
     1,
     {},
     nullptr},
    {"stale_temporaries",
     [](const std::string& sDir)
     {
         // The number after the file's name is a process id. 2147483646 is far above the ids that
         // Linux gives out, so no living process owns these two; the third carries this test's own
         // id, and the test lives for as long as the game runs.
         WriteFileText(sDir + "/.Trotters.hsc.2147483646.0.tmp", "half");
         WriteFileText(sDir + "/.Trotters.cfg.2147483646.3.tmp", "half");
         WriteFileText(sDir + "/.Trotters.hsc." + std::to_string(getpid()) + ".0.tmp", "busy");
     },
     "",
     1,
     {},
     [](const std::string& sDir)
     {
         EXPECT_FALSE(fs::exists(sDir + "/.Trotters.hsc.2147483646.0.tmp"));
         EXPECT_FALSE(fs::exists(sDir + "/.Trotters.cfg.2147483646.3.tmp"));
         EXPECT_TRUE(fs::exists(sDir + "/.Trotters.hsc." + std::to_string(getpid()) + ".0.tmp"))
             << "a living process's temporary stays";
     }},
};

// googletest finds this by the argument's type, so it must stay in FAULT's namespace. Without it a
// failure would print the row as raw bytes.
void PrintTo(const FAULT& fault, std::ostream* pOut)
{
    *pOut << fault.pszName;
}

class StartupFaults : public ::testing::TestWithParam<FAULT>
{
};

// Starts the game in sDir, in English (the faults are made in the English
// table); once its devices are up and the loading screen has had its time,
// terminates it as a player's desktop would. The exit code.
int StartAndTerminate(const std::string& sDir, const std::string& sEnvironment)
{
    // The row's variables come after the dummy drivers because env lets the later setting win; so
    // "no-such-driver" replaces the dummy sound. The loop ends when the game has exited, 3 seconds
    // after "Max Channels" appears in the log, or after 300 waits of 0.1 s, about 30 seconds. The
    // wait then returns the game's own exit code, even if it ended long before the signal.
    std::string sCommand =
        "cd '" + sDir + "' && (env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LC_ALL=C " +
        sEnvironment +
        " '" TROTTERS_BINARY_DIR
        "/bin/Trotters' --data-dir . --user-dir . >stdout.txt 2>stderr.txt & "
        "G=$!; i=0; "
        "while kill -0 $G 2>/dev/null && [ $i -lt 300 ]; do "
        "if grep -q 'Max Channels' Trotters.log 2>/dev/null; then sleep 3; break; fi; "
        "sleep 0.1; i=$((i+1)); done; kill -TERM $G 2>/dev/null; wait $G)";
    return Shell(sCommand);
}

TEST_P(StartupFaults, StartOrSayWhy)
{
    const FAULT& fault = GetParam();
    gametest::CTempDir dir;
    if (!gametest::InstallShippedGame(dir.Path()))
        GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
    fault.setup(dir.Path());
    // A setup that failed halfway leaves no defined fault, so the game is not started on it.
    if (HasFatalFailure())
        return;
    int nCode = StartAndTerminate(dir.Path(), fault.pszEnvironment);
    std::string sLog = ReadFileText(dir / "Trotters.log");
    std::string sErr = ReadFileText(dir / "stderr.txt");
    if (fault.bStarts)
    {
        // Code 0 after SIGTERM means that the game caught the signal and shut down in order; a
        // process killed by it would give 143 (128 + 15).
        EXPECT_EQ(nCode, 0) << sErr;
        EXPECT_NE(sLog.find("**** Trotters terminated with code 0 ****"), std::string::npos)
            << sLog;
        EXPECT_EQ(sErr.find("could not be initialized"), std::string::npos) << sErr;
    }
    else
    {
        EXPECT_NE(nCode, 0);
        EXPECT_NE(sErr.find("Application could not be initialized."), std::string::npos) << sErr;
        EXPECT_EQ(sLog.find("terminated with code 0"), std::string::npos) << sLog;
    }
    // Checked for games that start as well as for those that refuse: a player who sees only the
    // log or only standard error must find the reason.
    for (const std::string& sSaid : fault.asSaid)
    {
        EXPECT_NE(sLog.find(sSaid), std::string::npos) << "the log says " << sSaid << "\n" << sLog;
        EXPECT_NE(sErr.find(sSaid), std::string::npos) << "stderr says " << sSaid << "\n" << sErr;
    }
    // The silent fallback is logged, not reported as a fault, so this row is known by its
    // environment and its line is looked for in the log only.
    if (std::string(fault.pszEnvironment).find("no-such-driver") != std::string::npos)
    {
        EXPECT_NE(sLog.find("Sound output:           none, playing silently"), std::string::npos)
            << sLog;
    }
    // A nullptr in the table makes an empty std::function, which tests false here; calling it
    // would throw.
    if (fault.check)
        fault.check(dir.Path());
}

// A game that cannot start shows its error box on a real screen; when the
// game is terminated (or killed) the box and the process SDL draws it in go
// with it (tests/game/box-under-xvfb.sh).
TEST(StartupFaultsXvfb, ErrorBoxEndsWithTheGame)
{
    // TERM can be caught and leaves the game time to clean up, KILL cannot, so the second round
    // shows that the box goes even when the game runs no code at its end.
    for (const char* pszSignal : {"TERM", "KILL"})
    {
        gametest::CTempDir dir;
        std::string sCommand = "sh '" TROTTERS_SOURCE_DIR "/tests/game/box-under-xvfb.sh' '" +
                               std::string(TROTTERS_BINARY_DIR "/bin/Trotters") + "' '" +
                               dir.Path() + "' " + pszSignal + " >'" + (dir / "box.txt") + "' 2>&1";
        int nCode = Shell(sCommand);
        std::string sOutput = ReadFileText(dir / "box.txt");
        // Exit code 77 is the customary sign for a skipped test. GTEST_SKIP returns from the test,
        // so the remaining signal is not tried either.
        if (nCode == 77)
            GTEST_SKIP() << "no virtual display here: " << sOutput;
        EXPECT_EQ(nCode, 0) << pszSignal << ": " << sOutput;
    }
}

// The generator puts the row's name in place of its index, as in
// Table/StartupFaults.StartOrSayWhy/archive_empty, so that one fault can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Table, StartupFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FAULT>& info)
                         { return std::string(info.param.pszName); });
} // namespace
