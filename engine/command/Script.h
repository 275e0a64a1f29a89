#pragma once

// Reader of the block script syntax that every script-based data file uses:
// words separated by blanks, tabs, line ends and parentheses, "//" comments
// where a word would start, and nested brace blocks. The whole file is held in
// memory; a loader walks it with one Block per level of nesting.
//
// Failure policy: Init fails for a missing file (the file system has logged
// it) or an unknown format; a word longer than the caller's buffer reads as
// null, which loaders treat as the end of the block. Nothing else is reported.

#include "engine/Export.h"

class CFileSystem;

class ENGINE_API CScript
{
public:
    enum FORMAT
    {
        FORMAT_TEXT = 0, // the only format that loads
    };

    // A range of the text; reading moves m_pBegin.
    struct Block
    {
        const char* m_pBegin;
        const char* m_pEnd;
    };

    CScript();
    ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Reads the file from the archives only (flags plain, crypt, own archives).
    int Init(CFileSystem* pFileSys, const char* pszFileName, FORMAT eFormat);
    // Takes a copy of text already in memory, for loaders and tests that do
    // not come from a file.
    int InitFromText(const char* pszText, unsigned int nLength);
    void Exit();

    void GetInitialBlock(Block& block) const;
    // The next word into pszDest (nSize bytes), or null at the end of the
    // block or when the word does not fit (it is consumed all the same).
    char* GetNextToken(char* pszDest, unsigned int nSize, Block& block) const;
    // The content of the next brace pair at or after the cursor; 0 when none.
    int GetNextBlock(Block& out, Block& cursor) const;

private:
    int RemoveComment(Block& block) const;
    static int CompareBlockString(const char* pszText);

    char* m_pText;
    unsigned int m_nLength;
    FORMAT m_eFormat;
};
