/*
 * Drives CWnd and CEdit without a real window: a scripted input supplies the events of each tick,
 * and a recording device keeps the rectangles and glyphs drawn. Most checks compare a field's text
 * after some ticks, or the recorded drawing after OnDraw. The focus is one static pointer shared
 * by all windows, so fixtures and tests set it explicitly and clear it again. Tests that draw the
 * cursor also replace the clock, because the cursor blinks with time.
 */
#include "engine/ui/Edit.h"
#include "engine/ui/Wnd.h"

#include "engine/platform/Time.h"
#include "tests/ui/UiTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace
{
// Counts destructor runs of CCountedWnd. It is shared by the whole program, so a test sets it to 0
// right before the deletion it measures.
int g_nDestroyed = 0;

class CCountedWnd : public CWnd
{
public:
    ~CCountedWnd() override { ++g_nDestroyed; }
};

RECT Rect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

std::string TextOf(CWnd* pWnd)
{
    // Text of more than 255 characters would be cut here, so expected strings must stay shorter.
    char sz[256];
    pWnd->GetWindowTextA(sz, sizeof(sz));
    return sz;
}

class Widgets : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pInput = new CScriptedInput;
        m_pDevice = new CRecordingDevice;
        CWnd::SetFocus(nullptr);
    }
    void TearDown() override
    {
        // Clears the static focus before the next test, which would otherwise start with whatever
        // window this one left there.
        CWnd::SetFocus(nullptr);
        m_pInput->Release();
        m_pDevice->Release();
    }

    // A focused edit field at (100, 100) to (300, 130).
    CEdit* NewField(unsigned long nStyle, const char* pszText = nullptr)
    {
        // The field has no parent that would delete it, so the caller does.
        CEdit* pEdit = new CEdit;
        RECT r = Rect(100, 100, 300, 130);
        pEdit->CreateWnd(nullptr, pszText, r, nStyle);
        CWnd::SetFocus(pEdit);
        return pEdit;
    }
    void Type(CEdit* pEdit, std::initializer_list<CInputDevice::Event> events)
    {
        // SetEvents replaces the former list, so one call is exactly one tick. An empty list still
        // runs a tick, which lets the field take a character it has waiting.
        m_pInput->SetEvents(events);
        pEdit->OnTick(m_pInput);
    }
    void TypeString(CEdit* pEdit, const char* psz)
    {
        // Every character gets a tick of its own. The cast keeps codes above 127 positive where
        // char is signed.
        for (; *psz; ++psz)
            Type(pEdit, {Char(static_cast<unsigned char>(*psz))});
    }

    CScriptedInput* m_pInput;
    CRecordingDevice* m_pDevice;
};
} // namespace

TEST_F(Widgets, TreeRectanglesAndDestruction)
{
    CWnd* pRoot = new CWnd;
    RECT r = Rect(10, 20, 410, 320);
    pRoot->CreateWnd(nullptr, "root", r, 0);
    CWnd* apChildren[3];
    for (int i = 0; i < 3; ++i)
    {
        apChildren[i] = new CCountedWnd;
        RECT c = Rect(5 * i, 5, 5 * i + 50, 55);
        // The third window goes under the first child instead of the root, which gives a tree of
        // three levels for the rectangle and deletion checks.
        apChildren[i]->CreateWnd(i == 2 ? apChildren[0] : pRoot, nullptr, c, 0);
    }
    EXPECT_EQ(pRoot->GetChild(), apChildren[0]);
    EXPECT_EQ(apChildren[0]->GetNext(), apChildren[1]) << "children in creation order";
    RECT w;
    apChildren[2]->GetWindowRect(w);
    // The stored left edges add up along the chain: 10 of the root, 0 of the first child and 10 of
    // the window itself make 20. The top edges make 20 + 5 + 5 = 30.
    EXPECT_EQ(w.left, 10 + 0 + 10);
    EXPECT_EQ(w.top, 20 + 5 + 5) << "moved by every parent's rectangle";
    apChildren[2]->GetClientRect(w);
    EXPECT_EQ(w.left, 10) << "the client rectangle is the stored one";

    // The focus is put on the deepest window, so deleting the root must clear it from a
    // grandchild's destructor and not just from its own.
    CWnd::SetFocus(apChildren[2]);
    g_nDestroyed = 0;
    delete pRoot;
    EXPECT_EQ(g_nDestroyed, 3) << "deleting a window deletes its whole subtree";
    EXPECT_EQ(CWnd::GetFocus(), nullptr) << "a deleted window gives up the focus";
}

