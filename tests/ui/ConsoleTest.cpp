/*
 * Drives the console with scripted input events and checks its edit line, its transcript, its
 * scrolling and what it draws. Typed lines go from the console into a chain of two command links
 * that record what they ran, so a test can tell which link took a line. Most tests feed events
 * straight to Update, which works without the console being open. The last one goes through
 * HandleInput, where the toggle key decides whether the console takes the tick. Drawing goes to a
 * recording device whose glyph positions are compared with a fixed character grid.
 */
#include "engine/ui/Console.h"

#include "engine/command/CommandExec.h"
#include "tests/ui/UiTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace
{
// Two links of a command chain: the first knows "alpha" and passes the rest
// on, the second knows "bind" and "bindlist".
class CSecondLink : public CCommandExec
{
public:
    // A negative match means the line is not for this link, and the 0 returned then tells the
    // caller that nobody ran it. Completion must also end in that branch, since it collects names
    // without recording a run.
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override
    {
        static const COMMAND s_aCommands[] = {{"bind", 1, ""}, {"bindlist", 1, ""}};
        Tokenizer tok(pszLine);
        int n = MatchCommand(s_aCommands, 2, tok, plCompletion);
        if (n < 0)
            return 0;
        m_asRun.push_back(pszLine);
        pOut->Log("bound\n");
        return 1;
    }
    std::vector<std::string> m_asRun;
};

// Handles a line only when it matches entry 0, its single command. Anything else goes to the
// second link with the same completion list, so the names of both links are gathered in one list.
class CFirstLink : public CCommandExec
{
public:
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override
    {
        static const COMMAND s_aCommands[] = {{"alpha", 1, ""}};
        Tokenizer tok(pszLine);
        if (MatchCommand(s_aCommands, 1, tok, plCompletion) == 0)
        {
            m_asRun.push_back(pszLine);
            pOut->Log("alpha ran\n");
            return 1;
        }
        return m_Next.Execute(pszLine, pOut, plCompletion);
    }
    std::vector<std::string> m_asRun;
    CSecondLink m_Next;
};

class Console : public testing::Test
{
protected:
    // The console gets a pointer to the chain, so m_Chain is declared before m_Console: it is
    // built first and destroyed last.
    Console() : m_Console(&m_Chain) {}
    void SetUp() override { m_pInput = new CScriptedInput; }
    void TearDown() override { m_pInput->Release(); }

    // Replaces the pending events and runs one update, so the events given together belong to the
    // same tick.
    void Tick(std::initializer_list<CInputDevice::Event> events)
    {
        m_pInput->SetEvents(events);
        m_Console.Update(m_pInput);
    }
    void Type(const char* psz)
    {
        // Each character gets a tick of its own. The cast keeps characters above 127 from arriving
        // as negative codes where char is signed.
        for (; *psz; ++psz)
            Tick({Char(static_cast<unsigned char>(*psz))});
    }

    CFirstLink m_Chain;
    CConsole m_Console;
    CScriptedInput* m_pInput;
};
} // namespace

TEST_F(Console, EnterEchoesAndRunsDownTheChain)
{
    // 13 is the carriage return that Enter sends as a character; 9 and 8 below are Tab and
    // Backspace.
    Tick({Char(13)});
    EXPECT_STREQ(m_Console.GetText(), ">\n") << "an empty line is echoed";
    EXPECT_TRUE(m_Chain.m_asRun.empty() && m_Chain.m_Next.m_asRun.empty()) << "and runs no command";
    Type("bindlist");
    Tick({Char(13)});
    ASSERT_EQ(m_Chain.m_Next.m_asRun.size(), 1u) << "the second link got the line";
    EXPECT_EQ(m_Chain.m_Next.m_asRun[0], "bindlist");
    Type("oink");
    Tick({Char(13)});
    // The transcript holds the whole session in order: the empty line, the command with its
    // output, then the unknown one. The last message appears because both links returned 0.
    EXPECT_STREQ(m_Console.GetText(), ">\n>bindlist\nbound\n>oink\nCommand not found.\n");
    EXPECT_STREQ(m_Console.GetLine(), "") << "Enter clears the line";
}

