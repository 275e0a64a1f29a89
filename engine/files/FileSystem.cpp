/*
 * Gives disk files, the engine's own archives and zip archives one handle type, with optional
 * block encryption on top. Init enters the base directory and opens the archives; OpenFile takes
 * the first source that has the name and recognises encrypted content by its tag. The Source
 * functions hide which source a handle has, and ReadFile, WriteFile and SetFilePointer build the
 * content layer on them. CloseFile writes out the last partial block and commits, whereas Exit
 * discards what is still open. Handles borrow from the archives, so they are destroyed first.
 */
#include "engine/files/FileSystem.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/CryptPlan.h"
#include "engine/files/Farc.h"
#include "engine/files/Resource.h"
#include "engine/platform/Directory.h"
#include "engine/platform/File.h"
#include "engine/platform/Folders.h"

#include <minizip/unzip.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// One open file. Exactly one of the three sources is set. On encrypted
// handles the content layer keeps one block of plain bytes: on reading the
// last block read (nBlockIndex), on writing the bytes not yet scrambled.
struct CFileSystem::FILEHANDLE
{
    // A copy taken when the file is opened, so a later change of the file system's key does not
    // reach open files.
    char szKey[65];
    char szKeyReversed[65];
    unsigned int nAccess;
    int m_bCrypt;
    PlatformFile* hNative;
    unzFile hZip;
    CFarc::CFarcFile* pFarcFile;
    char* pszName;
    unsigned char* pBlock;
    // -1 while no block is held, since 0 is a real block.
    int64_t nBlockIndex;
    // Valid bytes in pBlock. On reading, fewer than a whole block marks the last block of the
    // file.
    unsigned int nBlockBytes;

    signed char nCryptFinal;
    unsigned int nHeaderSize; // tag and check field: 4 + key length
    int64_t nPosition;        // logical position of an encrypted read handle
    int64_t nSourcePosition;  // where the source stands, -1 when unknown
    int64_t nBytesWritten;    // payload accepted by an encrypted write handle
    int bWriteFailed;         // an encrypted block could not be written
    CCryptPlan* pPlan;        // encrypted read handles: the prepared unscrambling
    // Points into the allocation of pBlock and is not freed on its own.
    unsigned char* pRaw;      // and the scrambled bytes of the block being read
    int64_t nZipPosition;     // zip entries: bytes delivered since the entry's start
    int64_t nZipSize;
    int nZipError;          // the last error of the zip reader, 0 while none
    const char* pszArchive; // the archive an entry comes from, owned by the file system
    int bReadFailureReported;
};