TEST_F(Widgets, DestroyingAChildUnlinksIt)
{
    CWnd* pRoot = new CWnd;
    RECT r = Rect(0, 0, 100, 100);
    pRoot->CreateWnd(nullptr, nullptr, r, 0);
    CWnd* pA = new CWnd;
    CWnd* pB = new CWnd;
    pA->CreateWnd(pRoot, nullptr, r, 0);
    pB->CreateWnd(pRoot, nullptr, r, 0);
    // The first child is deleted directly. The root must forget it, or deleting the root
    // afterwards would delete it a second time.
    delete pA;
    EXPECT_EQ(pRoot->GetChild(), pB) << "the sibling list closes the gap";
    delete pRoot;
}

TEST_F(Widgets, WindowTextIsCutToTheBuffer)
{
    CWnd* pWnd = new CWnd;
    RECT r = Rect(0, 0, 10, 10);
    pWnd->CreateWnd(nullptr, "Trotters", r, 0);
    // Filled with x so that a missing terminator cannot pass unnoticed. Five bytes hold four
    // characters and the NUL.
    char sz[5] = {'x', 'x', 'x', 'x', 'x'};
    pWnd->GetWindowTextA(sz, sizeof(sz));
    EXPECT_STREQ(sz, "Trot") << "cut to fit with its NUL";
    pWnd->SetWindowTextA(nullptr);
    EXPECT_EQ(TextOf(pWnd), "") << "no text reads as empty";
    delete pWnd;
}

TEST_F(Widgets, FocusByClick)
{
    CEdit* pA = NewField(0);
    CEdit* pB = new CEdit;
    RECT r = Rect(100, 200, 300, 230);
    pB->CreateWnd(nullptr, nullptr, r, 0);
    pB->SetBorderWidth(3);

    m_pInput->SetMouse(150, 210);
    m_pInput->SetEvents({MouseDown(1)});
    pB->OnTick(m_pInput);
    EXPECT_EQ(CWnd::GetFocus(), pA) << "the right button does not move the focus";

    // The left press comes second and stays without effect, although the mouse is inside field B.
    m_pInput->SetEvents({MouseDown(1), MouseDown(0)});
    pB->OnTick(m_pInput);
    EXPECT_EQ(CWnd::GetFocus(), pA) << "only the tick's first press is looked at";

    // The point is B's right and bottom edge, which still counts as inside, while 301 below is one
    // pixel too far. The key event in front shows that the first mouse press is looked for, not
    // just the first event.
    m_pInput->SetMouse(300, 230);
    m_pInput->SetEvents({KeyDown(30), MouseDown(0)});
    pB->OnTick(m_pInput);
    EXPECT_EQ(CWnd::GetFocus(), pB) << "a click on the border corner is inside";

    m_pInput->SetMouse(301, 230);
    m_pInput->SetEvents({MouseDown(0)});
    pA->OnTick(m_pInput);
    EXPECT_EQ(CWnd::GetFocus(), pB) << "a click outside field A leaves the focus";
    delete pA;
    delete pB;
}

