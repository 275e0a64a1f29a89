#include "engine/command/KeyNames.h"

#include "engine/core/AsciiCase.h"

#include <cstddef>

namespace
{
struct KEYNAME
{
    unsigned char nCode;
    const char* pszName;
};

// Scan codes in DirectInput's numbering, in code order. The names are what
// configuration files and "bind" lines use, so none of them may ever change:
// even the misspelt "unlabled" and the odd "lctrl" / "rcontrol" pair stay.
// Code 40 is the acute accent of Windows-1252; 26 and 27 are the bracket keys
// of a US layout.
// clang-format off
const KEYNAME kKeyNames[] = {
    {1, "escape"}, {2, "1"}, {3, "2"}, {4, "3"},
    {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"},
    {9, "8"}, {10, "9"}, {11, "0"}, {12, "-"},
    {13, "="}, {14, "back"}, {15, "tab"}, {16, "q"},
    {17, "w"}, {18, "e"}, {19, "r"}, {20, "t"},
    {21, "y"}, {22, "u"}, {23, "i"}, {24, "o"},
    {25, "p"}, {26, "("}, {27, ")"}, {28, "return"},
    {29, "lctrl"}, {30, "a"}, {31, "s"}, {32, "d"},
    {33, "f"}, {34, "g"}, {35, "h"}, {36, "j"},
    {37, "k"}, {38, "l"}, {39, ";"}, {40, "\xB4"},
    {41, "~"}, {42, "lshift"}, {43, "\\"}, {44, "z"},
    {45, "x"}, {46, "c"}, {47, "v"}, {48, "b"},
    {49, "n"}, {50, "m"}, {51, ","}, {52, "."},
    {53, "/"}, {54, "rshift"}, {55, "*"}, {56, "lmenu"},
    {57, "space"}, {58, "capslock"}, {59, "f1"}, {60, "f2"},
    {61, "f3"}, {62, "f4"}, {63, "f5"}, {64, "f6"},
    {65, "f7"}, {66, "f8"}, {67, "f9"}, {68, "f10"},
    {69, "numlock"}, {70, "scroll"}, {71, "num7"}, {72, "num8"},
    {73, "num9"}, {74, "numsubtract"}, {75, "num4"}, {76, "num5"},
    {77, "num6"}, {78, "numadd"}, {79, "num1"}, {80, "num2"},
    {81, "num3"}, {82, "num0"}, {83, "numdecimal"}, {86, "oem102"},
    {87, "f11"}, {88, "f12"}, {100, "f13"}, {101, "f14"},
    {102, "f15"}, {112, "kana"}, {115, "abnt_c1"}, {121, "convert"},
    {123, "noconvert"}, {125, "yen"}, {126, "abnt_c2"}, {141, "numequals"},
    {144, "prevtrack"}, {145, "@"}, {146, ":"}, {147, "_"},
    {148, "kanji"}, {149, "stop"}, {150, "ax"}, {151, "unlabled"},
    {153, "nexttrack"}, {156, "numenter"}, {157, "rcontrol"}, {160, "mute"},
    {161, "calculator"}, {162, "playpause"}, {164, "mediastop"}, {174, "volumedown"},
    {176, "volumeup"}, {178, "webhome"}, {179, "numcomma"}, {181, "numdivide"},
    {183, "sysrq"}, {184, "rmenu"}, {197, "pause"}, {199, "home"},
    {200, "up"}, {201, "prior"}, {203, "left"}, {205, "right"},
    {207, "end"}, {208, "down"}, {209, "next"}, {210, "insert"},
    {211, "delete"}, {219, "lwin"}, {220, "rwin"}, {221, "apps"},
    {222, "power"}, {223, "sleep"}, {227, "wake"}, {229, "websearch"},
    {230, "webfavorites"}, {231, "webrefresh"}, {232, "webstop"}, {233, "webforward"},
    {234, "webback"}, {235, "mycomputer"}, {236, "mail"}, {237, "mediaselect"},
};
// clang-format on

const size_t kKeyNameCount = sizeof(kKeyNames) / sizeof(kKeyNames[0]);

static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 144, "the key table has 144 names");

// The gamepads' buttons (engine/platform/InputPad.h), above every keyboard
// code, named in the same style. The left stick presses the d-pad's keys.
// clang-format off
const KEYNAME kPadKeyNames[] = {
    {238, "pada"}, {239, "padb"}, {240, "padx"}, {241, "pady"},
    {242, "padback"}, {243, "padguide"}, {244, "padstart"}, {245, "padlstick"},
    {246, "padrstick"}, {247, "padlshoulder"}, {248, "padrshoulder"}, {249, "padup"},
    {250, "paddown"}, {251, "padleft"}, {252, "padright"}, {253, "padltrigger"},
    {254, "padrtrigger"}, {255, "padmisc"},
};
// clang-format on

const size_t kPadKeyNameCount = sizeof(kPadKeyNames) / sizeof(kPadKeyNames[0]);

const KEYNAME* Find(const char* pszName, unsigned int nCode)
{
    const KEYNAME* const apTables[2] = {kKeyNames, kPadKeyNames};
    const size_t anCounts[2] = {kKeyNameCount, kPadKeyNameCount};
    for (int t = 0; t < 2; ++t)
    {
        for (size_t i = 0; i < anCounts[t]; ++i)
        {
            const KEYNAME& key = apTables[t][i];
            if (pszName ? AsciiEqualNoCase(pszName, key.pszName) : key.nCode == nCode)
                return &key;
        }
    }
    return nullptr;
}
} // namespace

unsigned char CKeyNames::StaticGetKeyCode(const char* pszName)
{
    const KEYNAME* pKey = pszName ? Find(pszName, 0) : nullptr;
    return pKey ? pKey->nCode : 0;
}

const char* CKeyNames::StaticGetKeyName(unsigned int nCode)
{
    const KEYNAME* pKey = Find(nullptr, nCode);
    return pKey ? pKey->pszName : nullptr;
}