namespace
{
// Null becomes an empty string, and the result is never null. The caller frees it.
char* CopyString(const char* psz)
{
    char* pszCopy = strdup(psz ? psz : "");
    if (pszCopy == nullptr)
        abort();
    return pszCopy;
}

// Zip entry names use "/" and never start with one.
void ZipEntryName(const char* pszName, char* pszOut, size_t nOut)
{
    // "\data\a.txt" becomes "data/a.txt". A name that does not fit is cut to nOut - 1 characters.
    while (*pszName == '/' || *pszName == '\\')
        ++pszName;
    size_t n = 0;
    for (; pszName[n] && n + 1 < nOut; ++n)
        pszOut[n] = pszName[n] == '\\' ? '/' : pszName[n];
    pszOut[n] = 0;
}

int64_t ZipRead(CFileSystem::FILEHANDLE* pHandle, void* pDest, int64_t nBytes);

int ZipRestart(CFileSystem::FILEHANDLE* pHandle)
{
    // An inflated entry cannot be wound back, so it is closed and opened again at its first byte.
    unzCloseCurrentFile(pHandle->hZip);
    pHandle->nZipPosition = 0;
    return unzOpenCurrentFile(pHandle->hZip) == UNZ_OK;
}

int64_t ZipRead(CFileSystem::FILEHANDLE* pHandle, void* pDest, int64_t nBytes)
{
    unsigned char* p = static_cast<unsigned char*>(pDest);
    int64_t nDone = 0;
    while (nDone < nBytes)
    {
        int64_t nChunk = nBytes - nDone;
        // The reader returns its count as an int, so a single request stays well inside that
        // range.
        if (nChunk > (1 << 30))
            nChunk = 1 << 30;
        int n = unzReadCurrentFile(pHandle->hZip, p + nDone, static_cast<unsigned>(nChunk));
        // A negative result is kept for ReportReadFailure, while 0 is just the end of the entry.
        // Bytes read before the error still count.
        if (n < 0)
            pHandle->nZipError = n;
        if (n <= 0)
            break;
        nDone += n;
    }
    pHandle->nZipPosition += nDone;
    return nDone;
}

// Moves a zip entry to nTarget by reading on, after starting over when the
// target lies behind. Returns the position reached, -1 when refused.
int64_t ZipSeek(CFileSystem::FILEHANDLE* pHandle, int64_t nTarget)
{
    if (nTarget < 0)
        return -1;
    if (nTarget > pHandle->nZipSize)
        nTarget = pHandle->nZipSize;
    if (nTarget < pHandle->nZipPosition && !ZipRestart(pHandle))
        return -1;
    unsigned char aScratch[16384];
    // From 50000, a target of 70000 takes pieces of 16384 and 3616 bytes; a target of 10000
    // restarts first and then reads 10000.
    while (pHandle->nZipPosition < nTarget)
    {
        int64_t nPiece = nTarget - pHandle->nZipPosition;
        if (nPiece > static_cast<int64_t>(sizeof(aScratch)))
            nPiece = sizeof(aScratch);
        // The entry gave out early. The position reached is returned, so callers compare it with
        // what they asked for.
        if (ZipRead(pHandle, aScratch, nPiece) <= 0)
            break;
    }
    return pHandle->nZipPosition;
}

// The source below the content layer.
int64_t SourceRead(CFileSystem::FILEHANDLE* pHandle, void* pDest, int64_t nBytes)
{
    int64_t nRead = 0;
    if (nBytes <= 0)
        return 0;
    if (pHandle->hNative)
        nRead = Plat_ReadFile(pHandle->hNative, pDest, static_cast<size_t>(nBytes));
    else if (pHandle->pFarcFile)
        nRead = pHandle->pFarcFile->Read(
            pDest, static_cast<unsigned int>(nBytes > UINT_MAX ? UINT_MAX : nBytes));
    else if (pHandle->hZip)
        nRead = ZipRead(pHandle, pDest, nBytes);
    // Errors look like the end of the data here; archive entries keep the cause in their own
    // state, where ReportReadFailure finds it.
    return nRead < 0 ? 0 : nRead;
}

// Returns the new position, -1 when refused.
int64_t SourceSeek(CFileSystem::FILEHANDLE* pHandle, int64_t nDistance, int nMethod)
{
    if (pHandle->hNative)
        return Plat_SeekFile(pHandle->hNative, nDistance, nMethod);
    if (pHandle->pFarcFile)
    {
        int64_t nTarget = pHandle->pFarcFile->Seek(nDistance, nMethod);
        // The stream answers 0 both for a failed seek and for arriving at the start. If it does
        // not stand at the start, the seek failed.
        if (nTarget == 0 && pHandle->pFarcFile->GetPosition() != 0)
            return -1;
        return nTarget;
    }
    if (pHandle->hZip)
    {
        // Relative methods become absolute targets, the only kind ZipSeek takes.
        if (nMethod == 1)
            nDistance += pHandle->nZipPosition;
        else if (nMethod == 2)
            nDistance += pHandle->nZipSize;
        else if (nMethod != 0)
            return -1;
        return ZipSeek(pHandle, nDistance);
    }
    return -1;
}

int64_t SourceSize(CFileSystem::FILEHANDLE* pHandle)
{
    if (pHandle->hNative)
        return Plat_GetFileSize(pHandle->hNative);
    if (pHandle->pFarcFile)
        return pHandle->pFarcFile->GetSize();
    if (pHandle->hZip)
        return pHandle->nZipSize;
    return 0;
}

const unsigned int RAW_BUFFER_SHIFT = 2048;

// Whole blocks of files big enough to have one go through the prepared
// plan; short blocks are unscrambled step by step.
void Unscramble(CFileSystem::FILEHANDLE* pHandle, unsigned char* pDest, unsigned int nBytes)
{
    // The plan needs two distinct buffers, while the step-by-step routine works in place and
    // therefore needs the raw bytes copied first. Either way the input is pRaw.
    if (pHandle->pPlan)
    {
        pHandle->pPlan->Unscramble(pHandle->pRaw, pDest, nBytes);
        return;
    }
    memcpy(pDest, pHandle->pRaw, nBytes);
    CFileSystem::StaticUnscrambleBlock(pDest, nBytes, pHandle->szKey, pHandle->nCryptFinal);
}

int CompareDescending(const void* a, const void* b)
{
    // The swapped arguments give descending order, and qsort passes pointers to the array's
    // elements, hence the extra level. By bytes "a2.arc" comes before "a10.arc", because '2' is
    // above '1'.
    return strcmp(*static_cast<char* const*>(b), *static_cast<char* const*>(a));
}
} // namespace

CFileSystem::CFileSystem()
    : m_pTextOut(nullptr), m_lArchives(1), m_lOpenFiles(1), m_pszBaseDir(nullptr),
      m_pszArchiveDir(nullptr), m_nCryptFinal(DEFAULT_CRYPT_FINAL), m_pCryptPlan(nullptr)
{
    memset(m_szCryptKey, 0, sizeof(m_szCryptKey));
    SetCryptKey(DEFAULT_CRYPT_KEY);
}