TEST_F(Widgets, LengthLimitAndBackspace)
{
    CEdit* pEdit = NewField(0);
    pEdit->SetMaxLength(15);
    TypeString(pEdit, "abcdefghijklmnop");
    EXPECT_EQ(TextOf(pEdit), "abcdefghijklmno") << "15 accepted, the 16th refused";
    Type(pEdit, {Char(8)});
    EXPECT_EQ(TextOf(pEdit), "abcdefghijklmn") << "backspace works at the limit";
    // The y does not get lost: it waits for a later tick.
    Type(pEdit, {Char('x'), Char('y')});
    EXPECT_EQ(TextOf(pEdit), "abcdefghijklmnx") << "one character per tick";
    // The waiting y comes before the backspace and is refused by the new limit as well. The
    // backspace still works at a limit of 0 and removes the x.
    pEdit->SetMaxLength(0);
    Type(pEdit, {Char(8)});
    Type(pEdit, {Char('z')});
    EXPECT_EQ(TextOf(pEdit), "abcdefghijklmn") << "a limit of 0 takes nothing";
    delete pEdit;
}

TEST_F(Widgets, FastTypingLosesNoCharacter)
{
    // Keys pressed within one tick (a quick typist, or two keys rolled)
    // are taken one a tick, in the order typed.
    CEdit* pEdit = NewField(0);
    // M is taken and "ax" waits. The next call adds a backspace and y behind them and takes a. The
    // three empty ticks then give "Max", "Ma" and "May".
    Type(pEdit, {Char('M'), Char('a'), Char('x')});
    EXPECT_EQ(TextOf(pEdit), "M") << "one character per tick";
    Type(pEdit, {Char(8), Char('y')});
    EXPECT_EQ(TextOf(pEdit), "Ma");
    Type(pEdit, {});
    Type(pEdit, {});
    Type(pEdit, {});
    EXPECT_EQ(TextOf(pEdit), "May") << "x, then backspace, then y";

    // The b is taken and the e waits while the focus goes away. The last empty tick would type the
    // e if it were still waiting.
    Type(pEdit, {Char('b'), Char('e')});
    CWnd::SetFocus(nullptr);
    Type(pEdit, {});
    CWnd::SetFocus(pEdit);
    Type(pEdit, {});
    EXPECT_EQ(TextOf(pEdit), "Mayb") << "what waited is dropped with the focus";
    delete pEdit;
}

TEST_F(Widgets, OnlyTheFocusedFieldTypes)
{
    CEdit* pEdit = NewField(0);
    CWnd::SetFocus(nullptr);
    Type(pEdit, {Char('a')});
    EXPECT_EQ(TextOf(pEdit), "");
    CWnd::SetFocus(pEdit);
    Type(pEdit, {Char(13)});
    Type(pEdit, {Char(9)});
    Type(pEdit, {Char(27)});
    EXPECT_EQ(TextOf(pEdit), "") << "Enter, Tab and Escape are not text";
    Type(pEdit, {KeyDown(30), Char('a')});
    EXPECT_EQ(TextOf(pEdit), "a") << "the first character event counts, not the first event";
    delete pEdit;
}

// pszInitial goes in at creation and may be null; pszTyped is typed one character a tick. An empty
// pszTyped runs no tick, so such a case tests the treatment of the initial text alone.
struct StyleCase
{
    const char* pszName;
    unsigned long nStyle;
    const char* pszInitial;
    const char* pszTyped;
    const char* pszExpected;
};

