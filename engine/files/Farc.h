#pragma once

// Reader of the engine's own archive format: a header, the directory and file
// records with lightly coded names, and one zlib stream per file. The whole
// directory is read by Open; entries decompress on demand and share the
// archive's file handle. The archive tool (tools/farc) writes this format.
//
// Open trusts nothing the file claims: a truncated table, a name longer than
// the file, a parent or directory index out of range and a cycle of parents
// all make it fail before anything is allocated for them.

#include "engine/core/Export.h"
#include "engine/core/TArray.h"

#include <cstdint>

class ENGINE_API CFarc
{
public:
    // The name-coding constant shared with the archiver.
    static const unsigned char NAME_KEY = 0xA7;

    class CFarcFile;

    CFarc();
    virtual ~CFarc();
    CFarc(const CFarc&) = delete;
    CFarc& operator=(const CFarc&) = delete;

    int Open(const char* pszFileName);
    int Close();
    // A new stream at position 0, or null.
    CFarcFile* OpenFile(const char* pszPath);
    int ContainsFile(const char* pszPath) const;
    int ContainsDir(const char* pszPath) const;

    // For listing tools: the files in record order.
    int GetFileCount() const;
    const char* GetFilePath(int nIndex) const;
    uint32_t GetFileSize(int nIndex) const;

    // Implementation details are in Farc.cpp.
    struct ENTRY
    {
        uint32_t nOffset;
        uint32_t nSize;
        uint32_t nCompressedSize;
    };

private:
    int FindFile(const char* pszPath) const;

    struct PlatformFile* m_hFile;
    char* m_pszFileName;
    CTArray<ENTRY> m_aEntries;
    CTArray<char*> m_aFilePaths;
    CTArray<char*> m_aDirPaths;
};
