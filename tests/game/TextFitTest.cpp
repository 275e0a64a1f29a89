#include "engine/command/Config.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/TextBox.h"
#include "engine/ui/Language.h"
#include "game/contests/Contest.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace gametest;

// Every text of every language, normal and kids' words, laid out by the game
// itself on every screen, on the buttons and in the contest display: each
// must fit the box the game gives it, since the text box cuts what does not.
namespace
{
// What of the text stands outside its box; empty when it fits.
std::string Overflow(CFont* pFont, const char* pszText, const RECT& rc, unsigned int nFlags)
{
    int nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
    int nFont = static_cast<int>(pFont->GetHeight());
    std::vector<std::string> lines;
    if (nFlags & TEXTBOX_ONELINE)
        lines.push_back(pszText);
    else
    {
        std::string s = pszText;
        for (size_t n = 0;; ++n)
        {
            size_t nEnd = s.find('\n', n);
            lines.push_back(s.substr(n, nEnd == std::string::npos ? nEnd : nEnd - n));
            if ((n = nEnd) == std::string::npos)
                break;
        }
    }
    char sz[96];
    for (const std::string& strLine : lines)
    {
        int n = TextWidth(pFont, strLine.c_str(), static_cast<unsigned int>(strLine.size()));
        if (n > nWidth)
        {
            snprintf(sz, sizeof(sz), "%d pixels wide in a box of %d", n, nWidth);
            return sz;
        }
    }
    if (nFont * static_cast<int>(lines.size()) > nHeight)
    {
        snprintf(sz, sizeof(sz), "%d lines of %d pixels in a box %d high", (int)lines.size(), nFont,
                 nHeight);
        return sz;
    }
    return "";
}

// The keys of a language table, in file order.
std::vector<std::string> Keys(const std::string& s)
{
    std::vector<std::string> keys;
    for (size_t i = 0; i < s.size();)
    {
        if (isspace(static_cast<unsigned char>(s[i])))
            ++i;
        else if (s.compare(i, 2, "//") == 0)
            i = s.find('\n', i) == std::string::npos ? s.size() : s.find('\n', i);
        else
        {
            size_t nOpen = s.find('{', i);
            if (nOpen == std::string::npos)
                break;
            keys.push_back(s.substr(i, s.find_first_of(" \t\r\n{", i) - i));
            int nDepth = 0;
            for (i = nOpen; i < s.size(); ++i)
            {
                nDepth += s[i] == '{' ? 1 : (s[i] == '}' ? -1 : 0);
                if (nDepth == 0)
                    break;
            }
            ++i;
        }
    }
    return keys;
}

// Whether a format text ("%d", "%s") stands in a drawn text: its pieces
// between the conversions, in order.
bool IsFormatted(const std::string& strFormat, const std::string& strDrawn)
{
    if (strFormat.find('%') == std::string::npos)
        return false;
    size_t nAt = 0;
    for (size_t n = 0; n <= strFormat.size();)
    {
        size_t nEnd = strFormat.find('%', n);
        std::string strPiece = strFormat.substr(n, nEnd == std::string::npos ? nEnd : nEnd - n);
        if ((nAt = strDrawn.find(strPiece, nAt)) == std::string::npos)
            return false;
        nAt += strPiece.size();
        if (nEnd == std::string::npos)
            break;
        n = nEnd + 2;
    }
    return true;
}

struct Seen
{
    std::set<const char*> texts;   // as the table hands them out
    std::set<std::string> written; // and as drawn, formatted or not
    std::set<std::string> overflows;
    RECT rcMessage = {0, 0, 0, 0}; // the box of the contest display's messages
    unsigned int nMessageFlags = 0;
    std::set<std::string> placed; // the keys whose texts stood in their box
};

CScriptedGame::STEP Show(std::function<void(CScriptedGame&)> fnSetUp)
{
    auto pnFrame = std::make_shared<int>(0);
    return [=](CScriptedGame& game)
    {
        if ((*pnFrame)++ == 0)
            fnSetUp(game);
        return *pnFrame > 2; // two frames drawn with it
    };
}

// Every screen of the menus in each of its variants, then a contest.
std::vector<CScriptedGame::STEP> EveryScreen()
{
    std::vector<CScriptedGame::STEP> steps = {Wait(3)};
    for (int nMode = 0; nMode < 3; ++nMode)
        for (int nScreen : {SCREEN_MODE, SCREEN_NAMES})
            steps.push_back(Show(
                [=](CScriptedGame& game)
                {
                    game.SetMode(nMode);
                    game.ShowScreen(nScreen);
                }));
    for (int nSport = -1; nSport < SPORT_COUNT; ++nSport)
        steps.push_back(Show(
            [=](CScriptedGame& game)
            {
                game.SetSport(nSport);
                game.ShowScreen(SCREEN_SPORTS);
            }));
    steps.push_back(Show([](CScriptedGame& game) { game.ShowScreen(SCREEN_HIGHSCORES); }));
    for (int nPage = 0; nPage < SPORT_COUNT; ++nPage)
        steps.push_back(Show([](CScriptedGame& game) { game.StepBestScores(); }));
    for (int nScreen : {SCREEN_HELP_1, SCREEN_HELP_2, SCREEN_HELP_3, SCREEN_EXIT, SCREEN_MAIN})
        steps.push_back(Show([=](CScriptedGame& game) { game.ShowScreen(nScreen); }));
    // The options with each note and with each row waiting for a key.
    steps.push_back(Show([](CScriptedGame& game) { game.ShowScreen(SCREEN_OPTIONS); }));
    for (const char* pszNote :
         {"menu_options_key_taken", "menu_options_key_unusable", "menu_options_kids_next"})
        steps.push_back(Show([=](CScriptedGame& game) { game.SetOptionNote(pszNote); }));
    for (int nRow = 0; nRow < 10; ++nRow)
        steps.push_back(Show([=](CScriptedGame& game) { game.SetOptionCapture(nRow); }));
    steps.push_back(Show(
        [](CScriptedGame& game)
        {
            game.SetOptionCapture(-1);
            game.GetConfig()->Execute("unbind return", game.GetLog(), nullptr);
            game.GetConfig()->Execute("unbind padx", game.GetLog(), nullptr);
            game.GetConfig()->Execute("set g_KidsMode 1 p", game.GetLog(), nullptr);
        }));
    steps.push_back(Do(
        [](CScriptedGame& game)
        {
            game.GetConfig()->Execute("bind return +action", game.GetLog(), nullptr);
            game.GetConfig()->Execute("bind padx +action", game.GetLog(), nullptr);
            game.SetOptionNote(nullptr);
            game.ShowScreen(SCREEN_MAIN);
        }));
    // The results of a practice and of a run, with every rank's ticker and
    // the one for no points, and the standings in the middle and at the end
    // of a party.
    for (int nMode : {0, 1})
        for (int nRank : {-1, 1, 3, 0})
            steps.push_back(Show(
                [=](CScriptedGame& game)
                {
                    game.SetMode(nMode);
                    game.SetSport(SPORT_HAMMER);
                    game.SetScore(0, SPORT_HAMMER, nRank == 0 ? 0 : 1000);
                    game.SetLastRank(nRank == 0 ? -1 : nRank);
                    game.SetState(CHogathlon::STATE_RESULTS, nullptr);
                    game.ShowScreen(SCREEN_RESULTS);
                }));
    for (int nSport : {static_cast<int>(SPORT_SPRINT), SPORT_COUNT - 1})
        steps.push_back(Show(
            [=](CScriptedGame& game)
            {
                game.SetMode(2);
                game.SetTurn(2, 1, nSport);
                game.SetState(CHogathlon::STATE_PRELIMINARY, nullptr);
                game.ShowScreen(SCREEN_STANDINGS);
            }));
    steps.push_back(Show(
        [](CScriptedGame& game)
        {
            game.SetState(CHogathlon::STATE_AWARD, nullptr);
            game.ShowScreen(SCREEN_AWARD);
        }));
    steps.push_back(Show(
        [](CScriptedGame& game)
        {
            game.SetState(CHogathlon::STATE_MENU, nullptr);
            game.ShowScreen(SCREEN_MAIN);
            game.Demo();
        }));
    steps.push_back(Wait(20));
    // A sprint to its end: the count-down, the prompts, the time.
    steps.push_back(Key(kKeySpace));
    steps.push_back(Wait(5));
    steps.push_back(Do(
        [](CScriptedGame& game)
        {
            game.SetMode(0);
            game.SetSport(SPORT_SPRINT);
            game.StartRun();
        }));
    steps.push_back(Wait(200));
    steps.push_back(Do(
        [](CScriptedGame& game)
        {
            game.GetContest()->m_State = CONTEST_FINISHED;
            game.GetContest()->m_bActive = 0;
        }));
    steps.push_back(Wait(150));
    // The end screen with all its buttons.
    steps.push_back(Show(
        [](CScriptedGame& game)
        {
            game.GetConfig()->Execute("set g_EndScreenExitDelay 0", game.GetLog(), nullptr);
            game.SetState(CHogathlon::STATE_ENDSCREEN, nullptr);
        }));
    return steps;
}

class TextFit : public GameFlowTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // Plays every screen in the language and gathers every text drawn.
    void PlayEveryScreen(int bKids, Seen* pSeen)
    {
        std::ofstream(m_dir / "Trotters.cfg", std::ios::binary | std::ios::app)
            << "set g_Language " << GetParam() << " p\r\n";
        CScriptedGame** ppGame = &m_pGame;
        TextWatch() = [=](CFont* pFont, const char* pszText, const RECT& rc, unsigned int nFlags)
        {
            if (pszText == nullptr || pFont == nullptr)
                return;
            pSeen->texts.insert(pszText);
            pSeen->written.insert(pszText);
            std::string strWhy = Overflow(pFont, pszText, rc, nFlags);
            if (!strWhy.empty())
                pSeen->overflows.insert(std::string("\"") + pszText + "\": " + strWhy);
            CScriptedGame* pGame = *ppGame;
            if (pGame && pGame->GetState() == CHogathlon::STATE_CONTEST &&
                pFont == pGame->GetFontMsg() && pSeen->rcMessage.right == 0)
            {
                pSeen->rcMessage = rc;
                pSeen->nMessageFlags = nFlags;
            }
        };
        std::vector<CScriptedGame::STEP> steps = EveryScreen();
        std::string strTable = ReadArchived(LanguageFile().c_str());
        steps.push_back(Do([=](CScriptedGame& game) { Place(game, Keys(strTable), pSeen); }));
        Play(steps, bKids);
        TextWatch() = nullptr;
        pSeen->texts.clear();
    }

