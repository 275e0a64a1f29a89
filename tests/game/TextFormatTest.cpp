#include "game/shell/TextFormat.h"

#include <gtest/gtest.h>

namespace
{
TEST(TextFormatTest, OnlyTheTextsOwnConversionsTakeArguments)
{
    struct Case
    {
        const char* pszFormat;
        const char* pszExpected;
    };
    // With the arguments 3 and "Ann", in that order.
    const Case aCases[] = {
        {"Great! You are number %d!", "Great! You are number 3!"},
        {"%d: %s", "3: Ann"},
        {"%s", "%s"},                   // the first argument is a number
        {"%d %d", "3 %d"},              // only one number is given
        {"%n%x%p %.2f", "%n%x%p %.2f"}, // nothing printf would write through
        {"100%% %d", "100% 3"},
        {"100%", "100%"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : aCases)
    {
        char sz[64];
        FormatText(sz, sizeof(sz), c.pszFormat, {3, "Ann"});
        EXPECT_STREQ(c.pszExpected, sz) << (c.pszFormat ? c.pszFormat : "(none)");
    }
    char szBig[16];
    FormatText(szBig, sizeof(szBig), "%d", {4000000000u});
    EXPECT_STREQ("4000000000", szBig) << "an unsigned score stays positive";
    char szSmall[6];
    FormatText(szSmall, sizeof(szSmall), "Try %d", {1234});
    EXPECT_STREQ("Try 1", szSmall) << "cut to the buffer with its NUL";
    FormatText(szSmall, sizeof(szSmall), "%s", {static_cast<const char*>(nullptr)});
    EXPECT_STREQ("", szSmall) << "a missing name is empty";
}
} // namespace