TEST_F(Console, TabCompletesOverTheWholeChain)
{
    Type("al");
    Tick({Char(9)});
    EXPECT_STREQ(m_Console.GetLine(), "alpha ") << "a unique name replaces the line";
    EXPECT_STREQ(m_Console.GetText(), "") << "and prints nothing";

    // Six backspaces remove "alpha " completely, the five letters and the space that completion
    // added.
    Tick({Char(8), Char(8), Char(8), Char(8), Char(8), Char(8)});
    Type("bi");
    Tick({Char(9)});
    EXPECT_STREQ(m_Console.GetLine(), "bi") << "several names leave the line";
    std::string sText = m_Console.GetText();
    EXPECT_NE(sText.find(">bi\n"), std::string::npos) << "the line is echoed";
    EXPECT_NE(sText.find("bind\n"), std::string::npos) << "every name is listed";
    EXPECT_NE(sText.find("bindlist\n"), std::string::npos);
    EXPECT_TRUE(m_Chain.m_Next.m_asRun.empty()) << "completion runs nothing";
}

TEST_F(Console, EditLineTakesPrintableCharacters)
{
    // 31 and 129 fall just outside the accepted range and 128 is its last code. The 'b' is typed
    // and then removed by the 8, which leaves 'a', 128 and 'c'.
    Tick({Char('a'), Char(31), Char(128), Char(129), Char('b'), Char(8), Char('c')});
    // The literal is split because a hex escape takes in all hex digits that follow, and 'c' is
    // one of them.
    EXPECT_STREQ(m_Console.GetLine(), "a\x80"
                                      "c")
        << "32 to 128 are typed, others are not, backspace removes";
    // The line already holds three characters, so 1020 of the 1100 fit and the rest are dropped.
    std::string sLong(1100, 'x');
    Type(sLong.c_str());
    EXPECT_EQ(std::string(m_Console.GetLine()).size(), 1023u) << "the line holds 1023";
}

TEST_F(Console, PageKeysScrollAndEnterResets)
{
    Tick({KeyDown(CConsole::KEY_PRIOR), KeyDown(CConsole::KEY_PRIOR)});
    EXPECT_EQ(m_Console.GetScroll(), 2);
    // Three steps down from 2 would give -1, but the scroll stops at 0.
    Tick({KeyDown(CConsole::KEY_NEXT), KeyDown(CConsole::KEY_NEXT), KeyDown(CConsole::KEY_NEXT)});
    EXPECT_EQ(m_Console.GetScroll(), 0) << "never below the newest line";
    Tick({KeyDown(CConsole::KEY_PRIOR), Char(13)});
    EXPECT_EQ(m_Console.GetScroll(), 0) << "Enter goes back to the newest lines";
}

TEST_F(Console, FewLinesSitJustAboveThePrompt)
{
    TestFont font(7, 10);
    CRecordingDevice* pDevice = new CRecordingDevice;
    m_Console.Log("1\n2\n3\n4\n5");
    m_Console.Draw(pDevice, font.m_pFont, RECT{0, 0, 800, 600}, 0);
    ASSERT_EQ(pDevice->Text(), "12345>") << "five lines, the prompt, no cursor at t = 0";
    // With a line height of 10, the five lines fill rows 14 to 18, counted from 0, and the prompt
    // stands in row 19. Short text is thus pushed down to the prompt and does not start at the
    // top.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pDevice->m_aGlyphs[i].y, (14 + i) * 10) << "line " << i;
    EXPECT_EQ(pDevice->m_aGlyphs[5].y, 19 * 10) << "the prompt on the 20th line";

    pDevice->Reset();
    Type("ab");
    // The last argument is a time in microseconds: 600000 / 500000 is 1, an odd half second, so
    // the cursor shows. The rectangle is now only 500 high, yet the prompt keeps its distance of
    // 190 from the top.
    m_Console.Draw(pDevice, font.m_pFont, RECT{0, 100, 800, 600}, 600000);
    ASSERT_EQ(pDevice->Text(), "12345>ab_") << "the cursor in the odd half second";
    EXPECT_EQ(pDevice->m_aGlyphs[5].y, 100 + 19 * 10) << "the prompt follows the rectangle";
    // Glyphs 0 to 4 are the digits, 5 is the prompt, 6 and 7 are "ab" and 8 is the cursor. At 7
    // pixels each, the cursor lands at 21.
    EXPECT_EQ(pDevice->m_aGlyphs[6].x, 7) << "the line starts after the prompt";
    EXPECT_EQ(pDevice->m_aGlyphs[8].x, 7 + 2 * 7) << "the cursor after the line";
    pDevice->Release();
}

