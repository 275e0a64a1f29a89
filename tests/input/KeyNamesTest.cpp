/*
 * The tables that turn key codes into names and names into codes are static, so no device is
 * needed. One test goes through the codes and checks the round trip, the others hold single names
 * and lookups to fixed values. A null name means that the code has none, and code 0 means that the
 * name is unknown. Lookup ignores letter case but otherwise needs the exact, whole name.
 */
#include "engine/input/InputDevice.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeyNames, EveryNameMapsToItsCodeAndBackInAnyCase)
{
    int nNamed = 0;
    for (unsigned int nCode = 0; nCode < 256; ++nCode)
    {
        const char* pszName = CInputDevice::StaticGetKeyName(nCode);
        if (pszName == nullptr)
            continue;
        ++nNamed;
        // This also proves the names unique: if two codes shared one, the lookup could return only
        // one of them and the other would fail here.
        EXPECT_EQ(CInputDevice::StaticGetKeyCode(pszName), nCode) << "name \"" << pszName << "\"";
        std::string sUpper = pszName;
        // Only the letters a to z change. A byte such as 0xB4, the name of code 40, stays as it is
        // whatever the locale.
        for (char& c : sUpper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(CInputDevice::StaticGetKeyCode(sUpper.c_str()), nCode)
            << "upper-case name \"" << sUpper << "\"";
    }
    EXPECT_EQ(nNamed, 144 + 18) << "the key table names 144 codes, the gamepads 18 more";
}

TEST(KeyNames, NamesThatConfigurationFilesDependOn)
{
    struct CASE
    {
        unsigned int nCode;
        const char* pszName; // null: the code has no name
    };
    // The spelling "unlabled" is part of the table and has to stay. Code 257 lies past the 256
    // codes and must give null.
    const CASE aCases[] = {
        {0, nullptr},   {1, "escape"},     {26, "("},         {27, ")"},
        {29, "lctrl"},  {40, "\xB4"},      {43, "\\"},        {56, "lmenu"},
        {57, "space"},  {84, nullptr},     {151, "unlabled"}, {157, "rcontrol"},
        {184, "rmenu"}, {201, "prior"},    {209, "next"},     {237, "mediaselect"},
        {238, "pada"},  {244, "padstart"}, {249, "padup"},    {255, "padmisc"},
        {257, nullptr},
    };
    for (const CASE& c : aCases)
    {
        const char* pszName = CInputDevice::StaticGetKeyName(c.nCode);
        if (c.pszName == nullptr)
            EXPECT_EQ(pszName, nullptr) << "code " << c.nCode << " has no name";
        else
        {
            ASSERT_NE(pszName, nullptr) << "code " << c.nCode << " is named";
            EXPECT_STREQ(pszName, c.pszName) << "name of code " << c.nCode;
        }
    }
}

TEST(KeyNames, LookUpByName)
{
    struct CASE
    {
        const char* pszName;
        unsigned int nCode;
    };
    // Parts of a name ("escap"), a trailing space and near spellings such as "unlabeled" give 0,
    // while "F12" and "NumEnter" are found in mixed case.
    const CASE aCases[] = {
        {"escape", 1}, {"ESCAPE", 1},     {"Escape", 1},     {"esc", 0},       {"escape ", 0},
        {"escap", 0},  {"unlabled", 151}, {"UNLABLED", 151}, {"unlabeled", 0}, {"\xB4", 40},
        {"\\", 43},    {"rcontrol", 157}, {"rctrl", 0},      {"lcontrol", 0},  {"", 0},
        {"F12", 88},   {"NumEnter", 156}, {"PadA", 238},     {"pad_a", 0},     {"padrtrigger", 254},
    };
    for (const CASE& c : aCases)
        EXPECT_EQ(CInputDevice::StaticGetKeyCode(c.pszName), c.nCode)
            << "code of \"" << c.pszName << "\"";
    EXPECT_EQ(CInputDevice::StaticGetKeyCode(nullptr), 0) << "no name is no key";
}
