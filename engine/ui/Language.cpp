/*
 * Turns a script of keys and brace blocks into a hash table of chained entries that own copies of
 * both strings. Init loads the script, InitFromScript trims each text and AddEntry stores it where
 * FindTextA will look. Loading does not empty the table first, so a second load adds to the pairs
 * already there until Exit frees them.
 */
#include "engine/ui/Language.h"

#include "engine/command/Script.h"
#include "engine/core/StringHash.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(CLanguage, CResource);

namespace
{
// Keys are read into a buffer of this size; a longer key reads as the end.
const unsigned int MAX_KEY = 1024;

int IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char* CopyText(const char* pText, unsigned int nLength)
{
    char* pszCopy = static_cast<char*>(malloc(nLength + 1));
    if (pszCopy == nullptr)
        abort();
    memcpy(pszCopy, pText, nLength);
    pszCopy[nLength] = '\0';
    return pszCopy;
}
} // namespace

CLanguage::CLanguage()
{
    memset(m_Buckets, 0, sizeof(m_Buckets));
}

CLanguage::~CLanguage()
{
    Exit();
}

int CLanguage::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script);
}

int CLanguage::InitFromScript(const CScript& script)
{
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    char szKey[MAX_KEY];
    while (script.GetNextToken(szKey, sizeof(szKey), cursor))
    {
        CScript::Block text;
        if (!script.GetNextBlock(text, cursor))
        {
            CResource::StaticSetLoadError("text \"%s\" has no { } block", szKey);
            return 0;
        }
        const char* pBegin = text.m_pBegin;
        while (pBegin < text.m_pEnd && IsBlank(*pBegin))
            ++pBegin;
        // For a block of a Windows line end, Hello and another line end, the length from the H is
        // 7, the carriage return is at index 5, and 5 characters remain. A block of blanks alone
        // gives an empty text, not a missing one.
        unsigned int nLength = static_cast<unsigned int>(text.m_pEnd - pBegin);
        // Texts written with Windows line ends lose the one before the closing
        // brace; a bare line feed there is part of the text.
        if (nLength >= 2 && pBegin[nLength - 2] == '\r')
            nLength -= 2;
        AddEntry(szKey, pBegin, nLength);
    }
    return 1;
}

void CLanguage::AddEntry(const char* pszKey, const char* pText, unsigned int nLength)
{
    Entry* pEntry = static_cast<Entry*>(malloc(sizeof(Entry)));
    if (pEntry == nullptr)
        abort();
    pEntry->m_pszKey = CopyText(pszKey, static_cast<unsigned int>(strlen(pszKey)));
    pEntry->m_pszText = CopyText(pText, nLength);
    // The mask keeps the low 12 bits, so hash 0x12345 goes to bucket 0x345. Inserting at the head
    // is what lets a later pair hide an earlier one.
    Entry*& pHead = m_Buckets[StringHashA(pszKey) & (BUCKET_COUNT - 1)];
    pEntry->m_pNext = pHead;
    pHead = pEntry;
}

void CLanguage::Exit()
{
    for (Entry*& pHead : m_Buckets)
    {
        // pHead refers to the bucket itself, so the loop leaves it null and Exit can run again, as
        // it does in the destructor.
        while (pHead)
        {
            Entry* pNext = pHead->m_pNext;
            free(pHead->m_pszKey);
            free(pHead->m_pszText);
            free(pHead);
            pHead = pNext;
        }
    }
}

const char* CLanguage::FindTextA(const char* pszKey) const
{
    if (pszKey == nullptr)
        return nullptr;
    for (const Entry* pEntry = m_Buckets[StringHashA(pszKey) & (BUCKET_COUNT - 1)]; pEntry;
         pEntry = pEntry->m_pNext)
    {
        // Different keys can share a bucket, so the full key is compared. The returned text
        // belongs to the table and is gone after Exit.
        if (strcmp(pEntry->m_pszKey, pszKey) == 0)
            return pEntry->m_pszText;
    }
    return nullptr;
}
