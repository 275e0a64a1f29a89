/*
 * Turns script text into a CMenu through CScript and InitFromScript, then checks the item tree,
 * the selection and the moves between submenus. A load gives 1 or 0, and LoadedMenu keeps that
 * result beside the menu so that failed loads can be tested like good ones. After a load,
 * navigation works on two pieces of state: the current submenu and the m_nSelected index each
 * submenu keeps for itself.
 */
#include "engine/ui/Menu.h"

#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{
// Owns one reference to the menu and gives it back in the destructor. Keep it a plain local: a
// copy would release the same menu twice.
struct LoadedMenu
{
    explicit LoadedMenu(const std::string& text) : m_pMenu(new CMenu)
    {
        CScript script;
        // The length is passed without the terminating NUL, so the empty file case hands over 0
        // characters.
        script.InitFromText(text.data(), static_cast<unsigned int>(text.size()));
        m_nResult = m_pMenu->InitFromScript(script);
    }
    ~LoadedMenu() { m_pMenu->Release(); }
    CMenu* operator->() const { return m_pMenu; }

    CMenu* m_pMenu;
    int m_nResult;
};

// An item is a name followed by a value, so "item 5 101" is named "5" and has the value 101. The
// only entry of submenu 6 has -1, the value that leads back out.
const char* const g_pszGameMenu = "// main menu\r\n"
                                  "menu main {\r\n"
                                  "  item 5 101\r\n"
                                  "  menu 6 {\r\n"
                                  "    item 1 -1\r\n"
                                  "  }\r\n"
                                  "}\r\n";

struct MalformedCase
{
    const char* pszName;
    const char* pszFile;
};

// Each text breaks off or goes wrong at a different point of the grammar. "menu main { item" ends
// where a name is due, while "menu main { item a }" has a name but no value before the brace.
const MalformedCase g_aMalformed[] = {
    {"empty file", ""},
    {"no menu keyword", "item a 1 { }"},
    {"root without name", "menu"},
    {"root without block", "menu main"},
    {"submenu without block", "menu main { menu sub }"},
    {"submenu without name", "menu main { menu"},
    {"item without value", "menu main { item a }"},
    {"item without name", "menu main { item"},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class MenuMalformed : public testing::TestWithParam<MalformedCase>
{
};
} // namespace

TEST_P(MenuMalformed, FailsToLoad)
{
    LoadedMenu menu(GetParam().pszFile);
    EXPECT_EQ(menu.m_nResult, 0) << GetParam().pszName << ": the load fails";
}

// The generated names use the index because googletest allows only letters, digits and underscores
// there, and the case names contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, MenuMalformed, testing::ValuesIn(g_aMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(Menu, BackItemReturnsToTheRoot)
{
    LoadedMenu menu(g_pszGameMenu);
    ASSERT_EQ(menu.m_nResult, 1);
    CMenu::Item* pRoot = menu->GetCurrentSubMenu();
    ASSERT_EQ(pRoot, menu->GetRoot()) << "the root is current after loading";
    ASSERT_EQ(pRoot->GetItemCount(), 2);
    EXPECT_STREQ(pRoot->m_pszName, "main");
    EXPECT_EQ(pRoot->m_nSelected, 0);
    EXPECT_EQ(pRoot->GetItem(0)->m_nValue, 101);
    EXPECT_EQ(pRoot->GetItem(0)->m_nSelected, -1) << "an item has no block, so no selection";

    const CMenu::Item* pEntered = menu->EnterSelectedItem();
    ASSERT_NE(pEntered, nullptr) << "an item with a value of 0 or more is handed out";
    EXPECT_STREQ(pEntered->m_pszName, "5");
    EXPECT_EQ(menu->GetCurrentSubMenu(), pRoot) << "entering an item keeps the submenu";

    // Moves the root's selection from 0 to 1, which is submenu 6. Its own selection starts at its
    // first entry, so the second EnterSelectedItem below picks the -1 item without any further
    // selecting.
    menu->SelectNextItem();
    EXPECT_EQ(menu->EnterSelectedItem(), nullptr) << "entering a submenu hands out nothing";
    ASSERT_STREQ(menu->GetCurrentSubMenu()->m_pszName, "6");
    EXPECT_EQ(menu->EnterSelectedItem(), nullptr) << "a back item hands out nothing";
    EXPECT_EQ(menu->GetCurrentSubMenu(), pRoot) << "value -1 goes back one level";
}

TEST(Menu, GoingBackFurtherThanTheRootStopsThere)
{
    // From b there are two levels up to the root, and -5 asks for five, so the walk has to end at
    // the root and not run past it.
    LoadedMenu menu("menu r { menu a { menu b { item up -5 } } }");
    ASSERT_EQ(menu.m_nResult, 1);
    ASSERT_EQ(menu->SetCurrentSubMenu("b"), 1);
    EXPECT_EQ(menu->EnterSelectedItem(), nullptr);
    EXPECT_EQ(menu->GetCurrentSubMenu(), menu->GetRoot());

    // The smallest 32-bit integer has no positive counterpart, so a level count made by plain
    // negation would overflow.
    LoadedMenu extreme("menu r { menu a { item up -2147483648 } }");
    ASSERT_EQ(extreme->SetCurrentSubMenu("a"), 1);
    EXPECT_EQ(extreme->EnterSelectedItem(), nullptr);
    EXPECT_EQ(extreme->GetCurrentSubMenu(), extreme->GetRoot()) << "the smallest value is safe";
}