CFileSystem::~CFileSystem()
{
    // Exit may log files that are still open, so the text device has to be alive at this point.
    Exit();
    free(m_pszBaseDir);
    free(m_pszArchiveDir);
    if (m_pCryptPlan)
        m_pCryptPlan->Release();
}

int CFileSystem::Init(const char* pszBaseDir, CTextOutDevice* pTextOut, const char* pszArchiveDir)
{
    // Set before Exit, so warnings about files left open from an earlier Init go to the new
    // device.
    m_pTextOut = pTextOut;
    Exit();
    free(m_pszBaseDir);
    m_pszBaseDir = nullptr;
    free(m_pszArchiveDir);
    m_pszArchiveDir = nullptr;

    // The archive folder is fixed before the base directory is entered, so
    // that a relative one means what the caller meant.
    char szArchiveDir[4096];
    if (pszArchiveDir && !Plat_GetFullPath(pszArchiveDir, szArchiveDir, sizeof(szArchiveDir)))
    {
        if (m_pTextOut)
            m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                             "Failed opening the archive folder: \"%s\"\n", pszArchiveDir);
        return 0;
    }
    // Names are handed to the platform unchanged later on, so relative ones are meant from this
    // directory.
    if (pszBaseDir == nullptr || !Plat_SetCurrentDir(pszBaseDir))
    {
        if (m_pTextOut)
            m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                             "Failed setting file system base directory: \"%s\"\n",
                             pszBaseDir ? pszBaseDir : "");
        return 0;
    }
    if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_INFO, "File system base directory: \"%s\"\n",
                         pszBaseDir);
    // Without an archive folder the base directory, entered just above, serves as one. If its full
    // path cannot be had, the empty string makes GetArchiveDir report none.
    if (!pszArchiveDir && !Plat_GetFullPath(".", szArchiveDir, sizeof(szArchiveDir)))
        szArchiveDir[0] = 0;
    else if (pszArchiveDir && m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_INFO, "Archive folder: \"%s\"\n", szArchiveDir);
    m_pszArchiveDir = CopyString(szArchiveDir);

    PlatformDirList* pList = Plat_OpenDirList(pszArchiveDir ? szArchiveDir : ".", "*.arc");
    if (pList == nullptr)
        return 0;
    const char* pszName = nullptr;
    int nResult;
    while ((nResult = Plat_NextDirEntry(pList, &pszName)) == 1)
    {
        // Bare names suffice here, as the current directory is the one being listed.
        if (pszArchiveDir == nullptr)
        {
            m_aArchiveNames.Add(CopyString(pszName));
            continue;
        }
        // Every name carries the same folder, so the order below is that of
        // the bare names.
        size_t nDir = strlen(szArchiveDir), nName = strlen(pszName);
        // Two extra bytes: the slash and the terminator.
        char* pszPath = static_cast<char*>(malloc(nDir + nName + 2));
        if (pszPath == nullptr)
            abort();
        memcpy(pszPath, szArchiveDir, nDir);
        pszPath[nDir] = '/';
        memcpy(pszPath + nDir + 1, pszName, nName + 1);
        m_aArchiveNames.Add(pszPath);
    }
    Plat_CloseDirList(pList);
    // Negative means that listing broke off, as opposed to 0 at its end. Going on with part of the
    // archives could silently serve the wrong version of a file.
    if (nResult < 0)
        return 0;

    // Names of equal length come in descending byte order; plain descending
    // byte order gives that and one fixed order for all other names too.
    if (m_aArchiveNames.GetCount() > 1)
        qsort(m_aArchiveNames.GetData(), m_aArchiveNames.GetCount(), sizeof(char*),
              CompareDescending);

    // List order is search order: with "patch1.arc" and "patch2.arc", an entry found in both comes
    // from "patch2.arc".
    for (int i = 0; i < m_aArchiveNames.GetCount(); ++i)
    {
        CFarc* pFarc = new CFarc;
        if (pFarc->Open(m_aArchiveNames[i]))
            m_lArchives.AddTail(pFarc);
        else
        {
            // The name stays in m_aArchiveNames even when the archive is refused, because
            // OpenSource goes through those names again for zip archives.
            ReportArchiveRefused(m_aArchiveNames[i], *pFarc);
            delete pFarc;
        }
    }
    m_pszBaseDir = CopyString(pszBaseDir);
    return 1;
}

// Zip archives share the extension and are refused as the engine's own kind
// as a matter of course; anything else that was refused is named with why.
void CFileSystem::ReportArchiveRefused(const char* pszName, const CFarc& farc) const
{
    unzFile hZip = unzOpen64(pszName);
    if (hZip)
    {
        unzClose(hZip);
        return;
    }
    if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                         "Archive \"%s\" refused: %s (nor is it a zip archive).\n", pszName,
                         farc.GetError());
}

