/*
 * Runs a small application subclass through the run loop and checks what the loop, the commands
 * and the configuration file do. A test fills in the script and the flags, calls Run with a
 * capture for the log, and then reads the vectors that the frames filled, so it releases the
 * object last. Frame i reads the watched file, runs command i and then moves the fake clock, so
 * frames, replies and file contents share one index. A run ends through a quit command, the quit
 * flag, a posted quit message or a failure before the first frame.
 */
#include "engine/app/Application.h"
#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/platform/Time.h"
#include "engine/platform/WindowMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs one scripted command per frame and records what each printed; the
// fake clock moves by a fixed step per frame.
class CScriptedApp : public CApplication
{
    DECLARE_CLASS(CScriptedApp)
public:
    int Init() override
    {
        ++m_nInits;
        // Goes to the application's own log, so that its place among the messages of Run can be
        // checked.
        if (m_bLogInInit)
            GetTextOut()->Log("loading\n");
        return m_bInitResult;
    }
    void Exit() override { ++m_nExits; }
    void FrameFunc(const Frame& frame) override
    {
        // The frame list is empty only in the first frame, so the completion runs once, before
        // that frame is recorded. With a name list, Execute fills in the names that match the
        // word.
        if (m_aFrames.empty() && m_bComplete)
        {
            CTList<const char*> lNames;
            Execute(m_sCompleteWord.c_str(), nullptr, &lNames);
            for (CTList<const char*>::Iterator it = lNames.Begin(); !it.IsEnd(); ++it)
                m_asCompleted.push_back(*it);
        }
        m_aFrames.push_back(frame);
        m_aFPS.push_back(GetFPS());
        if (!m_sWatched.empty())
        {
            // Opened anew in every frame and in binary, so the text is what the disk holds at that
            // moment, with its \r\n kept. A file that does not exist gives an empty string.
            std::ifstream file(m_sWatched, std::ios::binary);
            std::stringstream ss;
            ss << file.rdbuf();
            m_asWatched.push_back(ss.str());
        }
        if (m_nNext < m_asScript.size())
        {
            // A capture for this command alone, so that a reply holds nothing of the log or of the
            // commands before it.
            CTextOutCapture out;
            m_anResults.push_back(Execute(m_asScript[m_nNext].c_str(), &out, nullptr));
            m_asReplies.push_back(out.Take());
            ++m_nNext;
        }
        else if (m_nNext == m_asScript.size() && m_bQuitAtEnd)
        {
            // Reached one frame after the last command: a script of 150 commands gives 151 frames,
            // and an empty script quits in its first frame.
            Quit();
        }
        // The clock moves last, so frame i makes its recordings i steps after the first one.
        Plat_AdvanceFakeClock(m_nStepNs);
    }

    int m_bComplete = 0;
    std::string m_sCompleteWord;
    std::vector<std::string> m_asCompleted;
    std::vector<std::string> m_asScript;
    std::vector<std::string> m_asReplies;
    // What Execute returned for each command: 0 for a line that no command takes.
    std::vector<int> m_anResults;
    std::vector<Frame> m_aFrames;
    // The rate at the start of each frame, at the same index as in m_aFrames.
    std::vector<float> m_aFPS;
    size_t m_nNext = 0;
    int m_bInitResult = 1;
    int m_bLogInInit = 0;
    // Without it the script must end the run itself or a quit message must be waiting, or the loop
    // goes on for ever.
    int m_bQuitAtEnd = 0;
    int m_nInits = 0;
    int m_nExits = 0;
    uint64_t m_nStepNs = 10000000; // 10 ms
    // A file read at the start of every frame, as another program would see it.
    std::string m_sWatched;
    std::vector<std::string> m_asWatched;
};

class ApplicationRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sDir = m_Temp.Path();
        Plat_EnableFakeClock(1, 1);
    }
    // Switched off again, so that a later test in the same process does not inherit a clock that
    // stands still.
    void TearDown() override { Plat_EnableFakeClock(0, 1); }
    void WriteFile(const std::string& sName, const std::string& sContent)
    {
        // Binary mode keeps the \r\n of the content as it is on every platform.
        std::ofstream file(m_sDir + "/" + sName, std::ios::binary);
        file << sContent;
    }
    std::string ReadFile(const std::string& sName)
    {
        std::ifstream file(m_sDir + "/" + sName, std::ios::binary);
        std::stringstream ss;
        ss << file.rdbuf();
        return ss.str();
    }
    CTempDir m_Temp;
    std::string m_sDir;
};
} // namespace

// The registration gives the class the name that the "classlist" and "objectlist" replies are
// searched for.
IMPLEMENT_CLASS(CScriptedApp, CApplication);

