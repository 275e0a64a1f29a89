#pragma once

// The one door to data files. A name is looked up, in this order, as a loose
// file under the base directory, in the engine's own archives, then in zip
// archives; every "*.arc" of the base directory is tried as both kinds. On top
// of any source sits the content layer: a file that starts with the
// encryption tag is unscrambled on reading, and is scrambled on writing when
// asked. Callers hold opaque handles and pass them back.
//
// Loose files opened for writing only are written to a temporary file beside
// the target and renamed over it at CloseFile, so a crash never leaves a torn
// file behind: readers see the old content or the new, never a mixture. A
// write that failed, and a handle still open at Exit, leave the target as it
// was. Encrypted content is written in one sequential pass (no seeking) and
// read through a cache of one 32768-byte block; positions on encrypted
// handles are those of the content, after the tag and the check field.

#include "engine/Export.h"
#include "engine/core/TArray.h"
#include "engine/core/TList.h"

#include <cstdint>

class CCryptPlan;
class CFarc;
class CTextOutDevice;

class ENGINE_API CFileSystem
{
public:
    struct FILEHANDLE;

    // Access modes: the platform's generic read and write rights.
    enum ACCESS : unsigned int
    {
        ACCESS_READ = 0x80000000u,
        ACCESS_WRITE = 0x40000000u,
    };

    // OpenFile flags.
    enum OPENFLAGS : unsigned int
    {
        OPEN_PLAIN = 1,     // content may be plain (read); write plain (write)
        OPEN_CRYPT = 2,     // content may be encrypted (read); write encrypted (write)
        OPEN_DISK = 4,      // loose files under the base directory
        OPEN_ZIP = 8,       // zip archives
        OPEN_ARCHIVES = 16, // the engine's own archives
    };

    // The encryption key and the final rolling-add constant. Stored files
    // depend on both, so the defaults never change between releases.
    static const char* const DEFAULT_CRYPT_KEY;
    static const signed char DEFAULT_CRYPT_FINAL = 0x5D;

    CFileSystem();
    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // Enters the base directory and opens the archives found there, or in
    // pszArchiveDir when one is given (a relative one is taken from the
    // current directory before the base directory is entered).
    int Init(const char* pszBaseDir, CTextOutDevice* pTextOut, const char* pszArchiveDir = nullptr);
    // Reports and discards open handles, closes the archives.
    void Exit();

    // A key of an even number (2 to 64) of ASCII letters; 0 when refused.
    int SetCryptKey(const char* pszKey);
    const char* GetCryptKey() const { return m_szCryptKey; }
    void SetCryptFinal(signed char nFinal) { m_nCryptFinal = nFinal; }
    signed char GetCryptFinal() const { return m_nCryptFinal; }

    FILEHANDLE* OpenFile(const char* pszName, unsigned int nAccess, unsigned int nFlags);
    void CloseFile(FILEHANDLE* pHandle);
    unsigned int ReadFile(FILEHANDLE* pHandle, void* pDest, unsigned int nBytes);
    unsigned int WriteFile(FILEHANDLE* pHandle, const void* pSource, unsigned int nBytes);
    // nMethod 0 from the start, 1 from the current position, 2 from the end;
    // returns the new position, 0 when the move is refused.
    int64_t SetFilePointer(FILEHANDLE* pHandle, int64_t nDistance, int nMethod);
    int64_t GetFileSize(FILEHANDLE* pHandle);
    int IsFileCrypt(FILEHANDLE* pHandle) const;
    int GetBaseDir(char* pszDest, unsigned int nSize) const;
    // The absolute folder of the archives; 0 before Init or when it does not
    // fit. Without a folder of their own that is the base directory.
    int GetArchiveDir(char* pszDest, unsigned int nSize) const;
    CTextOutDevice* GetTextOut() const { return m_pTextOut; }

    // 1 when OpenFile with these flags would find the name; logs nothing.
    int HasFile(const char* pszName, unsigned int nFlags);
    // For the player's own files (settings, highscores): one that exists on
    // the disk but could not be read or checked is renamed aside (see
    // Plat_SetFileAside), so that the game never writes over it, and that is
    // logged at FORMAT_ERROR with the reason the last load gave. pszWhat
    // names the file's kind, pszInstead what the game uses instead. Returns
    // 1 when the name is free for a new file (also when there was no file),
    // 0 when the file stays where it is and must not be written.
    int SetAside(const char* pszName, const char* pszWhat, const char* pszInstead);
    // Removes the temporaries that killed runs left of a file written on the
    // disk (see Plat_RemoveStaleTempFiles) and logs how many there were.
    void RemoveStaleTemporaries(const char* pszName);

    // Block scrambling of the content layer, exposed for tools and tests.
    void ScrambleBlock(unsigned char* pBlock, unsigned int nBytes) const;
    void UnscrambleBlock(unsigned char* pBlock, unsigned int nBytes) const;
    static void StaticScrambleBlock(unsigned char* pBlock, unsigned int nBytes, const char* pszKey,
                                    signed char nFinal);
    static void StaticUnscrambleBlock(unsigned char* pBlock, unsigned int nBytes,
                                      const char* pszKey, signed char nFinal);

    // The tag that starts every encrypted file, and the size of its blocks.
    static const unsigned char CRYPT_TAG[4];
    static const unsigned int CRYPT_BLOCK_SIZE = 32768;

private:
    FILEHANDLE* OpenSource(const char* pszName, unsigned int nAccess, unsigned int nFlags);
    void ReportArchiveRefused(const char* pszName, const CFarc& farc) const;
    void ReportReadFailure(FILEHANDLE* pHandle);
    void DestroyHandle(FILEHANDLE* pHandle, int bCommit);

    CTextOutDevice* m_pTextOut;
    CTArray<char*> m_aArchiveNames;
    CTList<CFarc*> m_lArchives;
    CTList<FILEHANDLE*> m_lOpenFiles;
    char* m_pszBaseDir;
    char* m_pszArchiveDir; // absolute
    char m_szCryptKey[65];
    signed char m_nCryptFinal;
    CCryptPlan* m_pCryptPlan; // the prepared unscrambling for the current key, shared
};
