#include "engine/command/Script.h"

#include "engine/files/FileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// Scripts come from the archives only, plain or encrypted: a loose file on the
// disk or in a zip archive is never read.
const unsigned int kScriptFlags =
    CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_ARCHIVES;

// Parentheses are pure punctuation, so "a(b)c" is three words.
int IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')';
}
} // namespace

CScript::CScript() : m_pText(nullptr), m_nLength(0), m_eFormat(FORMAT_TEXT) {}

CScript::~CScript()
{
    Exit();
}

int CScript::Init(CFileSystem* pFileSys, const char* pszFileName, FORMAT eFormat)
{
    Exit();
    m_eFormat = eFormat;
    if (pFileSys == nullptr || eFormat != FORMAT_TEXT)
        return 0;
    CFileSystem::FILEHANDLE* pFile =
        pFileSys->OpenFile(pszFileName, CFileSystem::ACCESS_READ, kScriptFlags);
    if (pFile == nullptr)
        return 0;
    int64_t nSize = pFileSys->GetFileSize(pFile);
    if (nSize < 0 || nSize > 0x7FFFFFFF)
    {
        pFileSys->CloseFile(pFile);
        return 0;
    }
    m_pText = static_cast<char*>(malloc(static_cast<size_t>(nSize) + 1));
    if (m_pText == nullptr)
    {
        pFileSys->CloseFile(pFile);
        return 0;
    }
    unsigned int nRead =
        nSize > 0 ? pFileSys->ReadFile(pFile, m_pText, static_cast<unsigned int>(nSize)) : 0;
    pFileSys->CloseFile(pFile);
    // A script cut short would parse as a different, smaller one.
    if (nRead != static_cast<uint64_t>(nSize))
    {
        Exit();
        return 0;
    }
    m_nLength = nRead;
    m_pText[m_nLength] = '\0';
    return 1;
}

int CScript::InitFromText(const char* pszText, unsigned int nLength)
{
    Exit();
    m_eFormat = FORMAT_TEXT;
    if (pszText == nullptr && nLength > 0)
        return 0;
    m_pText = static_cast<char*>(malloc(static_cast<size_t>(nLength) + 1));
    if (m_pText == nullptr)
        return 0;
    if (nLength > 0)
        memcpy(m_pText, pszText, nLength);
    m_nLength = nLength;
    m_pText[m_nLength] = '\0';
    return 1;
}

void CScript::Exit()
{
    free(m_pText);
    m_pText = nullptr;
    m_nLength = 0;
}

void CScript::GetInitialBlock(Block& block) const
{
    block.m_pBegin = m_pText;
    block.m_pEnd = m_pText ? m_pText + m_nLength : nullptr;
}

int CScript::RemoveComment(Block& block) const
{
    // A NUL inside the text is skipped like a separator: a word cannot start
    // on it, and stopping there would return empty words forever.
    const char* p = block.m_pBegin;
    while (p < block.m_pEnd && (IsSeparator(*p) || *p == '\0'))
        ++p;
    block.m_pBegin = p;
    if (p < block.m_pEnd && p[0] == '/' && p[1] == '/')
    {
        const char* pLF =
            static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(block.m_pEnd - p)));
        block.m_pBegin = pLF ? pLF + 1 : block.m_pEnd;
        return 1;
    }
    return 0;
}

char* CScript::GetNextToken(char* pszDest, unsigned int nSize, Block& block) const
{
    // Blocks are ranges of this script's text; anything else reads as empty.
    if (m_pText == nullptr || block.m_pBegin < m_pText || block.m_pBegin > m_pText + m_nLength ||
        block.m_pEnd > m_pText + m_nLength)
        return nullptr;
    while (RemoveComment(block))
    {
    }
    const char* p = block.m_pBegin;
    while (p < block.m_pEnd && (IsSeparator(*p) || *p == '\0'))
        ++p;
    block.m_pBegin = p;
    // A word against a closing brace has taken the brace and left the begin
    // past the end, so "reached" includes "went beyond".
    if (p >= block.m_pEnd)
        return nullptr;
    // The end of the block does not stop a word, only a separator or a NUL
    // does; the text's own terminating NUL keeps this inside the buffer.
    const char* pWord = p;
    while (*p != '\0' && !IsSeparator(*p))
        ++p;
    block.m_pBegin = p;
    size_t nLength = static_cast<size_t>(p - pWord);
    if (pszDest == nullptr || nLength >= nSize)
        return nullptr;
    memcpy(pszDest, pWord, nLength);
    pszDest[nLength] = '\0';
    return pszDest;
}

int CScript::GetNextBlock(Block& out, Block& cursor) const
{
    if (m_pText == nullptr || cursor.m_pBegin < m_pText || cursor.m_pBegin > m_pText + m_nLength)
        return 0;
    // The search runs over the rest of the whole text, not just the cursor's
    // range. A "}" met before any "{" takes the depth below 0, so a call at
    // the end of a parent's content walks on into the next pair after it.
    const char* pTextEnd = m_pText + m_nLength;
    const char* pOpenPos = cursor.m_pBegin;
    const char* pClosePos = cursor.m_pBegin;
    const char* pOpen =
        static_cast<const char*>(memchr(pOpenPos, '{', static_cast<size_t>(pTextEnd - pOpenPos)));
    const char* pClose =
        static_cast<const char*>(memchr(pClosePos, '}', static_cast<size_t>(pTextEnd - pClosePos)));
    const char* pContent = nullptr;
    int nDepth = 0;
    for (;;)
    {
        if (pOpen && (pClose == nullptr || pOpen < pClose))
        {
            ++nDepth;
            pOpenPos = pOpen + 1;
            if (nDepth == 1 && pContent == nullptr)
                pContent = pOpenPos;
            pOpen = static_cast<const char*>(
                memchr(pOpenPos, '{', static_cast<size_t>(pTextEnd - pOpenPos)));
        }
        else if (pClose)
        {
            --nDepth;
            pClosePos = pClose + 1;
            if (pContent && nDepth == 0)
            {
                out.m_pBegin = pContent;
                out.m_pEnd = pClose;
                cursor.m_pBegin = pClosePos;
                return 1;
            }
            pClose = static_cast<const char*>(
                memchr(pClosePos, '}', static_cast<size_t>(pTextEnd - pClosePos)));
        }
        else
            return 0;
    }
}

int CScript::CompareBlockString(const char* pszText)
{
    if (strcmp(pszText, "{") == 0)
        return 1;
    if (strcmp(pszText, "}") == 0)
        return -1;
    return 0;
}
