/*
 * Checks the code around the program's entry: the search of the arguments for the kids option, the
 * text of the log's start line, and the start and end lines RunGame writes around a run. The first
 * two are called directly with fixed input. The third runs a small application whose Init result
 * is a static switch, so the switch must be set before each run, and the captured log is read
 * afterwards.
 */
#include "game/shell/Entry.h"
#include "engine/app/Application.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One command line, laid out like argv with the program's name first, and the value HasKidsOption
// must return for it.
struct KidsCase
{
    std::vector<const char*> asArgs;
    int bKids;
};

TEST(EntryTest, KidsOptionInAnyCaseAndPlace)
{
    const KidsCase aCases[] = {
        {{"Trotters"}, 0},
        {{"Trotters", "-kids"}, 1},
        {{"Trotters", "-KIDS"}, 1},
        {{"Trotters", "-KiDs"}, 1},
        {{"Trotters", "-window", "x", "-Kids", "y"}, 1},
        {{"Trotters", "--kids"}, 0},
        {{"Trotters", "kids"}, 0},
        {{"Trotters", "-kids2"}, 0},
        {{"Trotters", ""}, 0},
        // The program's own name is no argument.
        {{"-kids"}, 0},
    };
    for (const KidsCase& c : aCases)
    {
        std::string sLine;
        for (const char* psz : c.asArgs)
            sLine += std::string(psz) + " ";
        EXPECT_EQ(c.bKids, HasKidsOption(static_cast<int>(c.asArgs.size()), c.asArgs.data()))
            << "kids mode for the command line '" << sLine << "'";
    }
}

TEST(EntryTest, StartLineHasTwoDigitDateAndTime)
{
    struct tm t = {};
    t.tm_year = 2005 - 1900;
    // tm_mon counts from 0, so 0 prints as 01, while tm_mday counts from 1 and 7 prints as 07.
    t.tm_mon = 0;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    char sz[96];
    FormatStartLine(t, sz, sizeof(sz));
    EXPECT_STREQ("**** Trotters V1.0 [01/07/05 09:05:03] ****\n", sz);

    // tm_year is 200 here, and 200 modulo 100 prints as 00.
    t.tm_year = 2100 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 59;
    FormatStartLine(t, sz, sizeof(sz));
    EXPECT_STREQ("**** Trotters V1.0 [12/31/00 23:59:59] ****\n", sz) << "the year modulo 100";
}

// An application that quits at its first frame, or fails to start.
class CEntryApp : public CApplication
{
    DECLARE_CLASS(CEntryApp)
public:
    int Init() override { return ms_bInitResult; }
    void Exit() override {}
    void FrameFunc(const Frame&) override { Quit(); }
    static int ms_bInitResult;
};
int CEntryApp::ms_bInitResult = 1;
IMPLEMENT_CLASS(CEntryApp, CApplication);

std::string FirstLine(const std::string& s)
{
    // Keeps the newline; without one, npos + 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find('\n') + 1);
}

std::string LastLine(const std::string& s)
{
    // The search starts before the closing newline, which would otherwise be the one found:
    // "a\nb\n" is searched from index 2 and gives "b\n".
    size_t n = s.rfind('\n', s.size() - 2);
    return n == std::string::npos ? s : s.substr(n + 1);
}

TEST(EntryTest, RunIsFramedByStartAndEndLines)
{
    for (int bInit = 0; bInit <= 1; ++bInit)
    {
        gametest::CTempDir dir;
        gametest::CWorkingDir cwd(dir.Path());
        CTextOutCapture log;
        CEntryApp::ms_bInitResult = bInit;
        CEntryApp* pApp =
            static_cast<CEntryApp*>(CObject::StaticConstructObject(CEntryApp::StaticGetClass()));
        int nCode = RunGame(pApp, &log);
        delete pApp;

        EXPECT_EQ(bInit ? 0 : 1, nCode) << "the run's code";
        EXPECT_EQ(0u, log.Joined().find("**** Trotters V1.0 ["))
            << "the log starts with the start line: " << FirstLine(log.Joined());
        EXPECT_EQ("**** Trotters terminated with code " + std::to_string(nCode) + " ****\n",
                  LastLine(log.Joined()))
            << "the end line is written also when the start failed (Init " << bInit << ")";
    }
}
} // namespace