TEST(Menu, SetCurrentSubMenuFindsSubmenusOnly)
{
    // The name x occurs three times: as an item of the root, as a submenu inside s and as a later
    // submenu of the root. The search passes over the item, goes down into s, the root's entry 1,
    // and stops at its first child.
    LoadedMenu menu("menu r { item x 1 menu s { menu x { item i 1 } } menu x { item j 2 } "
                    "menu empty { } }");
    ASSERT_EQ(menu.m_nResult, 1);
    CMenu::Item* pRoot = menu->GetRoot();
    ASSERT_EQ(menu->SetCurrentSubMenu("x"), 1);
    EXPECT_EQ(menu->GetCurrentSubMenu(), pRoot->GetItem(1)->GetItem(0))
        << "the first submenu in depth-first order wins over the item and the later one";
    EXPECT_EQ(menu->SetCurrentSubMenu("empty"), 0) << "an empty block counts as an item";
    EXPECT_EQ(menu->SetCurrentSubMenu("r"), 0) << "the root is not a candidate";
    EXPECT_EQ(menu->SetCurrentSubMenu("X"), 0) << "names compare case-sensitively";
    EXPECT_EQ(menu->GetCurrentSubMenu(), pRoot->GetItem(1)->GetItem(0))
        << "a failed search leaves the current submenu";
}

TEST(Menu, SelectionWrapsAround)
{
    LoadedMenu menu("menu r { item a 1 item b 2 item c 3 }");
    ASSERT_EQ(menu.m_nResult, 1);
    CMenu::Item* pRoot = menu->GetRoot();
    menu->SelectPrevItem();
    EXPECT_EQ(pRoot->m_nSelected, 2) << "previous from the first wraps to the last";
    menu->SelectNextItem();
    EXPECT_EQ(pRoot->m_nSelected, 0) << "next from the last wraps to the first";
    // Sets the no-selection state by hand, since loading a filled block selects entry 0. Going
    // back from it must not wrap to 2, but going forward leads to 0.
    pRoot->m_nSelected = -1;
    menu->SelectPrevItem();
    EXPECT_EQ(pRoot->m_nSelected, -1) << "no selection stays none going back";
    EXPECT_EQ(menu->EnterSelectedItem(), nullptr) << "nothing selected, nothing entered";
    menu->SelectNextItem();
    EXPECT_EQ(pRoot->m_nSelected, 0) << "next from none selects the first";
}

TEST(Menu, KeywordsInAnyCaseAndValuesAsAtoi)
{
    // The line break inside the text matters: it ends the comment that hides "item c 3". What
    // remains is a with 12, b with 0 and the submenu s, followed by the item named after, which is
    // not reached through an index here but would be the fourth.
    LoadedMenu menu("junk words MeNu r { ITEM a 12abc Item b abc extra // item c 3\r\n"
                    " mEnU s { item d +7 } } item after 1");
    ASSERT_EQ(menu.m_nResult, 1);
    CMenu::Item* pRoot = menu->GetRoot();
    ASSERT_EQ(pRoot->GetItemCount(), 3) << "extra words and comments are skipped";
    EXPECT_EQ(pRoot->GetItem(0)->m_nValue, 12) << "leading digits are the value";
    EXPECT_EQ(pRoot->GetItem(1)->m_nValue, 0) << "no leading digits read as 0";
    EXPECT_EQ(pRoot->GetItem(2)->GetItem(0)->m_nValue, 7);
}

TEST(Menu, NestingBeyondTheLimitFails)
{
    // Wraps one item in nDepth menus. For 2 it gives "menu m { menu m { item i 1 } } ", so the
    // root itself counts as the first level.
    auto nested = [](int nDepth)
    {
        std::string s;
        for (int i = 0; i < nDepth; ++i)
            s += "menu m { ";
        s += "item i 1 ";
        for (int i = 0; i < nDepth; ++i)
            s += "} ";
        return s;
    };
    LoadedMenu deepest(nested(CMenu::MAX_DEPTH));
    EXPECT_EQ(deepest.m_nResult, 1) << "the deepest allowed nesting loads";
    LoadedMenu tooDeep(nested(CMenu::MAX_DEPTH + 1));
    EXPECT_EQ(tooDeep.m_nResult, 0) << "one level more fails instead of exhausting the stack";
}

TEST(Menu, ReloadReplacesTheTree)
{
    LoadedMenu menu("menu r { item a 1 }");
    // Loads a second script into the same CMenu object. The root is fetched again afterwards,
    // because the tree it belonged to has been replaced.
    CScript script;
    const char* pszSecond = "menu q { item b 2 item c 3 }";
    script.InitFromText(pszSecond, static_cast<unsigned int>(strlen(pszSecond)));
    ASSERT_EQ(menu->InitFromScript(script), 1);
    EXPECT_STREQ(menu->GetRoot()->m_pszName, "q");
    EXPECT_EQ(menu->GetRoot()->GetItemCount(), 2);
}
