#pragma once

// Reader of the engine's own archive format: a header, the directory and file
// records with lightly coded names, and one zlib stream per file. The whole
// directory is read by Open; entries decompress on demand and share the
// archive's file handle. The archive tool (tools/farc) writes this format.
//
// Open reads and checks the records only, and trusts nothing they claim: a
// truncated table, a name longer than the file, a parent or directory index
// out of range and a cycle of parents all make it fail before anything is
// allocated for them, and GetError says which. Where an entry's data lies is
// checked when it is read: an archive cut short keeps the entries before the
// cut.

#include "engine/Export.h"
#include "engine/core/TArray.h"

#include <cstdint>

struct PlatformFile;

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
    // Why the last Open failed, as a phrase ("it is empty"); "" after success.
    const char* GetError() const { return m_pszError; }
    const char* GetFileName() const { return m_pszFileName; }
    int Close();
    // A new stream at position 0, or null.
    CFarcFile* OpenFile(const char* pszPath);
    int ContainsFile(const char* pszPath) const;
    int ContainsDir(const char* pszPath) const;

    // For listing tools: the files in record order.
    int GetFileCount() const;
    const char* GetFilePath(int nIndex) const;
    uint32_t GetFileSize(int nIndex) const;
    // The directories in record order.
    int GetDirCount() const;
    const char* GetDirPath(int nIndex) const;

    struct ENTRY
    {
        uint32_t nOffset;
        uint32_t nSize;
        uint32_t nCompressedSize;
    };

    // Paths longer than this make Open fail; real archives stay far below it,
    // and it bounds what a forged chain of directories can make Open build.
    static const int MAX_PATH_LENGTH = 1024;

private:
    int FindFile(const char* pszPath) const;
    int Refuse(const char* pszWhy);
    static int FindPath(const CTArray<char*>& aPaths, const char* pszPath);

    PlatformFile* m_hFile;
    char* m_pszFileName;
    int64_t m_nFileSize;
    const char* m_pszError;
    CTArray<ENTRY> m_aEntries;
    CTArray<char*> m_aFilePaths;
    CTArray<char*> m_aDirPaths;
};

// One open entry: a zlib stream over the entry's bytes of the archive file.
// Every read moves the shared archive handle to where this entry left off, so
// entries of one archive may be read alternately. Seeking forwards reads on;
// seeking backwards starts the stream again from the entry's beginning.
class ENGINE_API CFarc::CFarcFile
{
public:
    ~CFarcFile();
    CFarcFile(const CFarcFile&) = delete;
    CFarcFile& operator=(const CFarcFile&) = delete;

    // Inflates up to nBytes straight into pDest; fewer at the end of the
    // entry, 0 once the stream has ended or failed.
    unsigned int Read(void* pDest, unsigned int nBytes);
    // nMethod 0 from the start, 1 from the current position, 2 from the end.
    // The target is limited to the entry's size; returns the new position,
    // -1 when the target is negative or the method unknown (the position
    // stays), 0 when the data could not be read up to the target.
    int64_t Seek(int64_t nDistance, int nMethod);
    uint32_t GetSize() const { return m_nSize; }
    uint32_t GetPosition() const { return m_nPosition; }
    // 1 once the stream met broken data or a read error.
    int HasFailed() const;
    // Why the stream failed, as a phrase; "" while it has not.
    const char* GetError() const;

private:
    friend class CFarc;
    CFarcFile(PlatformFile* hFile, const ENTRY& entry, int64_t nArchiveSize);
    int Start();
    void Rewind();

    enum
    {
        BUFFER_SIZE = 65536
    };

    PlatformFile* m_hFile;
    uint32_t m_nOffset;
    uint32_t m_nPosition;
    unsigned char* m_pInput;
    unsigned char* m_pScratch;
    uint32_t m_nFetched; // compressed bytes read from the archive so far
    uint32_t m_nSize;
    uint32_t m_nCompressedSize;
    int m_nStatus;
    int m_bInputDone;
    struct z_stream_s* m_pStream;
    int m_bPastEnd; // the entry's data runs past the end of the archive
};