TEST_F(Console, ScrolledViewShowsOlderLines)
{
    TestFont font(7, 10);
    CRecordingDevice* pDevice = new CRecordingDevice;
    std::string sText;
    for (char c = 'A'; c <= 'Z'; ++c)
        sText += std::string(1, c) + "\n";
    m_Console.Log(sText.c_str()); // 26 lines and an empty 27th
    m_Console.Draw(pDevice, font.m_pFont, RECT{0, 0, 800, 600}, 0);
    EXPECT_EQ(pDevice->Text(), "IJKLMNOPQRSTUVWXYZ>") << "the newest 18 lines and the prompt";

    pDevice->Reset();
    Tick({KeyDown(CConsole::KEY_PRIOR), KeyDown(CConsole::KEY_PRIOR)});
    m_Console.Draw(pDevice, font.m_pFont, RECT{0, 0, 800, 600}, 0);
    EXPECT_EQ(pDevice->Text(), "GHIJKLMNOPQRSTUVWX>") << "two lines further back";

    pDevice->Reset();
    // Far more presses than there are lines to go back. With 26 letters and 18 shown, the view can
    // move up by 8, and the scroll must read 8 afterwards and not 42.
    for (int i = 0; i < 40; ++i)
        Tick({KeyDown(CConsole::KEY_PRIOR)});
    m_Console.Draw(pDevice, font.m_pFont, RECT{0, 0, 800, 600}, 0);
    EXPECT_EQ(pDevice->Text(), "ABCDEFGHIJKLMNOPQR>") << "scrolling stops at the first line";
    EXPECT_EQ(m_Console.GetScroll(), 8);
    EXPECT_EQ(pDevice->m_aGlyphs[0].y, 0);
    pDevice->Release();
}

TEST_F(Console, ToggleKeyOpensAndTakesTheTick)
{
    EXPECT_EQ(m_Console.IsOpen(), 0);
    m_pInput->SetEvents({Char('a')});
    EXPECT_EQ(m_Console.HandleInput(m_pInput), 0) << "a closed console leaves the tick";
    EXPECT_STREQ(m_Console.GetLine(), "");
    // Pressing the key yields both a key event and a character in the same tick. The console must
    // drop the character, or each opening would leave a stray mark on the line.
    m_pInput->SetEvents({KeyDown(CConsole::KEY_GRAVE), Char('`')});
    EXPECT_EQ(m_Console.HandleInput(m_pInput), 1);
    EXPECT_EQ(m_Console.IsOpen(), 1);
    EXPECT_STREQ(m_Console.GetLine(), "") << "the toggle key's own character is not typed";
    // The second argument marks the key event as a repeat. Holding the key down would otherwise
    // open and close the console again and again.
    m_pInput->SetEvents({Char('q'), KeyDown(CConsole::KEY_GRAVE, 1)});
    EXPECT_EQ(m_Console.HandleInput(m_pInput), 1);
    EXPECT_STREQ(m_Console.GetLine(), "q") << "an open console types, a repeat does not toggle";
    m_pInput->SetEvents({KeyDown(CConsole::KEY_GRAVE)});
    m_Console.HandleInput(m_pInput);
    EXPECT_EQ(m_Console.IsOpen(), 0);

    TestFont font(7, 10);
    CRecordingDevice* pDevice = new CRecordingDevice;
    m_Console.DrawOverlay(pDevice, font.m_pFont, 0);
    EXPECT_TRUE(pDevice->m_aFills.empty()) << "a closed console draws nothing";
    m_Console.SetOpen(1);
    m_Console.DrawOverlay(pDevice, font.m_pFont, 0);
    ASSERT_EQ(pDevice->m_aFills.size(), 1u) << "the panel behind the console";
    EXPECT_EQ(pDevice->m_aFills[0].w, 800u);
    // The 'q' typed earlier is still there, so closing and reopening keeps the edit line. At time
    // 0 no cursor follows it.
    EXPECT_EQ(pDevice->Text(), ">q");
    pDevice->Release();
}