// Once per handle: the entry of an archive that could not be read whole.
void CFileSystem::ReportReadFailure(FILEHANDLE* pHandle)
{
    // Short reads at the ordinary end of a file come here as well, so only an error recorded by
    // the source counts. Disk files have no such record and are passed over.
    const char* pszWhy = nullptr;
    if (pHandle->pFarcFile && pHandle->pFarcFile->HasFailed())
        pszWhy = pHandle->pFarcFile->GetError();
    else if (pHandle->hZip && pHandle->nZipError != 0)
        pszWhy = "its compressed data is damaged";
    if (pszWhy == nullptr || pHandle->bReadFailureReported)
        return;
    pHandle->bReadFailureReported = 1;
    if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not read \"%s\" from \"%s\": %s.\n",
                         pHandle->pszName, pHandle->pszArchive, pszWhy);
    CResource::StaticSetLoadError("it could not be read from \"%s\": %s", pHandle->pszArchive,
                                  pszWhy);
}

void CFileSystem::DestroyHandle(FILEHANDLE* pHandle, int bCommit)
{
    // A handle from HasFile, or one that OpenSource has just made, is not in the list; the search
    // then finds nothing and the rest still applies.
    for (CTList<FILEHANDLE*>::Iterator it = m_lOpenFiles.Begin(); !it.IsEnd(); ++it)
    {
        if (*it == pHandle)
        {
            m_lOpenFiles.Remove(it);
            break;
        }
    }
    if (pHandle->hNative)
    {
        // Only a commit without an earlier write error lets the new content take effect. In every
        // other case the platform file is discarded.
        if (bCommit && !pHandle->bWriteFailed)
        {
            if (!Plat_CloseFile(pHandle->hNative) && (pHandle->nAccess & ACCESS_WRITE) &&
                m_pTextOut)
                m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                                 "Could not write \"%s\" to the disk: it keeps its old content.\n",
                                 pHandle->pszName);
        }
        else
            Plat_DiscardFile(pHandle->hNative);
    }
    delete pHandle->pFarcFile;
    if (pHandle->hZip)
    {
        // The entry has to be closed before the archive that contains it.
        unzCloseCurrentFile(pHandle->hZip);
        unzClose(pHandle->hZip);
    }
    // Frees the raw buffer too, which lies in the same allocation.
    free(pHandle->pBlock);
    // Gives back this handle's own reference; the file system and other handles may still hold the
    // plan.
    if (pHandle->pPlan)
        pHandle->pPlan->Release();
    free(pHandle->pszName);
    delete pHandle;
}

void CFileSystem::Exit()
{
    while (m_lOpenFiles.GetCount() > 0)
    {
        // DestroyHandle takes the handle off the list, so the first element is a different one
        // each time and the loop ends.
        FILEHANDLE* pHandle = *m_lOpenFiles.Begin();
        if (m_pTextOut)
            m_pTextOut->Logf(CTextOutDevice::FORMAT_WARNING, "File still opened: \"%s\"",
                             pHandle->pszName);
        // A write that was never closed is not complete: its target keeps
        // the old content.
        DestroyHandle(pHandle, 0);
    }
    for (int i = 0; i < m_aArchiveNames.GetCount(); ++i)
        free(m_aArchiveNames[i]);
    m_aArchiveNames.RemoveAll();
    // Only now, because the streams destroyed above read through these archives' file handles.
    for (CTList<CFarc*>::Iterator it = m_lArchives.Begin(); !it.IsEnd(); ++it)
        delete *it;
    m_lArchives.RemoveAll();
    m_lOpenFiles.RemoveAll();
}

CFileSystem::FILEHANDLE* CFileSystem::OpenSource(const char* pszName, unsigned int nAccess,
                                                 unsigned int nFlags)
{
    // Value-initialised to zeros and nulls, so DestroyHandle can take a handle at any stage of its
    // construction.
    FILEHANDLE* pHandle = new FILEHANDLE();
    pHandle->nAccess = nAccess;
    pHandle->nBlockIndex = -1;
    pHandle->nSourcePosition = -1;

    if (nFlags & OPEN_DISK)
    {
        // Read and write together open for both; write alone gets the write mode.
        int nMode = (nAccess & ACCESS_READ)
                        ? ((nAccess & ACCESS_WRITE) ? PLAT_FILE_READWRITE : PLAT_FILE_READ)
                        : PLAT_FILE_WRITE;
        pHandle->hNative = Plat_OpenFile(pszName, nMode);
        if (pHandle->hNative)
            return pHandle;
    }
    if (nFlags & OPEN_ARCHIVES)
    {
        // Disk comes before archives and archives before zip, so a loose file overrides a packed
        // one when the flags allow both.
        for (CTList<CFarc*>::Iterator it = m_lArchives.Begin(); !it.IsEnd(); ++it)
        {
            pHandle->pFarcFile = (*it)->OpenFile(pszName);
            if (pHandle->pFarcFile)
            {
                pHandle->pszArchive = (*it)->GetFileName();
                return pHandle;
            }
        }
    }
    if (nFlags & OPEN_ZIP)
    {
        char szEntry[1024];
        ZipEntryName(pszName, szEntry, sizeof(szEntry));
        for (int i = 0; i < m_aArchiveNames.GetCount(); ++i)
        {
            // Each open entry gets an archive reader of its own, so zip files can be read side by
            // side without sharing a position.
            unzFile hZip = unzOpen64(m_aArchiveNames[i]);
            if (hZip == nullptr)
                continue;
            unz_file_info64 info;
            // The 2 asks for a comparison without regard to letter case, in line with the engine's
            // own archives.
            if (unzLocateFile(hZip, szEntry, 2) == UNZ_OK &&
                unzGetCurrentFileInfo64(hZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) ==
                    UNZ_OK &&
                unzOpenCurrentFile(hZip) == UNZ_OK)
            {
                // From here the handle owns hZip, and DestroyHandle closes it.
                pHandle->hZip = hZip;
                pHandle->nZipSize = static_cast<int64_t>(info.uncompressed_size);
                pHandle->pszArchive = m_aArchiveNames[i];
                return pHandle;
            }
            unzClose(hZip);
        }
    }
    delete pHandle;
    return nullptr;
}

