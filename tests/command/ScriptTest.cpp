/*
 * Checks the script reader on small in-memory texts. InitFromText loads a text and GetInitialBlock
 * gives a cursor at its start. GetNextToken and GetNextBlock then move that cursor forward, one
 * word or one braced block at a time. A block is a pair of pointers into the script's text, so it
 * depends on the script staying loaded. The helpers turn blocks into strings that can be compared.
 */
#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Takes the block by value, so the caller's cursor does not move. The walk ends at the first null,
// and a word of nSize letters or more also gives null, so with the default size a word may have at
// most 63 letters.
std::vector<std::string> Words(const CScript& script, CScript::Block block, unsigned int nSize = 64)
{
    std::vector<std::string> asWords;
    std::vector<char> buffer(nSize);
    while (const char* pszWord = script.GetNextToken(buffer.data(), nSize, block))
        asWords.push_back(pszWord);
    return asWords;
}

std::vector<std::string> WordsOf(const std::string& sText)
{
    CScript script;
    // The size is passed apart from the pointer so that a text with a NUL inside arrives whole.
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(script.InitFromText(sText.data(), static_cast<unsigned int>(sText.size())));
    CScript::Block block;
    script.GetInitialBlock(block);
    return Words(script, block);
}

std::string Text(const CScript::Block& block)
{
    // The end pointer is exclusive; equal pointers give an empty string.
    return std::string(block.m_pBegin, block.m_pEnd);
}
} // namespace

TEST(Script, WordsSeparatorsAndComments)
{
    using W = std::vector<std::string>;
    struct CASE
    {
        std::string sText;
        W asWords;
    };
    // Parentheses part words like blanks and are dropped, while a brace is a word of its own only
    // when it stands alone: "{word}" stays whole. Likewise // opens a comment only where a word
    // would start, so the path keeps its slashes.
    const CASE aCases[] = {
        {"", W{}},
        {"// only a comment\r\n  // and another", W{}},
        {"a(b)c", W{"a", "b", "c"}},
        {"pos(10 20)", W{"pos", "10", "20"}},
        {" one\ttwo\r\nthree\n", W{"one", "two", "three"}},
        {"x // to the end of the line\ny", W{"x", "y"}},
        {"x // no line feed follows", W{"x"}},
        {"path//not/a/comment", W{"path//not/a/comment"}},
        {"key { name 12 }", W{"key", "{", "name", "12", "}"}},
        {"{word}", W{"{word}"}},
        // A NUL inside the text separates like a blank instead of ending the walk.
        {std::string("a\0b", 3), W{"a", "b"}},
        {std::string("\0\0", 2), W{}},
    };
    for (const CASE& c : aCases)
        EXPECT_EQ(WordsOf(c.sText), c.asWords) << "words of \"" << c.sText << "\"";
}

TEST(Script, WordMustBeShorterThanTheBuffer)
{
    CScript script;
    const char* pszText = "abcd efg";
    ASSERT_TRUE(script.InitFromText(pszText, static_cast<unsigned int>(strlen(pszText))));
    CScript::Block block;
    script.GetInitialBlock(block);
    // Larger than the sizes passed below, so the size argument alone sets the limit.
    char szBuffer[8];
    EXPECT_EQ(script.GetNextToken(szBuffer, 4, block), nullptr) << "4 letters need 5 bytes";
    EXPECT_STREQ(script.GetNextToken(szBuffer, 4, block), "efg") << "the long word was consumed";

    script.GetInitialBlock(block);
    EXPECT_STREQ(script.GetNextToken(szBuffer, 5, block), "abcd") << "4 letters fit 5 bytes";
    // This call still consumes "efg", which is why the next one, with enough room, finds the end
    // of the text. A null result therefore does not by itself mean that the text is done.
    EXPECT_EQ(script.GetNextToken(szBuffer, 0, block), nullptr) << "nothing fits 0 bytes";
    EXPECT_EQ(script.GetNextToken(szBuffer, 5, block), nullptr) << "the text is done";
}

TEST(Script, BlockContentRunsBetweenTheBraces)
{
    CScript script;
    const char* pszText = "key { name 12 }";
    ASSERT_TRUE(script.InitFromText(pszText, static_cast<unsigned int>(strlen(pszText))));
    CScript::Block cursor, content;
    script.GetInitialBlock(cursor);
    char szWord[16];
    ASSERT_STREQ(script.GetNextToken(szWord, sizeof(szWord), cursor), "key");
    // The cursor stands after "key" here. The call fills content with the range between the braces
    // and moves the cursor behind the closing one.
    ASSERT_TRUE(script.GetNextBlock(content, cursor));
    EXPECT_EQ(Text(content), " name 12 ") << "from the blank after { to the blank before }";
    EXPECT_EQ(Words(script, content), (std::vector<std::string>{"name", "12"}));
    EXPECT_EQ(*cursor.m_pBegin, '\0') << "the cursor moved past the closing brace";
}