// The commands share one run, so each one sees what the file and the earlier commands left.
// "unbind return" removes the key that was bound as RETURN, so the "bindlist" after it shows only
// space; f1 is bound later, by more.cfg.
TEST_F(ApplicationRun, CommandChainEndToEnd)
{
    // A "p" after the value keeps the variable in the file, an "r" makes it read-only. With both,
    // g_Both can still be changed and is saved with its new value 2.
    WriteFile("game.cfg", "unbindall\r\n"
                          "\t set g_Name Pinky p\r\n"
                          "  // set g_Skipped 1\r\n"
                          "set g_Locked 5 r\r\n"
                          "set g_Both 1 pr\r\n"
                          "set Zeta z p\r\n"
                          "set alpha a p\r\n"
                          "set Alpha A p\r\n"
                          "bind space +rhythm\r\n"
                          "bind RETURN +action -action\r\n");
    WriteFile("more.cfg", "set g_Called yes p\r\nbind f1 sysinfo\r\n");

    CScriptedApp* pApp = new CScriptedApp;
    pApp->m_asScript = {
        "get g_Name",          // 0
        "set g_Locked 6",      // 1: refused silently
        "get g_Locked",        // 2
        "set g_Both 2",        // 3: persistent and read-only can change
        "get g_Both",          // 4
        "set g_Temp 7",        // 5: not persistent
        "get g_Missing",       // 6
        "bind nosuchkey quit", // 7
        "unbind return",       // 8
        "bindlist",            // 9
        "call more.cfg",       // 10
        "call missing.cfg",    // 11
        "call",                // 12
        "classlist",           // 13
        "objectlist",          // 14
        "",                    // 15
        "   ",                 // 16
        "nosuchcommand",       // 17
        "varlist",             // 18
        "QUIT",                // 19
    };
    CTextOutCapture log;
    int nResult = pApp->Run(&log, m_sDir.c_str(), "game.cfg");
    EXPECT_EQ(nResult, 0);
    ASSERT_EQ(pApp->m_asReplies.size(), pApp->m_asScript.size())
        << "quit ends the loop after its frame";
    const std::vector<std::string>& r = pApp->m_asReplies;
    EXPECT_EQ(r[0], "g_Name = Pinky\n");
    EXPECT_EQ(r[1], "");
    EXPECT_EQ(r[2], "g_Locked = 5\n");
    EXPECT_EQ(r[4], "g_Both = 2\n");
    EXPECT_EQ(r[6], "Variable g_Missing not found.\n");
    EXPECT_EQ(r[7], "Key \"nosuchkey\" not found.\n");
    EXPECT_EQ(r[9], "space       : \"+rhythm\"\n");
    EXPECT_EQ(r[10], "");
    EXPECT_EQ(r[11], "File \"missing.cfg\" not found.\n");
    EXPECT_EQ(r[12], "USAGE: call <filename>\n");
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix. The rows below the heading hold sizes and addresses that differ between builds, so
    // only the class name is looked for there.
    EXPECT_EQ(r[13].rfind("Class                        Object Size\n", 0), 0u) << r[13];
    EXPECT_NE(r[13].find("  CScriptedApp "), std::string::npos) << r[13];
    EXPECT_EQ(r[14].rfind("Index Address    Class                  \n", 0), 0u) << r[14];
    EXPECT_NE(r[14].find(" CScriptedApp"), std::string::npos) << r[14];
    EXPECT_EQ(r[14].find("0x0x"), std::string::npos);
    EXPECT_EQ(pApp->m_anResults[15], 0) << "an empty line is nobody's";
    EXPECT_EQ(pApp->m_anResults[16], 0) << "a line of blanks is nobody's";
    EXPECT_EQ(pApp->m_anResults[17], 0);
    EXPECT_NE(r[18].find("g_Temp = 7\n"), std::string::npos) << r[18];
    EXPECT_NE(r[18].find("g_Called = yes\n"), std::string::npos) << r[18];
    EXPECT_EQ(pApp->m_anResults[19], 1);
    EXPECT_EQ(pApp->m_nInits, 1);
    EXPECT_EQ(pApp->m_nExits, 1);

    EXPECT_NE(log.m_sText.find("Reading configuration from \"game.cfg\"...\n"), std::string::npos);
    // The file is written anew from the state at the end, so the comment line is gone, and so are
    // g_Locked and g_Temp, which lack the "p". The variables stand in byte order, capitals first,
    // which keeps Alpha and alpha apart as two variables.
    EXPECT_EQ(ReadFile("game.cfg"), "unbindall\r\n"
                                    "\r\n"
                                    "set Alpha A p\r\n"
                                    "set Zeta z p\r\n"
                                    "set alpha a p\r\n"
                                    "set g_Both 2 p\r\n"
                                    "set g_Called yes p\r\n"
                                    "set g_Name Pinky p\r\n"
                                    "\r\n"
                                    "bind space +rhythm \r\n"
                                    "bind f1 sysinfo \r\n");
    pApp->Release();
}

