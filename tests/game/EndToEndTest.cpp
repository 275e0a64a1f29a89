#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The real program in a virtual X display, driven by real key and mouse
// events (tests/game/play-under-xvfb.sh): from the main screen through a
// training sprint and the results out through the exit question and the end
// screen. The screenshots land in the build tree's "screens" folder.
namespace
{
// Every file of a folder with its time of last change.
std::map<std::string, std::filesystem::file_time_type> Snapshot(const std::string& sDir)
{
    std::map<std::string, std::filesystem::file_time_type> files;
    for (const auto& entry : std::filesystem::directory_iterator(sDir))
        files[entry.path().filename().string()] = entry.last_write_time();
    return files;
}

// The adjacent string literals from s[i] on, joined and unescaped; empty when
// s[i] starts no literal.
std::string LiteralAt(const std::string& s, size_t i)
{
    std::string sText;
    for (;;)
    {
        while (i < s.size() && isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i >= s.size() || s[i] != '"')
            return sText;
        for (++i; i < s.size() && s[i] != '"'; ++i)
        {
            if (s[i] == '\\' && i + 1 < s.size())
                sText += s[++i] == 'n' ? '\n' : s[i];
            else
                sText += s[i];
        }
        ++i;
    }
}

// The texts that the engine's and the game's sources log with FORMAT_WARNING
// or FORMAT_ERROR: the literal that follows the format, one entry per call.
std::vector<std::string> WarningTexts()
{
    std::vector<std::string> asTexts;
    for (const char* pszTree : {TROTTERS_SOURCE_DIR "/engine", TROTTERS_SOURCE_DIR "/game"})
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(pszTree))
        {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const char* pszMark : {"FORMAT_WARNING", "FORMAT_ERROR"})
            {
                for (size_t n = s.find(pszMark); n != std::string::npos; n = s.find(pszMark, n + 1))
                {
                    size_t i = n + strlen(pszMark);
                    while (i < s.size() && isspace(static_cast<unsigned char>(s[i])))
                        ++i;
                    std::string sText = i < s.size() && s[i] == ',' ? LiteralAt(s, i + 1) : "";
                    if (!sText.empty())
                        asTexts.push_back(sText);
                }
            }
        }
    }
    return asTexts;
}

// One line of a warning text as the literal pieces between its printf
// conversions ("%%" is a literal "%").
typedef std::vector<std::string> PIECES;
PIECES PiecesOf(const std::string& sLine)
{
    PIECES asPieces(1);
    for (size_t i = 0; i < sLine.size(); ++i)
    {
        if (sLine[i] != '%' || i + 1 >= sLine.size() || sLine[i + 1] == '%')
        {
            asPieces.back() += sLine[i];
            i += sLine[i] == '%' ? 1 : 0;
            continue;
        }
        for (++i; i < sLine.size() && strchr("-+ #0123456789.*hlz", sLine[i]); ++i)
            ;
        asPieces.emplace_back();
    }
    return asPieces;
}

// A log line is that text when it starts with the first piece and holds the
// others in order after it.
bool IsLineOf(const PIECES& asPieces, const std::string& sLine)
{
    if (sLine.compare(0, asPieces[0].size(), asPieces[0]) != 0)
        return false;
    size_t nAt = asPieces[0].size();
    for (size_t i = 1; i < asPieces.size(); ++i)
    {
        nAt = sLine.find(asPieces[i], nAt);
        if (nAt == std::string::npos)
            return false;
        nAt += asPieces[i].size();
    }
    return true;
}

// Every line of those texts with enough text of its own to be told apart.
std::vector<PIECES> WarningLines()
{
    std::vector<PIECES> aLines;
    for (const std::string& sText : WarningTexts())
    {
        std::istringstream lines(sText);
        for (std::string sLine; std::getline(lines, sLine);)
        {
            PIECES asPieces = PiecesOf(sLine);
            size_t nOwn = 0;
            for (const std::string& sPiece : asPieces)
                nOwn += sPiece.size();
            if (nOwn >= 8)
                aLines.push_back(asPieces);
        }
    }
    return aLines;
}