CFileSystem::FILEHANDLE* CFileSystem::OpenFile(const char* pszName, unsigned int nAccess,
                                               unsigned int nFlags)
{
    if (pszName == nullptr || (nAccess & (ACCESS_READ | ACCESS_WRITE)) == 0)
        return nullptr;
    FILEHANDLE* pHandle = OpenSource(pszName, nAccess, nFlags);
    if (pHandle == nullptr)
    {
        if (m_pTextOut)
            m_pTextOut->Logf(CTextOutDevice::FORMAT_WARNING, "File not found: \"%s\"\n", pszName);
        CResource::StaticSetLoadError((nFlags & OPEN_DISK) && Plat_NameExists(pszName)
                                          ? "it exists but cannot be opened for reading"
                                          : "the file was not found");
        return nullptr;
    }
    pHandle->pszName = CopyString(pszName);
    // In the list from here on, so every refusal below goes through DestroyHandle, not a plain
    // delete.
    m_lOpenFiles.AddTail(pHandle);
    pHandle->m_bCrypt = 0;
    pHandle->nBlockIndex = -1;

    size_t nKey = strlen(m_szCryptKey);
    memcpy(pHandle->szKey, m_szCryptKey, nKey + 1);
    for (size_t i = 0; i < nKey; ++i)
        pHandle->szKeyReversed[i] = m_szCryptKey[nKey - 1 - i];
    pHandle->szKeyReversed[nKey] = 0;
    pHandle->nCryptFinal = m_nCryptFinal;
    // A key of 10 characters makes a header of 14 bytes, and the first block starts at offset 14.
    pHandle->nHeaderSize = static_cast<unsigned int>(4 + nKey);

    if (nAccess & ACCESS_READ)
    {
        unsigned char aTag[4];
        // A file shorter than four bytes cannot carry the tag and counts as plain.
        int bCrypt = SourceRead(pHandle, aTag, 4) == 4 && memcmp(aTag, CRYPT_TAG, 4) == 0;
        // Plain content begins with the bytes just tested, so the source goes back to its start.
        if (!bCrypt)
            SourceSeek(pHandle, 0, 0);
        // Setting both flags or neither accepts either kind; only a single flag turns the other
        // kind away.
        int bWantPlain = (nFlags & OPEN_PLAIN) != 0;
        int bWantCrypt = (nFlags & OPEN_CRYPT) != 0;
        if ((bWantPlain && !bWantCrypt && bCrypt) || (bWantCrypt && !bWantPlain && !bCrypt))
        {
            CResource::StaticSetLoadError(bCrypt ? "it is encrypted where plain content was wanted"
                                                 : "it is not encrypted where encrypted content "
                                                   "was wanted");
            DestroyHandle(pHandle, 0);
            return nullptr;
        }
        if (bCrypt)
        {
            unsigned char aCheck[64];
            if (SourceRead(pHandle, aCheck, static_cast<int64_t>(nKey)) !=
                static_cast<int64_t>(nKey))
            {
                CResource::StaticSetLoadError("it ends inside its encryption header");
                DestroyHandle(pHandle, 0);
                return nullptr;
            }
            // The header holds the key scrambled with itself. If unscrambling does not give the
            // key back, the file was written with another key or final constant, and its blocks
            // would come out as garbage.
            StaticUnscrambleBlock(aCheck, static_cast<unsigned int>(nKey), pHandle->szKey,
                                  pHandle->nCryptFinal);
            if (memcmp(aCheck, pHandle->szKey, nKey) != 0)
            {
                CResource::StaticSetLoadError("its encryption check does not match this game's");
                DestroyHandle(pHandle, 0);
                return nullptr;
            }
            // One allocation for both buffers, the raw one half a page off
            // the plain one: the unscrambling pass reads one while it writes
            // the other, and addresses that agree in their low twelve bits
            // make the processor stall loads behind unrelated stores.
            pHandle->pBlock =
                static_cast<unsigned char*>(malloc(2 * CRYPT_BLOCK_SIZE + RAW_BUFFER_SHIFT));
            if (pHandle->pBlock == nullptr)
                abort();
            // Block, shift and block fill the allocation exactly, so the raw buffer ends where the
            // allocation does.
            pHandle->pRaw = pHandle->pBlock + CRYPT_BLOCK_SIZE + RAW_BUFFER_SHIFT;
            // A file without one whole block would gain nothing from a plan, so it goes step by
            // step.
            if (SourceSize(pHandle) >= pHandle->nHeaderSize + CRYPT_BLOCK_SIZE)
            {
                // The plan is shared until the key or final constant changes. Replacing it drops
                // only the file system's reference, so files opened earlier keep the plan they
                // started with.
                if (m_pCryptPlan == nullptr || !m_pCryptPlan->Matches(m_szCryptKey, m_nCryptFinal))
                {
                    if (m_pCryptPlan)
                        m_pCryptPlan->Release();
                    m_pCryptPlan = new CCryptPlan;
                    m_pCryptPlan->Init(m_szCryptKey, m_nCryptFinal, CRYPT_BLOCK_SIZE);
                }
                m_pCryptPlan->AddRef();
                pHandle->pPlan = m_pCryptPlan;
            }
            pHandle->m_bCrypt = 1;
            pHandle->nPosition = 0;
            // Tag and check field have been read, so the source stands at the first block and the
            // first read needs no seek.
            pHandle->nSourcePosition = pHandle->nHeaderSize;
        }
    }
    else if ((nFlags & OPEN_CRYPT) && pHandle->hNative)
    {
        unsigned char aHeader[4 + 64];
        memcpy(aHeader, CRYPT_TAG, 4);
        memcpy(aHeader + 4, pHandle->szKey, nKey);
        // The same form the read branch checks: the key scrambled with itself, behind a tag left
        // in the clear.
        StaticScrambleBlock(aHeader + 4, static_cast<unsigned int>(nKey), pHandle->szKey,
                            pHandle->nCryptFinal);
        // The open still succeeds; the flag makes later encrypted writes return 0 and the close
        // discard the file.
        if (Plat_WriteFile(pHandle->hNative, aHeader, 4 + nKey) < 0)
            pHandle->bWriteFailed = 1;
        pHandle->pBlock = static_cast<unsigned char*>(malloc(CRYPT_BLOCK_SIZE));
        if (pHandle->pBlock == nullptr)
            abort();
        pHandle->nBlockBytes = 0;
        pHandle->m_bCrypt = 1;
    }
    return pHandle;
}