TEST_F(ApplicationRun, CompletionWalksTheChain)
{
    struct CASE
    {
        const char* pszTyped;
        std::vector<std::string> asExpected;
    };
    // Matches ignore letter case and come in the order of the chain, not of the alphabet: "BI"
    // gives bindlist before bind.
    const CASE cases[] = {
        {"cl", {"classlist"}},
        {"BI", {"bindlist", "bind"}},
        {"q",
         {"varlist", "set", "get", "unbindall", "unbind", "bindlist", "bind", "sysinfo", "quit",
          "objectlist", "classlist", "call"}}, // one character is no word at all
        {"",
         {"varlist", "set", "get", "unbindall", "unbind", "bindlist", "bind", "sysinfo", "quit",
          "objectlist", "classlist", "call"}},
    };
    for (const CASE& c : cases)
    {
        CScriptedApp* pApp = new CScriptedApp;
        pApp->m_bComplete = 1;
        pApp->m_sCompleteWord = c.pszTyped;
        pApp->m_bQuitAtEnd = 1;
        CTextOutCapture log;
        // There is no none.cfg in the folder: a missing configuration file does not make the run
        // fail.
        ASSERT_EQ(pApp->Run(&log, m_sDir.c_str(), "none.cfg"), 0);
        EXPECT_EQ(pApp->m_asCompleted, c.asExpected) << "typed \"" << c.pszTyped << "\"";
        pApp->Release();
    }
}

// At 10 ms a frame, frame 100 is recorded exactly one second after the first, which is not yet
// more than a second, so its rate is still 0. Frame 110 lies past the measurement and sees about
// 100 frames a second.
TEST_F(ApplicationRun, FrameRateIsMeasuredAfterMoreThanOneSecond)
{
    CScriptedApp* pApp = new CScriptedApp;
    pApp->m_asScript.assign(150, "get nothing");
    pApp->m_bQuitAtEnd = 1;
    CTextOutCapture log;
    ASSERT_EQ(pApp->Run(&log, m_sDir.c_str(), "none.cfg"), 0);
    ASSERT_GT(pApp->m_aFrames.size(), 120u);
    for (size_t i = 0; i <= 100; ++i)
        EXPECT_EQ(pApp->m_aFPS[i], 0.0f) << "no rate before more than a second passed, frame " << i;
    EXPECT_NEAR(pApp->m_aFPS[110], 100.0f, 1.0f);
    for (size_t i = 1; i < pApp->m_aFrames.size(); ++i)
    {
        // nTime counts microseconds, so a step of 10 ms is 10000; fElapsed gives the same step in
        // seconds.
        EXPECT_EQ(pApp->m_aFrames[i].nTime - pApp->m_aFrames[i - 1].nTime, 10000);
        EXPECT_NEAR(pApp->m_aFrames[i].fElapsed, 0.01f, 1e-6f);
    }
    pApp->Release();
}

TEST_F(ApplicationRun, QuitMessageEndsTheLoop)
{
    CScriptedApp* pApp = new CScriptedApp;
    // Posted before Run, with no script and no quit flag, so this message alone can end the loop.
    Plat_PostQuitMessage();
    CTextOutCapture log;
    ASSERT_EQ(pApp->Run(&log, m_sDir.c_str(), "none.cfg"), 0);
    EXPECT_EQ(pApp->m_aFrames.size(), 1u) << "the frame runs before the message is taken";
    pApp->Release();
}