// The game plays the build tree's data folder and keeps the player's files in
// a fresh player's folder, which its first start sets up.
TEST(EndToEndTest, TrainingSprintUnderXvfb)
{
    gametest::CTempDir dir;
    const std::string sDataDir = TROTTERS_BINARY_DIR "/game";
    if (!std::filesystem::exists(gametest::kShippedArchive))
        GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
    const auto dataBefore = Snapshot(sDataDir);

    std::string sCommand = "sh '" TROTTERS_SOURCE_DIR "/tests/game/play-under-xvfb.sh' '" +
                           std::string(TROTTERS_BINARY_DIR "/bin/Trotters") + "' '" + sDataDir +
                           "' '" + dir.Path() + "' '" TROTTERS_BINARY_DIR "/screens' >'" +
                           (dir / "play.txt") + "' 2>&1";
    int nStatus = std::system(sCommand.c_str());
    std::ifstream play(dir / "play.txt");
    std::string sPlay((std::istreambuf_iterator<char>(play)), std::istreambuf_iterator<char>());
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 77)
        GTEST_SKIP() << "Xvfb cannot start here: " << sPlay;
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << sPlay;
    EXPECT_EQ(std::string::npos, sPlay.find("did not quit")) << "the end screen quits: " << sPlay;
    EXPECT_NE(std::string::npos, sPlay.find("game exited with 0")) << sPlay;
    EXPECT_TRUE(dataBefore == Snapshot(sDataDir)) << "the game wrote nothing into its data folder";

    std::ifstream in(dir / "Trotters.log");
    std::string sLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0u, sLog.find("**** Trotters V1.0 [")) << "the log starts with the start line";
    EXPECT_NE(std::string::npos, sLog.find("Trotters.cfg\" from the shipped default.\n"))
        << "the first start made the player's settings: " << sLog;
    const std::string sEnd = "**** Trotters terminated with code 0 ****\n";
    ASSERT_GE(sLog.size(), sEnd.size());
    EXPECT_EQ(sEnd, sLog.substr(sLog.size() - sEnd.size())) << "and ends with the end line";
    const std::vector<PIECES> aWarnings = WarningLines();
    auto IsWarning = [&](const std::string& sLine)
    {
        for (const PIECES& warning : aWarnings)
        {
            if (IsLineOf(warning, sLine))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(IsWarning("File not found: \"Data/none.tga\"")) << "the check knows a warning";
    ASSERT_TRUE(IsWarning("Could not initialize sound device.")) << "and an error";
    // The two warnings this run is bound to give: a first start has no
    // highscores yet, and the test plays on SDL's dummy audio driver.
    const std::string asExpected[] = {
        "File not found: \"Trotters.hsc\"",
        "Sound output:           none, playing silently (SDL's dummy audio driver)"};
    std::istringstream logLines(sLog);
    for (std::string sLine; std::getline(logLines, sLine);)
    {
        bool bExpected =
            std::find(std::begin(asExpected), std::end(asExpected), sLine) != std::end(asExpected);
        EXPECT_FALSE(!bExpected && IsWarning(sLine))
            << "a warning or an error in the log: " << sLine;
    }

    gametest::CKeepWorkingDir cwd;
    CFileSystem fs;
    CTextOutDeviceNull null;
    ASSERT_TRUE(fs.Init(dir.Path().c_str(), &null));
    HighscoreTable table;
    table.Load(&fs, "Trotters.hsc");
    fs.Exit();
    EXPECT_STREQ("Pinky", table.GetSportTable(SPORT_SPRINT)[0].m_szName)
        << "the sprinter tops the sprint's table";
    EXPECT_GT(table.GetSportTable(SPORT_SPRINT)[0].m_nScore, 0u);
    EXPECT_STREQ("Pinky", table.GetLastName());

    for (const char* pszShot : {"01-main", "04-sports", "06-running", "07-finished", "08-results",
                                "09-exit-question", "10-end-screen"})
        EXPECT_TRUE(std::filesystem::exists(std::string(TROTTERS_BINARY_DIR "/screens/") + pszShot +
                                            ".png"))
            << pszShot;
}
} // namespace
