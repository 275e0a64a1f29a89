// The script reader on any text: every word and every nested block is walked
// with buffers from one byte to far more than a word needs. A walk must always
// move forward, every word must fit its buffer and hold no separator, and every
// block must lie inside the text.
#include "engine/command/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
const int kMaxDepth = 32;
const unsigned int kSizes[] = {1, 2, 5, 64, 4096};

struct RANGE
{
    const char* pBegin;
    const char* pEnd;
};

void Check(bool bHolds)
{
    if (!bHolds)
        abort();
}

void WalkTokens(const CScript& script, CScript::Block block, const RANGE& text)
{
    static char s_szBuffer[4096];
    for (unsigned int nSize : kSizes)
    {
        CScript::Block walk = block;
        while (walk.m_pBegin < walk.m_pEnd)
        {
            const char* pBefore = walk.m_pBegin;
            const char* pszWord = script.GetNextToken(s_szBuffer, nSize, walk);
            Check(walk.m_pBegin > pBefore);
            Check(walk.m_pBegin <= text.pEnd);
            if (pszWord)
            {
                Check(pszWord == s_szBuffer);
                size_t nLength = strlen(pszWord);
                Check(nLength > 0 && nLength < nSize);
                Check(strpbrk(pszWord, " \t\r\n()") == nullptr);
            }
        }
        char szTiny[1];
        Check(script.GetNextToken(szTiny, sizeof(szTiny), walk) == nullptr);
    }
}

void Walk(const CScript& script, const CScript::Block& block, const RANGE& text, int nDepth)
{
    WalkTokens(script, block, text);
    if (nDepth >= kMaxDepth)
        return;
    CScript::Block cursor = block;
    CScript::Block content;
    while (script.GetNextBlock(content, cursor))
    {
        Check(content.m_pBegin >= text.pBegin && content.m_pBegin <= content.m_pEnd);
        Check(content.m_pEnd < text.pEnd && *content.m_pEnd == '}');
        Check(cursor.m_pBegin == content.m_pEnd + 1);
        // A loader reads the blocks its format expects; past the parent's end
        // the search runs on into the rest of the text, which its own parent
        // walks.
        if (content.m_pBegin >= block.m_pEnd)
            break;
        Walk(script, content, text, nDepth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CScript::Block block;
    script.GetInitialBlock(block);
    RANGE text = {block.m_pBegin, block.m_pEnd};
    Walk(script, block, text, 0);
    return 0;
}