int CFileSystem::HasFile(const char* pszName, unsigned int nFlags)
{
    if (pszName == nullptr)
        return 0;
    // Goes below OpenFile, so a missing file neither logs a warning nor changes the load error,
    // and the content is not examined.
    FILEHANDLE* pHandle = OpenSource(pszName, ACCESS_READ, nFlags);
    if (pHandle == nullptr)
        return 0;
    DestroyHandle(pHandle, 0);
    return 1;
}

int CFileSystem::SetAside(const char* pszName, const char* pszWhat, const char* pszInstead)
{
    // 1 tells the caller that the name is free to be written, because nothing was there or it has
    // been moved; 0 means the old file still stands and has to be left alone.
    if (!Plat_NameExists(pszName))
        return 1;
    // This is the reason left by the latest failed load, so the call belongs right after that
    // failure, before another load replaces it.
    const char* pszWhy = CResource::StaticGetLoadError();
    if (*pszWhy == 0)
        pszWhy = "its content is not valid";
    char szAside[1024];
    int bMoved = Plat_SetFileAside(pszName, szAside, sizeof(szAside));
    if (m_pTextOut && bMoved)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                         "%s \"%s\" could not be read (%s): kept it as \"%s\" and went on with "
                         "%s.\n",
                         pszWhat, pszName, pszWhy, szAside, pszInstead);
    else if (m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_ERROR,
                         "%s \"%s\" could not be read (%s) nor renamed: went on with %s and will "
                         "not write over it.\n",
                         pszWhat, pszName, pszWhy, pszInstead);
    return bMoved;
}

void CFileSystem::RemoveStaleTemporaries(const char* pszName)
{
    int nStale = Plat_RemoveStaleTempFiles(pszName);
    if (nStale > 0 && m_pTextOut)
        m_pTextOut->Logf(CTextOutDevice::FORMAT_INFO,
                         "Removed %d temporary file(s) that killed runs left of \"%s\".\n", nStale,
                         pszName);
}