TEST(Script, WordAgainstTheClosingBraceTakesIt)
{
    CScript script;
    const char* pszText = "key { name 12} tail";
    ASSERT_TRUE(script.InitFromText(pszText, static_cast<unsigned int>(strlen(pszText))));
    CScript::Block cursor, content;
    script.GetInitialBlock(cursor);
    // No word is read first: the search skips "key" on its own. The content ends before "}", but a
    // word runs on to the next separator, so "12}" comes out whole. The cursor is then beyond the
    // block's end, and "tail" is not read.
    ASSERT_TRUE(script.GetNextBlock(content, cursor));
    EXPECT_EQ(Words(script, content), (std::vector<std::string>{"name", "12}"}))
        << "the word runs past the block's end and stops there";
}

TEST(Script, NestedBlocksAndWhereTheCursorEnds)
{
    CScript script;
    const std::string sText = "w1 { w2 { w3 } w4 } w5";
    ASSERT_TRUE(script.InitFromText(sText.data(), static_cast<unsigned int>(sText.size())));
    CScript::Block cursor, outer, inner;
    script.GetInitialBlock(cursor);
    // The depth goes 1, 2, 1, 0 over the four braces, so the outer block closes at the second "}"
    // and not at the one after w3.
    ASSERT_TRUE(script.GetNextBlock(outer, cursor));
    EXPECT_EQ(Text(outer), " w2 { w3 } w4 ");
    EXPECT_EQ(std::string(cursor.m_pBegin), " w5") << "the cursor is at the blank before w5";
    EXPECT_EQ(Words(script, cursor), (std::vector<std::string>{"w5"}));

    // A copy keeps outer intact. After the inner block the copy starts behind the inner "}" but
    // still ends where outer ends, so w4 is its last word and w5 stays out.
    CScript::Block walk = outer;
    char szWord[16];
    ASSERT_STREQ(script.GetNextToken(szWord, sizeof(szWord), walk), "w2");
    ASSERT_TRUE(script.GetNextBlock(inner, walk));
    EXPECT_EQ(Text(inner), " w3 ");
    EXPECT_EQ(Words(script, walk), (std::vector<std::string>{"w4"}));
}

TEST(Script, BlockSearchIgnoresTheCursorEnd)
{
    // The search runs over the rest of the text, and a "}" before any "{"
    // takes the depth below 0, so a parent's closing brace does not stop it.
    struct CASE
    {
        const char* pszText;
        int bFound;
        const char* pszContent;
    };
    // In "} { { y } }" the depth runs -1, 0, 1, so the content starts after the second "{". In "}
    // x { y }" it never reaches 1 and nothing is found. Braces inside a comment count too, unlike
    // in the word reader.
    const CASE aCases[] = {
        {"no braces", 0, ""},
        {"{ open only", 0, ""},
        {"} x { y }", 0, ""},
        {"} { { y } }", 1, " y "},
        {"a // { in a comment\n }", 1, " in a comment\n "},
        {"{}", 1, ""},
    };
    for (const CASE& c : aCases)
    {
        CScript script;
        ASSERT_TRUE(script.InitFromText(c.pszText, static_cast<unsigned int>(strlen(c.pszText))));
        CScript::Block cursor, content;
        script.GetInitialBlock(cursor);
        // Makes the cursor empty; a search that respected its end would find no block in any case.
        cursor.m_pEnd = cursor.m_pBegin;
        int bFound = script.GetNextBlock(content, cursor);
        EXPECT_EQ(bFound, c.bFound) << "a block in \"" << c.pszText << "\"";
        // The content is compared only when a block was both expected and found.
        if (bFound && c.bFound)
        {
            EXPECT_EQ(Text(content), c.pszContent) << "content in \"" << c.pszText << "\"";
        }
    }
}

TEST(Script, EmptyOrUnloadedScriptReadsNothing)
{
    CScript script;
    CScript::Block block, content;
    script.GetInitialBlock(block);
    char szWord[8];
    EXPECT_EQ(script.GetNextToken(szWord, sizeof(szWord), block), nullptr);
    EXPECT_EQ(script.GetNextBlock(content, block), 0);

    // The 7 characters hold a complete block, so the refusal below comes from Exit and not from
    // the text.
    ASSERT_TRUE(script.InitFromText("a { b }", 7));
    script.GetInitialBlock(block);
    script.Exit();
    EXPECT_EQ(script.GetNextBlock(content, block), 0) << "a block of freed text is refused";
}
