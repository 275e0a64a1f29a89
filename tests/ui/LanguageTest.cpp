/*
 * Checks how a language file of keys and braced texts is read into a table and looked up again.
 * Each test loads its text through a small helper that parses it with a script and keeps both the
 * load result and the language object. A table of cases covers the rules for blanks, line ends,
 * comments and braces, while separate tests cover malformed files, keys that collide and keys at
 * the length limit. The load result and the lookups are checked separately, because a failed load
 * can still leave usable pairs.
 */
#include "engine/ui/Language.h"

#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{
// Loads a table from text as Init does once the file is read.
struct LoadedLanguage
{
    // The script is local and the text may be a temporary, so both can be gone when Find is
    // called. Lookups then depend only on what the language object itself has kept.
    explicit LoadedLanguage(const std::string& text) : m_pLanguage(new CLanguage)
    {
        CScript script;
        script.InitFromText(text.data(), static_cast<unsigned int>(text.size()));
        m_nResult = m_pLanguage->InitFromScript(script);
    }
    ~LoadedLanguage() { m_pLanguage->Release(); }
    const char* Find(const char* pszKey) const { return m_pLanguage->FindTextA(pszKey); }

    CLanguage* m_pLanguage;
    int m_nResult;
};

struct TextCase
{
    const char* pszName;
    const char* pszFile;
    const char* pszKey;
    // Null and "" are different results here: an empty block is a key that exists with an empty
    // text.
    const char* pszExpected; // null: the key is not in the table
};

// Blanks, tabs and line ends before the text are dropped, but at its end only one CR LF directly
// before the closing brace is. So "{one\r\ntwo\r\n}" gives "one\r\ntwo", while a trailing space or
// a bare LF stays.
const TextCase g_aTextCases[] = {
    {"leading blank skipped, trailing kept", "k { word }", "k", "word "},
    {"CR LF before the brace removed", "k { word \r\n}", "k", "word "},
    {"a bare LF before the brace stays", "k { word \n}", "k", "word \n"},
    {"leading line ends and tabs skipped", "k {\r\n\t\tword}", "k", "word"},
    {"inner line breaks kept", "k {one\r\ntwo\r\n}", "k", "one\r\ntwo"},
    {"balanced braces stay in the text", "k { a {b} c }", "k", "a {b} c "},
    {"comment inside the block is text", "k { a // b\r\n}", "k", "a // b"},
    {"comment between pairs is skipped", "// intro\r\nk {v}\r\n// end", "k", "v"},
    {"empty block gives empty text", "k {}", "k", ""},
    {"key in parentheses", "(k) {v}", "k", "v"},
    {"second pair of a key hides the first", "k {first} k {second}", "k", "second"},
    {"keys differ by case: lower", "Key {upper} key {lower}", "key", "lower"},
    {"keys differ by case: upper", "Key {upper} key {lower}", "Key", "upper"},
    {"unknown key", "k {v}", "K", nullptr},
    {"bytes above 127 kept", "k {\xe4\xf6\xfc}", "k", "\xe4\xf6\xfc"},
    {"empty file", "", "k", nullptr},
    {"only comments", "// one\r\n// two\r\n", "k", nullptr},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class LanguageText : public testing::TestWithParam<TextCase>
{
};
} // namespace

TEST_P(LanguageText, LooksUpTheExpectedText)
{
    const TextCase& c = GetParam();
    LoadedLanguage language(c.pszFile);
    ASSERT_EQ(language.m_nResult, 1) << "a well-formed file loads";
    const char* pszText = language.Find(c.pszKey);
    if (c.pszExpected == nullptr)
        EXPECT_EQ(pszText, nullptr) << "the key is not in the table";
    else
    {
        // This must stop the test, since building a std::string from a null pointer is undefined.
        ASSERT_NE(pszText, nullptr) << "the key is in the table";
        EXPECT_EQ(std::string(pszText), c.pszExpected);
    }
}

// Test names may not contain the spaces and commas of pszName, so the index is used: Case0 to
// Case16. A row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, LanguageText, testing::ValuesIn(g_aTextCases),
                         [](const testing::TestParamInfo<TextCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(Language, KeyWithoutBlockFailsButKeepsWhatWasRead)
{
    LoadedLanguage language("a {one} b");
    EXPECT_EQ(language.m_nResult, 0) << "a key without a block fails the load";
    ASSERT_NE(language.Find("a"), nullptr) << "pairs before the fault stay until Exit";
    EXPECT_STREQ(language.Find("a"), "one");
    // The helper still releases the object later, so Exit must leave it in a state that can be
    // released.
    language.m_pLanguage->Exit();
    EXPECT_EQ(language.Find("a"), nullptr) << "Exit empties the table";
}

TEST(Language, UnbalancedBraceExtendsOrEndsTheBlock)
{
    // The nesting depth goes 1, 2, 1, 2, 1 and never returns to 0, so the first block is still
    // open when the text ends.
    LoadedLanguage extended("a { x { y } b { z }");
    EXPECT_EQ(extended.m_nResult, 0) << "an opening brace left open swallows the rest";
    // The first closing brace already ends the block of "a". Then "y" is read as a key, and the
    // brace after it is not the opening one that a key needs.
    LoadedLanguage ended("a { x } y } b {z}");
    EXPECT_EQ(ended.m_nResult, 0) << "a stray closing brace leaves the next key without a block";
    EXPECT_STREQ(ended.Find("a"), "x ") << "the stray brace ends the first text early";
}

TEST(Language, ManyKeysInOneBucketAreAllFound)
{
    // "Aa" and "BB" share a hash, and so do their concatenations.
    LoadedLanguage language("AaAa {1} AaBB {2} BBAa {3} BBBB {4}");
    ASSERT_EQ(language.m_nResult, 1);
    EXPECT_STREQ(language.Find("AaAa"), "1");
    EXPECT_STREQ(language.Find("AaBB"), "2");
    EXPECT_STREQ(language.Find("BBAa"), "3");
    EXPECT_STREQ(language.Find("BBBB"), "4");
}

TEST(Language, LongestKeyThatFitsIsKept)
{
    std::string sKey(1023, 'k');
    LoadedLanguage language(sKey + " {v}");
    ASSERT_EQ(language.m_nResult, 1);
    EXPECT_STREQ(language.Find(sKey.c_str()), "v") << "a key of 1023 characters fits the buffer";
    // One more character makes 1024, which leaves no room for the terminator. The load still
    // reports 1, so its result alone does not show that a pair was left out.
    LoadedLanguage tooLong(sKey + "k {v}");
    EXPECT_EQ(tooLong.m_nResult, 1) << "a key too long for the buffer reads as the end";
    EXPECT_EQ(tooLong.Find((sKey + "k").c_str()), nullptr);
}