// What a killed run leaves: the file holds every change half a second after
// the last one, and a burst of changes is written once.
TEST_F(ApplicationRun, ChangesReachTheFileWhileRunning)
{
    WriteFile("live.cfg", "set g_Level 1 p\r\n");
    CScriptedApp* pApp = new CScriptedApp;
    pApp->m_sWatched = m_sDir + "/live.cfg";
    // Reading a variable is no change, so these commands only pass the time. Half a second is 50
    // frames: the change in frame 10 alone would be due near frame 60, the one in frame 40 moves
    // that to about 90, and the binding of frame 120 is due near 170.
    pApp->m_asScript.assign(200, "get g_Level");
    pApp->m_asScript[10] = "set g_Level 2";
    pApp->m_asScript[40] = "set g_Level 3";
    pApp->m_asScript[100] = "set g_Temp 1"; // not persistent: nothing to write
    pApp->m_asScript[120] = "bind space +rhythm";
    pApp->m_bQuitAtEnd = 1;
    CTextOutCapture log;
    ASSERT_EQ(pApp->Run(&log, m_sDir.c_str(), "live.cfg"), 0);
    const std::vector<std::string>& a = pApp->m_asWatched;
    ASSERT_GT(a.size(), 190u);
    const std::string sOld = "set g_Level 1 p\r\n";
    // A written file opens with "unbindall", which the first text lacks, so even a rewrite with
    // unchanged values would show.
    const std::string sLevel3 = "unbindall\r\n\r\nset g_Level 3 p\r\n\r\n";
    EXPECT_EQ(a[0], sOld) << "nothing changed, nothing written at the start";
    EXPECT_EQ(a[60], sOld) << "the second change restarted the wait";
    EXPECT_EQ(a[89], sOld) << "less than half a second after the last change";
    EXPECT_EQ(a[92], sLevel3);
    EXPECT_EQ(a[120], sLevel3) << "a variable that is not kept changes nothing";
    // The binding follows the blank line that closes the variables, so the earlier text stays
    // whole in front of it.
    EXPECT_EQ(a[190], sLevel3 + "bind space +rhythm \r\n") << "a binding is a setting too";
    pApp->Release();
}

TEST_F(ApplicationRun, FailedInitShowsTheBoxAndKeepsTheConfiguration)
{
    WriteFile("keep.cfg", "set g_Keep 1 p\r\n");
    CScriptedApp* pApp = new CScriptedApp;
    pApp->m_bInitResult = 0;
    CTextOutCapture log;
    // No quit flag is needed, because a failed Init keeps the loop from starting. Exit is still
    // called once.
    EXPECT_EQ(pApp->Run(&log, m_sDir.c_str(), "keep.cfg"), 1) << "the box's OK";
    EXPECT_EQ(pApp->m_nExits, 1);
    EXPECT_TRUE(pApp->m_aFrames.empty());
    EXPECT_EQ(ReadFile("keep.cfg"), "set g_Keep 1 p\r\n");
    pApp->Release();
}

// The processors are measured while Init loads, so the report follows
// Init's messages, once and whole, whether Init succeeds or fails.
TEST_F(ApplicationRun, SystemReportFollowsTheLoadingOnce)
{
    for (int bInitResult : {1, 0})
    {
        CScriptedApp* pApp = new CScriptedApp;
        pApp->m_bInitResult = bInitResult;
        pApp->m_bLogInInit = 1;
        pApp->m_bQuitAtEnd = 1;
        CTextOutCapture log;
        // The result is not compared, since it differs between the two passes: a failed Init makes
        // Run return 1.
        pApp->Run(&log, m_sDir.c_str(), "none.cfg");
        const std::vector<std::string>& as = log.m_asMessages;
        auto itLoading = std::find(as.begin(), as.end(), "loading\n");
        auto itReport = std::find_if(as.begin(), as.end(),
                                     [](const std::string& s)
                                     { return s.rfind("System processor(s): ", 0) == 0; });
        ASSERT_NE(itReport, as.end()) << "Init " << bInitResult;
        // Were the loading message missing, itLoading would be the end of the list and this check
        // would fail too.
        EXPECT_LT(itLoading, itReport) << "Init " << bInitResult;
        EXPECT_EQ(std::count_if(as.begin(), as.end(),
                                [](const std::string& s)
                                { return s.rfind("System processor(s): ", 0) == 0; }),
                  1)
            << "Init " << bInitResult;
        auto itLanguage = std::find_if(
            itReport, as.end(), [](const std::string& s) { return s.rfind("Language:", 0) == 0; });
        EXPECT_NE(itLanguage, as.end()) << "the report runs to its last line";
        // Searches only between the first and the last line of the report, so a clock speed logged
        // elsewhere does not count.
        EXPECT_NE(std::find_if(itReport, itLanguage,
                               [](const std::string& s)
                               { return s.find(" MHz\n") != std::string::npos; }),
                  itLanguage)
            << "with the measured clocks";
        pApp->Release();
    }
}

TEST_F(ApplicationRun, MissingBaseDirectoryFailsBeforeInit)
{
    CScriptedApp* pApp = new CScriptedApp;
    CTextOutCapture log;
    std::string sMissing = m_sDir + "/does-not-exist";
    // Run gives up before the loop, so neither a script nor the quit flag is set.
    EXPECT_EQ(pApp->Run(&log, sMissing.c_str(), "x.cfg"), 1);
    EXPECT_EQ(pApp->m_nInits, 0);
    EXPECT_NE(log.m_sText.find("Failed setting file system base directory: \"" + sMissing + "\"\n"),
              std::string::npos);
    pApp->Release();
}