void PrintTo(const StyleCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The bytes above 127 are Windows-1252 letters. Most capitals there lie 0x20 below the small
// letter, as 0xe4 and 0xc4 do, but 0xff pairs with 0x9f, and 0xdf has no single capital and stays.
// In "-1-2.5" the second minus is dropped because text already stands before it. When adding
// cases, note that a hex escape swallows every hex digit that follows it.
const StyleCase g_aStyles[] = {
    {"numeric: minus first", CEdit::STYLE_NUMERIC, nullptr, "-1-2.5", "-12.5"},
    {"numeric: no dot first", CEdit::STYLE_NUMERIC, nullptr, ".5", "5"},
    {"numeric: letters refused", CEdit::STYLE_NUMERIC, nullptr, "4a2", "42"},
    {"numeric: initial text cut", CEdit::STYLE_NUMERIC, "12ab", "", "12"},
    {"upper case typed", CEdit::STYLE_UPPERCASE, nullptr, "pig\xe4\xff", "PIG\xc4\x9f"},
    {"upper case initial", CEdit::STYLE_UPPERCASE, "Hog \xf6", "", "HOG \xd6"},
    {"lower case", CEdit::STYLE_LOWERCASE, "PIG", "\xc4X", "pig\xe4x"},
    {"upper wins over lower", CEdit::STYLE_UPPERCASE | CEdit::STYLE_LOWERCASE, nullptr, "aB", "AB"},
    {"sharp s has no capital", CEdit::STYLE_UPPERCASE, nullptr, "\xdf", "\xdf"},
};

class EditStyle : public testing::TestWithParam<StyleCase>
{
};

TEST_P(EditStyle, ConvertsAndFilters)
{
    const StyleCase& c = GetParam();
    // This fixture is separate from Widgets and has no set-up of its own, so the test creates the
    // input and clears the focus itself.
    CScriptedInput* pInput = new CScriptedInput;
    CEdit* pEdit = new CEdit;
    RECT r = Rect(0, 0, 100, 20);
    pEdit->CreateWnd(nullptr, c.pszInitial, r, c.nStyle);
    CWnd::SetFocus(pEdit);
    for (const char* p = c.pszTyped; *p; ++p)
    {
        pInput->SetEvents({Char(static_cast<unsigned char>(*p))});
        pEdit->OnTick(pInput);
    }
    EXPECT_EQ(TextOf(pEdit), c.pszExpected);
    CWnd::SetFocus(nullptr);
    delete pEdit;
    pInput->Release();
}

// Named by index, since the descriptive names contain characters googletest does not accept in a
// test name.
INSTANTIATE_TEST_SUITE_P(Table, EditStyle, testing::ValuesIn(g_aStyles),
                         [](const testing::TestParamInfo<StyleCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST_F(Widgets, CharacterSet)
{
    CEdit* pEdit = NewField(0);
    pEdit->SetCharSet("ab");
    TypeString(pEdit, "abc");
    EXPECT_EQ(TextOf(pEdit), "ab") << "a letter outside the set is dropped";
    // Two bytes leave room for one character of the set and the NUL.
    char sz[2];
    pEdit->GetCharSet(sz, sizeof(sz));
    EXPECT_STREQ(sz, "a") << "as much of the set as fits";
    // The c refused before is typed again, so the only difference is the missing set.
    pEdit->SetCharSet(nullptr);
    TypeString(pEdit, "c");
    EXPECT_EQ(TextOf(pEdit), "abc") << "no set allows all";
    delete pEdit;
}

TEST_F(Widgets, FrameIsBorderThenBackground)
{
    CWnd* pWnd = new CWnd;
    RECT r = Rect(10, 10, 110, 60);
    pWnd->CreateWnd(nullptr, nullptr, r, 0);
    pWnd->SetBKColor(0x11);
    pWnd->SetBorderColor(0x22);
    pWnd->OnDraw(m_pDevice);
    ASSERT_EQ(m_pDevice->m_aFills.size(), 1u) << "no border without a width";
    EXPECT_EQ(m_pDevice->m_aFills[0].nColor, 0x11u);

    m_pDevice->Reset();
    // The window is 100 by 50. A border of 2 on each side leaves 96 by 46, starting at 10 + 2 =
    // 12. The border is filled as a full rectangle, so the background has to be drawn second or it
    // would be covered.
    pWnd->SetBorderWidth(2);
    pWnd->OnDraw(m_pDevice);
    ASSERT_EQ(m_pDevice->m_aFills.size(), 2u);
    EXPECT_EQ(m_pDevice->m_aFills[0].nColor, 0x22u);
    EXPECT_EQ(m_pDevice->m_aFills[0].w, 100u);
    EXPECT_EQ(m_pDevice->m_aFills[1].x, 12);
    EXPECT_EQ(m_pDevice->m_aFills[1].w, 96u) << "the background fills the inside";
    EXPECT_EQ(m_pDevice->m_aFills[1].h, 46u);

    m_pDevice->Reset();
    // Two borders of 30 need 60 pixels, more than the height of 50. The inner height would be
    // negative, and as an unsigned size it would turn into a huge fill.
    pWnd->SetBorderWidth(30);
    pWnd->OnDraw(m_pDevice);
    EXPECT_EQ(m_pDevice->m_aFills.size(), 1u)
        << "a border wider than half the window leaves no background to fill";
    delete pWnd;
}

TEST_F(Widgets, PasswordDrawsStars)
{
    TestFont font;
    CEdit* pEdit = NewField(CEdit::STYLE_PASSWORD | CEdit::STYLE_LEFT, "pigs");
    pEdit->SetFont(font.m_pFont);
    // Without the focus no cursor is drawn, so the recorded text holds the stars alone.
    CWnd::SetFocus(nullptr);
    pEdit->OnDraw(m_pDevice);
    EXPECT_EQ(m_pDevice->Text(), "****");
    delete pEdit;
}

TEST_F(Widgets, ScrollsToKeepTheEndInView)
{
    TestFont font(7, 10);
    CEdit* pEdit = new CEdit;
    RECT r = Rect(0, 0, 30, 20); // 30 pixels: four glyphs of 7 fit
    pEdit->CreateWnd(nullptr, "abcdefgh", r, 0);
    pEdit->SetFont(font.m_pFont);
    CWnd::SetFocus(pEdit);
    Plat_EnableFakeClock(1, 1);
    // The fake clock counts nanoseconds. It is switched off right after drawing so that other code
    // gets the real time back.
    Plat_SetFakeClock(600ull * 1000000ull); // 600 ms: the cursor's half of the second
    pEdit->OnDraw(m_pDevice);
    Plat_EnableFakeClock(0, 1);
    // "e" is the first to overflow: the offset falls back by its width and two
    // characters are hidden, then one more for each of f, g and h.
    ASSERT_EQ(m_pDevice->Text(), "fgh|");
    // Three glyphs of 7 pixels come before the cursor, which is recorded as a glyph too. The text
    // check above must be an ASSERT, since it guarantees that index 3 exists.
    EXPECT_EQ(m_pDevice->m_aGlyphs[3].x, 21) << "the cursor stands at 28 - 7";

    m_pDevice->Reset();
    Plat_EnableFakeClock(1, 1);
    // 1200 ms lies 200 ms into its second, so only the cursor's phase differs from the drawing
    // before.
    Plat_SetFakeClock(1200ull * 1000000ull);
    pEdit->OnDraw(m_pDevice);
    Plat_EnableFakeClock(0, 1);
    EXPECT_EQ(m_pDevice->Text(), "fgh") << "no cursor in the first half of the second";

    m_pDevice->Reset();
    CWnd::SetFocus(nullptr);
    pEdit->SetWindowTextA("a");
    Plat_EnableFakeClock(1, 1);
    // The same moment that showed the cursor above, so its absence now comes from the focus and
    // not from the blinking.
    Plat_SetFakeClock(600ull * 1000000ull);
    pEdit->OnDraw(m_pDevice);
    Plat_EnableFakeClock(0, 1);
    EXPECT_EQ(m_pDevice->Text(), "a") << "no cursor without the focus";
    delete pEdit;
}

TEST_F(Widgets, FieldWithoutFontDrawsOnlyItsFrame)
{
    CEdit* pEdit = NewField(0, "text");
    pEdit->OnDraw(m_pDevice);
    EXPECT_TRUE(m_pDevice->m_aGlyphs.empty());
    EXPECT_EQ(m_pDevice->m_aFills.size(), 1u);
    // One font serves both fields. It is a local, so it gives up its reference at the end of the
    // test, after both fields are deleted.
    TestFont font;
    pEdit->SetFont(font.m_pFont);
    delete pEdit;
    // The field has text and a font this time, so the style alone accounts for the missing glyphs.
    CEdit* pMulti = NewField(CEdit::STYLE_MULTILINE, "text");
    pMulti->SetFont(font.m_pFont);
    m_pDevice->Reset();
    pMulti->OnDraw(m_pDevice);
    EXPECT_TRUE(m_pDevice->m_aGlyphs.empty()) << "a multi-line field draws no text";
    delete pMulti;
}