void CFileSystem::CloseFile(FILEHANDLE* pHandle)
{
    if (pHandle == nullptr)
        return;
    // The last block is usually short and has waited in pBlock. It is scrambled with its actual
    // length, which is the length a reader will find at the end of the file.
    if (pHandle->m_bCrypt && !(pHandle->nAccess & ACCESS_READ) && pHandle->nBlockBytes > 0)
    {
        StaticScrambleBlock(pHandle->pBlock, pHandle->nBlockBytes, pHandle->szKey,
                            pHandle->nCryptFinal);
        if (Plat_WriteFile(pHandle->hNative, pHandle->pBlock, pHandle->nBlockBytes) < 0)
            pHandle->bWriteFailed = 1;
    }
    DestroyHandle(pHandle, 1);
}

unsigned int CFileSystem::ReadFile(FILEHANDLE* pHandle, void* pDest, unsigned int nBytes)
{
    if (pHandle == nullptr || pDest == nullptr || nBytes == 0 || !(pHandle->nAccess & ACCESS_READ))
        return 0;
    if (!pHandle->m_bCrypt)
    {
        // Plain content needs no block layer: the source keeps the position itself, and the bytes
        // go straight to the caller.
        unsigned int nRead = static_cast<unsigned int>(SourceRead(pHandle, pDest, nBytes));
        if (nRead < nBytes)
            ReportReadFailure(pHandle);
        return nRead;
    }

    int64_t q = pHandle->nPosition;
    if (q < 0)
        return 0;
    unsigned char* pOut = static_cast<unsigned char*>(pDest);
    unsigned int nCopied = 0;
    // A position 5 bytes into the third block gives nBlock 2 and nOffset 5; only the first block
    // touched can have a nonzero offset.
    int64_t nBlock = q / CRYPT_BLOCK_SIZE;
    unsigned int nOffset = static_cast<unsigned int>(q % CRYPT_BLOCK_SIZE);
    while (nCopied < nBytes)
    {
        if (nBlock == pHandle->nBlockIndex)
        {
            // The position lies at or past the end of the last block, so nothing is left to copy.
            if (nOffset >= pHandle->nBlockBytes)
                break;
            unsigned int nTake = pHandle->nBlockBytes - nOffset;
            if (nTake > nBytes - nCopied)
                nTake = nBytes - nCopied;
            memcpy(pOut + nCopied, pHandle->pBlock + nOffset, nTake);
            nCopied += nTake;
            if (pHandle->nBlockBytes < CRYPT_BLOCK_SIZE)
                break; // a short block is the last one
            ++nBlock;
            nOffset = 0;
            continue;
        }
        int64_t nStart = pHandle->nHeaderSize + nBlock * CRYPT_BLOCK_SIZE;
        // Reading in sequence finds the source already in place. The seek is needed only after
        // SetFilePointer moved the logical position, or after a seek that missed.
        if (pHandle->nSourcePosition != nStart)
        {
            pHandle->nSourcePosition = SourceSeek(pHandle, nStart, 0);
            // Archive sources stop at their end when asked to go beyond it, so a different
            // position means that there is no such block.
            if (pHandle->nSourcePosition != nStart)
                break;
        }
        int64_t nRead = SourceRead(pHandle, pHandle->pRaw, CRYPT_BLOCK_SIZE);
        pHandle->nSourcePosition += nRead;
        if (nRead <= 0)
            break;
        if (nOffset == 0 && nBytes - nCopied >= CRYPT_BLOCK_SIZE)
        {
            // A whole block wanted: unscramble it straight into the caller's
            // buffer and save the copy.
            Unscramble(pHandle, pOut + nCopied, static_cast<unsigned int>(nRead));
            // pBlock and nBlockIndex stay untouched on this path, so the block held from an
            // earlier read remains valid.
            nCopied += static_cast<unsigned int>(nRead);
            if (nRead < CRYPT_BLOCK_SIZE)
                break;
            ++nBlock;
            continue;
        }
        Unscramble(pHandle, pHandle->pBlock, static_cast<unsigned int>(nRead));
        // Nothing is copied yet: the next turn finds the block held and takes the wanted part from
        // it, including the test for the end.
        pHandle->nBlockIndex = nBlock;
        pHandle->nBlockBytes = static_cast<unsigned int>(nRead);
    }
    // The position moves by what was delivered, so a read cut short can be resumed at the first
    // missing byte.
    pHandle->nPosition = q + nCopied;
    if (nCopied < nBytes)
        ReportReadFailure(pHandle);
    return nCopied;
}