    // Which keys' texts were drawn; the contest's texts that one sprint
    // does not show are laid out in the box its messages stood in.
    static void Place(CScriptedGame& game, const std::vector<std::string>& keys, Seen* pSeen)
    {
        for (const std::string& strKey : keys)
        {
            const char* pszText = game.GetLanguage()->FindTextA(strKey.c_str());
            if (pszText == nullptr)
                continue;
            // Names are copied into the tables they stand in.
            bool bDrawn = pSeen->texts.count(pszText) > 0 || pSeen->written.count(pszText) > 0;
            for (const std::string& s : pSeen->written)
                bDrawn = bDrawn || IsFormatted(pszText, s);
            if (!bDrawn && strKey.compare(0, 5, "game_") == 0 && pSeen->rcMessage.right > 0)
            {
                std::string s = pszText;
                for (size_t n; (n = s.find("%d")) != std::string::npos;)
                    s.replace(n, 2, "8888");
                std::string strWhy =
                    Overflow(game.GetFontMsg(), s.c_str(), pSeen->rcMessage, pSeen->nMessageFlags);
                if (!strWhy.empty())
                    pSeen->overflows.insert(strKey + ": " + strWhy);
                bDrawn = true;
            }
            if (bDrawn)
                pSeen->placed.insert(strKey);
        }
    }

    std::string LanguageFile() const
    {
        return strcmp(GetParam(), "en") == 0
                   ? "Data/Scripts/main.lng"
                   : std::string("Data/Scripts/main-") + GetParam() + ".lng";
    }
};

TEST_P(TextFit, EveryTextFitsItsPlace)
{
    Seen seen;
    PlayEveryScreen(0, &seen);
    if (IsSkipped())
        return;
    PlayEveryScreen(1, &seen);
    for (const std::string& s : seen.overflows)
        ADD_FAILURE() << s;
    EXPECT_GT(seen.rcMessage.right, 0) << "the sprint showed a message";
    // Every text of the table stood somewhere, but for the window's title,
    // the letters the name fields take, the standard name (a name field's)
    // and the best scores' caption (each page shows its sport's name).
    for (const std::string& strKey : Keys(ReadArchived(LanguageFile().c_str())))
    {
        if (strKey != "title" && strKey != "name_chars" && strKey != "name_standard" &&
            strKey != "menu_highscore_caption")
        {
            EXPECT_TRUE(seen.placed.count(strKey)) << strKey << " was never drawn";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("en", "de"));
} // namespace