unsigned int CFileSystem::WriteFile(FILEHANDLE* pHandle, const void* pSource, unsigned int nBytes)
{
    if (pHandle == nullptr || pSource == nullptr || nBytes == 0 || pHandle->hNative == nullptr ||
        !(pHandle->nAccess & ACCESS_WRITE))
        return 0;
    if (!pHandle->m_bCrypt)
    {
        int64_t n = Plat_WriteFile(pHandle->hNative, pSource, nBytes);
        return n < 0 ? 0 : static_cast<unsigned int>(n);
    }
    // The block buffer of a read handle holds unscrambled content; appending
    // to it would mix the two.
    if ((pHandle->nAccess & ACCESS_READ) || pHandle->bWriteFailed)
        return 0;
    const unsigned char* pIn = static_cast<const unsigned char*>(pSource);
    unsigned int nTaken = 0;
    while (nTaken < nBytes)
    {
        // Never zero, because a full buffer is emptied below before the loop goes round.
        unsigned int nChunk = CRYPT_BLOCK_SIZE - pHandle->nBlockBytes;
        if (nChunk > nBytes - nTaken)
            nChunk = nBytes - nTaken;
        memcpy(pHandle->pBlock + pHandle->nBlockBytes, pIn + nTaken, nChunk);
        pHandle->nBlockBytes += nChunk;
        nTaken += nChunk;
        // Scrambling works on whole blocks, so bytes are collected until one is full. However the
        // caller splits its writes, the same content gives the same file.
        if (pHandle->nBlockBytes == CRYPT_BLOCK_SIZE)
        {
            StaticScrambleBlock(pHandle->pBlock, CRYPT_BLOCK_SIZE, pHandle->szKey,
                                pHandle->nCryptFinal);
            // Emptied before the write, whose result may end the loop: the buffer now holds
            // scrambled bytes, and CloseFile would otherwise scramble and write them a second
            // time.
            pHandle->nBlockBytes = 0;
            if (Plat_WriteFile(pHandle->hNative, pHandle->pBlock, CRYPT_BLOCK_SIZE) < 0)
            {
                pHandle->bWriteFailed = 1;
                break;
            }
        }
    }
    // Feeds GetFileSize, which has to include bytes that still wait in the buffer.
    pHandle->nBytesWritten += nTaken;
    return nTaken;
}

int64_t CFileSystem::SetFilePointer(FILEHANDLE* pHandle, int64_t nDistance, int nMethod)
{
    if (pHandle == nullptr)
        return 0;
    if (!pHandle->m_bCrypt)
    {
        int64_t nPos = SourceSeek(pHandle, nDistance, nMethod);
        // Refusal and position 0 look the same to the caller.
        return nPos < 0 ? 0 : nPos;
    }
    if (!(pHandle->nAccess & ACCESS_READ))
        return 0; // encrypted content is written in one sequential pass
    // Positions are logical; the source is moved by the next read.
    int64_t nTarget;
    if (nMethod == 0)
        nTarget = nDistance;
    else if (nMethod == 1)
        nTarget = pHandle->nPosition + nDistance;
    else if (nMethod == 2)
        nTarget = GetFileSize(pHandle) + nDistance;
    else
        return 0;
    if (nTarget < 0)
        return 0;
    // Not limited to the file's size: a position past the end is accepted, and the next read there
    // returns 0.
    pHandle->nPosition = nTarget;
    return nTarget;
}

int64_t CFileSystem::GetFileSize(FILEHANDLE* pHandle)
{
    if (pHandle == nullptr)
        return 0;
    if (!pHandle->m_bCrypt)
    {
        int64_t nSize = SourceSize(pHandle);
        return nSize < 0 ? 0 : nSize;
    }
    if (!(pHandle->nAccess & ACCESS_READ))
        return pHandle->nBytesWritten;
    // With a 10-character key, a source of 1014 bytes holds 1000 bytes of content. Scrambling does
    // not change the length, so no padding has to be taken off.
    int64_t nSize = SourceSize(pHandle) - pHandle->nHeaderSize;
    return nSize < 0 ? 0 : nSize;
}

int CFileSystem::IsFileCrypt(FILEHANDLE* pHandle) const
{
    return pHandle ? pHandle->m_bCrypt : 0;
}

int CFileSystem::GetArchiveDir(char* pszDest, unsigned int nSize) const
{
    // All or nothing: the buffer needs room for the whole path and its terminator, or it stays
    // untouched and 0 is returned.
    if (pszDest == nullptr || m_pszArchiveDir == nullptr || m_pszArchiveDir[0] == 0 ||
        strlen(m_pszArchiveDir) >= nSize)
        return 0;
    memcpy(pszDest, m_pszArchiveDir, strlen(m_pszArchiveDir) + 1);
    return 1;
}

int CFileSystem::GetBaseDir(char* pszDest, unsigned int nSize) const
{
    if (pszDest == nullptr || nSize == 0 || m_pszBaseDir == nullptr)
        return 0;
    // Unlike GetArchiveDir, this cuts a path that does not fit and still returns 1. Zeroing the
    // buffer first guarantees the terminator that strncpy leaves out when it fills its limit.
    memset(pszDest, 0, nSize);
    strncpy(pszDest, m_pszBaseDir, nSize - 1);
    return 1;
}
