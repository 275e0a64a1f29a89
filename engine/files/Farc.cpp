/*
 * Reads the tables of a FARC archive into memory once, then hands out single entries as streams
 * that inflate on demand. Open checks the header, reads directory records and then file records,
 * and turns parent indices into full paths; a failure along the way goes through Refuse, which
 * drops all that was built. Lookups run over those path lists, and the index they find selects the
 * matching size and offset record. Each opened entry keeps its own zlib state and input buffer but
 * borrows the archive's single file handle, so the archive has to stay open while its entries are
 * being read.
 */
#include "engine/files/Farc.h"

#include "engine/core/AsciiCase.h"
#include "engine/platform/File.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Reads the record tables through one buffer instead of a system call per
// field, and knows how many bytes the file still holds, so that no count or
// length the file claims is believed before the bytes are there.
class CTableReader
{
public:
    // Counts down from the whole file size, so the handle must stand at the start of the file when
    // the reader is made.
    CTableReader(PlatformFile* hFile, int64_t nFileSize)
        : m_hFile(hFile), m_nLeft(nFileSize), m_nPos(0), m_nEnd(0)
    {
    }
    int64_t Left() const { return m_nLeft; }
    int Read(void* pDest, uint32_t nBytes)
    {
        // Refusing here leaves the reader unmoved; a failure inside the loop may already have
        // filled part of pDest.
        if (static_cast<int64_t>(nBytes) > m_nLeft)
            return 0;
        unsigned char* p = static_cast<unsigned char*>(pDest);
        while (nBytes > 0)
        {
            // Refills only once the buffer is used up, so a field may straddle two refills: with 1
            // byte left, a 4-byte read copies 1 byte, refills, then copies 3.
            if (m_nPos == m_nEnd)
            {
                int64_t n = Plat_ReadFile(m_hFile, m_aBuffer, sizeof(m_aBuffer));
                if (n <= 0)
                    return 0;
                m_nPos = 0;
                m_nEnd = static_cast<uint32_t>(n);
            }
            uint32_t nChunk = m_nEnd - m_nPos;
            if (nChunk > nBytes)
                nChunk = nBytes;
            memcpy(p, m_aBuffer + m_nPos, nChunk);
            m_nPos += nChunk;
            p += nChunk;
            nBytes -= nChunk;
            m_nLeft -= nChunk;
        }
        return 1;
    }
    int ReadU32(uint32_t* pValue)
    {
        // The value is put together byte by byte, lowest first, so the result does not depend on
        // the machine's byte order: 10 01 00 00 (hex) gives 272.
        unsigned char a[4];
        if (!Read(a, 4))
            return 0;
        *pValue = static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
                  static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24;
        return 1;
    }
    // A coded name of nLength bytes, decoded into a new heap string.
    char* ReadName(uint32_t nLength)
    {
        // Both limits are tested before the allocation, so nLength + 1 cannot wrap. A length of 0
        // is accepted and gives an empty string, not null; the caller frees the result.
        if (static_cast<int64_t>(nLength) > m_nLeft || nLength > CFarc::MAX_PATH_LENGTH)
            return nullptr;
        char* psz = static_cast<char*>(malloc(nLength + 1));
        if (psz == nullptr)
            abort();
        if (!Read(psz, nLength))
        {
            free(psz);
            return nullptr;
        }
        // Each stored byte is the difference from the decoded byte before it, modulo 256, and
        // NAME_KEY stands in for the byte before the first. If the last decoded byte was 0x61, a
        // stored 0x01 gives 0x62. The bytes must therefore be decoded from front to back.
        unsigned char d = CFarc::NAME_KEY;
        for (uint32_t i = 0; i < nLength; ++i)
        {
            d = static_cast<unsigned char>(d + static_cast<unsigned char>(psz[i]));
            psz[i] = static_cast<char>(d);
        }
        psz[nLength] = 0;
        return psz;
    }

private:
    PlatformFile* m_hFile;
    int64_t m_nLeft;
    uint32_t m_nPos;
    uint32_t m_nEnd;
    unsigned char m_aBuffer[65536];
};

// "parent/name" as a new heap string; null when it would be too long.
char* JoinPath(const char* pszParent, const char* pszName)
{
    size_t nParent = pszParent ? strlen(pszParent) : 0;
    size_t nName = strlen(pszName);
    // The separator counts only when there is a parent: "data" and "a.txt" give 4 + 1 + 5 = 10,
    // plus the terminator in the allocation. A null parent means the top level and gives the bare
    // name.
    size_t nTotal = nParent + (pszParent ? 1 : 0) + nName;
    if (nTotal > static_cast<size_t>(CFarc::MAX_PATH_LENGTH))
        return nullptr;
    char* psz = static_cast<char*>(malloc(nTotal + 1));
    if (psz == nullptr)
        abort();
    char* p = psz;
    if (pszParent)
    {
        memcpy(p, pszParent, nParent);
        p += nParent;
        *p++ = '/';
    }
    memcpy(p, pszName, nName + 1);
    return psz;
}

void FreeAll(CTArray<char*>* pStrings)
{
    for (int i = 0; i < pStrings->GetCount(); ++i)
        free((*pStrings)[i]);
    pStrings->RemoveAll();
}

// Backslashes become slashes, then trailing and leading slashes go.
void NormalisePath(const char* pszPath, char* pszOut, size_t nOut, size_t* pnLength)
{
    size_t nLen = 0;
    // Stops with one byte to spare for the terminator, so input that does not fit is cut rather
    // than refused; the caller has to judge the length.
    for (const char* p = pszPath; *p && nLen + 1 < nOut; ++p)
        pszOut[nLen++] = *p == '\\' ? '/' : *p;
    while (nLen > 0 && pszOut[nLen - 1] == '/')
        --nLen;
    // Trailing slashes are already gone, so "\data\a.txt\" is "/data/a.txt" by now and ends as
    // "data/a.txt". A path of slashes alone becomes empty. The ranges overlap, hence memmove.
    size_t nStart = 0;
    while (nStart < nLen && pszOut[nStart] == '/')
        ++nStart;
    memmove(pszOut, pszOut + nStart, nLen - nStart);
    nLen -= nStart;
    pszOut[nLen] = 0;
    *pnLength = nLen;
}

} // namespace

CFarc::CFarc() : m_hFile(nullptr), m_pszFileName(nullptr), m_nFileSize(0), m_pszError("") {}

CFarc::~CFarc()
{
    Close();
}

int CFarc::Open(const char* pszFileName)
{
    // Makes the object reusable: a second Open starts from empty tables, and the old archive is
    // gone even if the new one is refused.
    Close();
    if (pszFileName == nullptr)
        return Refuse("it has no name");
    m_pszFileName = strdup(pszFileName);
    m_hFile = Plat_OpenFile(pszFileName, PLAT_FILE_READ);
    if (m_hFile == nullptr)
        return Refuse("it cannot be opened for reading");
    int64_t nFileSize = Plat_GetFileSize(m_hFile);
    // The header is 12 bytes: a 4-byte tag and two 4-byte counts.
    if (nFileSize < 12)
        return Refuse(nFileSize == 0 ? "it is empty" : "it is shorter than an archive header");
    m_nFileSize = nFileSize;

    // The reader carries its 64 KB buffer inside itself, so it lives on the heap rather than the
    // stack; it is deleted below on success and failure alike.
    CTableReader* pReader = new CTableReader(m_hFile, nFileSize);
    char aMagic[4];
    uint32_t nDirs = 0, nFiles = 0;
    const char* pszWhy = nullptr;
    int bOk = pReader->Read(aMagic, 4) && memcmp(aMagic, "FARC", 4) == 0 &&
              pReader->ReadU32(&nDirs) && pReader->ReadU32(&nFiles);
    if (!bOk)
        pszWhy = "it does not start with the archive tag \"FARC\"";
    // A directory record takes at least 8 bytes and a file record 20: counts
    // the file cannot hold are refused before anything is allocated for them.
    if (bOk && (static_cast<uint64_t>(nDirs) * 8 + static_cast<uint64_t>(nFiles) * 20 >
                    static_cast<uint64_t>(pReader->Left()) ||
                nDirs > 0x7FFFFFF || nFiles > 0x7FFFFFF))
    {
        // The sums are done in 64 bits so that large counts cannot wrap. A 1000-byte file has 988
        // bytes left after the header, so 10 directories and 46 files (80 + 920 = 1000) are
        // refused. The separate cap on each count keeps the later casts to int positive.
        bOk = 0;
        pszWhy = "its header counts more records than the file can hold";
    }

    CTArray<char*> aDirNames;
    CTArray<int> anParents;
    if (bOk)
    {
        // These arrays have no growth margin, so without the reservation every Add would
        // reallocate.
        aDirNames.SetSize(static_cast<int>(nDirs));
        anParents.SetSize(static_cast<int>(nDirs));
    }
    for (uint32_t i = 0; bOk && i < nDirs; ++i)
    {
        uint32_t nLength = 0, nParent = 0;
        char* pszName = nullptr;
        bOk = pReader->ReadU32(&nLength) && (pszName = pReader->ReadName(nLength)) != nullptr;
        // The name is stored before the parent index is read, so that FreeAll below releases it
        // even if this record turns out to be cut short.
        if (pszName)
            aDirNames.Add(pszName);
        bOk = bOk && pReader->ReadU32(&nParent);
        if (!bOk)
            pszWhy = "its directory records are cut short";
        // The stored index is read as signed: 0xFFFFFFFF becomes -1, which means no parent. A
        // parent may come later in the table than its child, which is why paths are built only
        // after this loop.
        int nParentIndex = static_cast<int32_t>(nParent);
        if (bOk && (nParentIndex < -1 || nParentIndex >= static_cast<int>(nDirs)))
        {
            bOk = 0;
            pszWhy = "a directory's parent is out of range";
        }
        anParents.Add(nParentIndex);
    }

    // Directory paths: each parent chain is walked until a directory whose
    // path is known; a chain longer than the table is a cycle.
    if (bOk)
    {
        // SetSize only reserves; AddCount makes the slots exist and fills them with null, which
        // marks a path as not built yet. Close can free the array at any stage, since freeing null
        // does nothing.
        m_aDirPaths.SetSize(static_cast<int>(nDirs));
        m_aDirPaths.AddCount(static_cast<int>(nDirs));
    }
    CTArray<int> anChain;
    for (int i = 0; bOk && i < static_cast<int>(nDirs); ++i)
    {
        anChain.SetSize(8);
        int n = i;
        while (n >= 0 && m_aDirPaths[n] == nullptr)
        {
            // A valid chain holds each directory at most once and has left the loop before this
            // test can fail it. With two directories that name each other, the chain holds 0 and
            // 1, comes back to 0, and stops here because its count has reached 2.
            if (anChain.GetCount() >= static_cast<int>(nDirs))
            {
                bOk = 0;
                pszWhy = "its directories are their own parents";
                break;
            }
            anChain.Add(n);
            n = anParents[n];
        }
        // Built from the outermost directory inwards, so the parent's path exists when JoinPath
        // needs it. If 2 lies in 1 and 1 in 0, the chain is 2, 1, 0 and the paths are made for 0,
        // 1, 2. Later walks stop at these finished paths.
        for (int k = anChain.GetCount() - 1; bOk && k >= 0; --k)
        {
            int nDir = anChain[k];
            int nParent = anParents[nDir];
            char* pszPath =
                JoinPath(nParent >= 0 ? m_aDirPaths[nParent] : nullptr, aDirNames[nDir]);
            if (pszPath == nullptr)
            {
                bOk = 0;
                pszWhy = "a path is longer than 1024 bytes";
            }
            m_aDirPaths[nDir] = pszPath;
        }
    }
    FreeAll(&aDirNames);

    if (bOk)
    {
        // The two arrays run in parallel: index i is the same file in both. They are filled
        // together below and must stay in step, because FindFile searches the paths and OpenFile
        // uses the index on the entries.
        m_aEntries.SetSize(static_cast<int>(nFiles));
        m_aFilePaths.SetSize(static_cast<int>(nFiles));
    }
    for (uint32_t i = 0; bOk && i < nFiles; ++i)
    {
        uint32_t nLength = 0, nDir = 0;
        ENTRY entry;
        char* pszName = nullptr;
        // Evaluation stops at the first field that fails, so pszName may be set although bOk is 0;
        // it is freed below either way. With an empty name the five 4-byte fields make up the
        // 20-byte minimum used in the header check.
        bOk = pReader->ReadU32(&nLength) && (pszName = pReader->ReadName(nLength)) != nullptr &&
              pReader->ReadU32(&nDir) && pReader->ReadU32(&entry.nSize) &&
              pReader->ReadU32(&entry.nCompressedSize) && pReader->ReadU32(&entry.nOffset);
        if (!bOk)
            pszWhy = "its file records are cut short";
        int nDirIndex = static_cast<int32_t>(nDir);
        if (bOk && (nDirIndex < -1 || nDirIndex >= static_cast<int>(nDirs)))
        {
            bOk = 0;
            pszWhy = "a file's folder is out of range";
        }
        // Where the data lies is the entry's own business: an entry whose data
        // lies past the end (a cut archive) fails when it is read, and the
        // entries before the cut stay readable.
        char* pszPath = nullptr;
        if (bOk)
        {
            pszPath = JoinPath(nDirIndex >= 0 ? m_aDirPaths[nDirIndex] : nullptr, pszName);
            bOk = pszPath != nullptr;
            if (!bOk)
                pszWhy = "a path is longer than 1024 bytes";
        }
        free(pszName);
        if (bOk)
        {
            // The array takes ownership of pszPath; Close frees it.
            m_aFilePaths.Add(pszPath);
            m_aEntries.Add(entry);
        }
    }
    delete pReader;
    if (!bOk)
        return Refuse(pszWhy ? pszWhy : "its records are damaged");
    m_pszError = "";
    return 1;
}

int CFarc::Refuse(const char* pszWhy)
{
    // Close leaves m_pszError alone, so the reason outlives the cleanup. Only the pointer is kept,
    // so pszWhy must be a string that stays valid, such as a literal.
    Close();
    m_pszError = pszWhy;
    return 0;
}

int CFarc::Close()
{
    // Works on a half-built archive and when called twice, because each member is reset after its
    // release. Entry streams hold a copy of this handle and must not be read afterwards.
    if (m_hFile)
        Plat_CloseFile(m_hFile);
    m_hFile = nullptr;
    free(m_pszFileName);
    m_pszFileName = nullptr;
    m_nFileSize = 0;
    m_aEntries.RemoveAll();
    FreeAll(&m_aFilePaths);
    FreeAll(&m_aDirPaths);
    return 0;
}

int CFarc::FindPath(const CTArray<char*>& aPaths, const char* pszPath)
{
    if (pszPath == nullptr)
        return -1;
    // The extra room beyond the terminator holds one character past the limit, so that an overlong
    // path, slashes at the cut aside, fails the length test instead of being cut to a legal length
    // and matched.
    char szPath[MAX_PATH_LENGTH + 2];
    size_t nLength = 0;
    NormalisePath(pszPath, szPath, sizeof(szPath), &nLength);
    if (nLength > static_cast<size_t>(MAX_PATH_LENGTH))
        return -1;
    // A linear search, so its cost grows with the table; when several records share a path, the
    // lowest index wins.
    for (int i = 0; i < aPaths.GetCount(); ++i)
        if (aPaths[i] && AsciiEqualNoCase(aPaths[i], szPath))
            return i;
    return -1;
}

int CFarc::FindFile(const char* pszPath) const
{
    return FindPath(m_aFilePaths, pszPath);
}

int CFarc::ContainsFile(const char* pszPath) const
{
    return FindFile(pszPath) >= 0 ? 1 : 0;
}

int CFarc::ContainsDir(const char* pszPath) const
{
    return FindPath(m_aDirPaths, pszPath) >= 0 ? 1 : 0;
}

int CFarc::GetFileCount() const
{
    return m_aEntries.GetCount();
}

const char* CFarc::GetFilePath(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_aFilePaths.GetCount())
        return nullptr;
    return m_aFilePaths[nIndex];
}

uint32_t CFarc::GetFileSize(int nIndex) const
{
    // A bad index gives 0, the same answer as an empty file.
    if (nIndex < 0 || nIndex >= m_aEntries.GetCount())
        return 0;
    return m_aEntries[nIndex].nSize;
}

int CFarc::GetDirCount() const
{
    return m_aDirPaths.GetCount();
}

const char* CFarc::GetDirPath(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_aDirPaths.GetCount())
        return nullptr;
    return m_aDirPaths[nIndex];
}

CFarc::CFarcFile* CFarc::OpenFile(const char* pszPath)
{
    int nIndex = FindFile(pszPath);
    if (nIndex < 0 || m_hFile == nullptr)
        return nullptr;
    // The caller owns the returned object and deletes it. Opening does not touch the entry's data,
    // so an entry that lies past a cut still opens and reports its failure only from Read.
    CFarcFile* pFile = new CFarcFile(m_hFile, m_aEntries[nIndex], m_nFileSize);
    if (!pFile->Start())
    {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// The end of the data is summed in 64 bits, as offset 0xFFFFFF00 plus 0x200 would wrap to 0x100 in
// 32. m_bPastEnd does not stop a read; it only picks the message in GetError.
CFarc::CFarcFile::CFarcFile(PlatformFile* hFile, const ENTRY& entry, int64_t nArchiveSize)
    : m_hFile(hFile), m_nOffset(entry.nOffset), m_nPosition(0), m_pInput(nullptr),
      m_pScratch(nullptr), m_nFetched(0), m_nSize(entry.nSize),
      m_nCompressedSize(entry.nCompressedSize), m_nStatus(Z_OK), m_bInputDone(0),
      m_pStream(nullptr),
      m_bPastEnd(static_cast<int64_t>(entry.nOffset) + entry.nCompressedSize > nArchiveSize)
{
}

CFarc::CFarcFile::~CFarcFile()
{
    // A non-null stream means inflateInit succeeded, since Start clears the pointer otherwise. The
    // file handle belongs to the archive and is not closed here.
    if (m_pStream)
    {
        inflateEnd(m_pStream);
        delete m_pStream;
    }
    free(m_pInput);
    free(m_pScratch);
}

int CFarc::CFarcFile::Start()
{
    m_pInput = static_cast<unsigned char*>(malloc(BUFFER_SIZE));
    if (m_pInput == nullptr)
        abort();
    // The parentheses zero the structure; inflateInit needs its allocator and input fields set
    // beforehand, and null allocators select zlib's own.
    m_pStream = new z_stream();
    if (inflateInit(m_pStream) != Z_OK)
    {
        delete m_pStream;
        m_pStream = nullptr;
        return 0;
    }
    return 1;
}

// While the input buffer still holds the entry's first piece (the file
// system reads four bytes to tell encrypted content from plain and comes back
// to the start), it is inflated again from there instead of read anew: most
// entries fit one piece and are then read from the archive once.
void CFarc::CFarcFile::Rewind()
{
    inflateReset(m_pStream);
    // After a read error the buffer is not reused, so a retry goes back to the archive. In the
    // reuse case m_nFetched and m_bInputDone keep their values, because the position in the
    // compressed data has not changed.
    if (m_nFetched <= BUFFER_SIZE && m_nStatus != Z_ERRNO)
    {
        m_pStream->next_in = m_pInput;
        m_pStream->avail_in = m_nFetched;
    }
    else
    {
        m_pStream->next_in = nullptr;
        m_pStream->avail_in = 0;
        m_nFetched = 0;
        m_bInputDone = 0;
    }
    m_nPosition = 0;
    m_nStatus = Z_OK;
}

int CFarc::CFarcFile::HasFailed() const
{
    return m_nStatus != Z_OK && m_nStatus != Z_STREAM_END;
}

const char* CFarc::CFarcFile::GetError() const
{
    if (!HasFailed())
        return "";
    // Tested first because a cut entry otherwise shows up as damaged data, which would hide the
    // real cause.
    if (m_bPastEnd)
        return "its data lies past the end of the archive";
    if (m_nStatus == Z_ERRNO)
        return "the archive could not be read";
    if (m_nStatus == Z_MEM_ERROR)
        return "out of memory";
    return "its compressed data is damaged";
}

// Two counters run side by side: m_nPosition counts inflated bytes handed out, m_nFetched
// compressed bytes taken from the archive. The handle is therefore placed at m_nOffset +
// m_nFetched: an entry at 5000 with 4096 bytes fetched continues at 9096, wherever m_nPosition
// stands. After an error or the stream's end, Read returns 0 until Seek rewinds.
unsigned int CFarc::CFarcFile::Read(void* pDest, unsigned int nBytes)
{
    if (m_pStream == nullptr || m_nStatus != Z_OK || pDest == nullptr)
        return 0;
    // Never more than the entry's size, whatever the stream would produce.
    if (nBytes > m_nSize - m_nPosition)
        nBytes = m_nSize - m_nPosition;
    if (nBytes == 0)
        return 0;
    // Other entries may have moved the shared handle since the last call.
    if (Plat_SeekFile(m_hFile, static_cast<int64_t>(m_nOffset) + m_nFetched, 0) < 0)
    {
        m_nStatus = Z_ERRNO;
        return 0;
    }
    z_stream* pStream = m_pStream;
    pStream->next_out = static_cast<Bytef*>(pDest);
    pStream->avail_out = nBytes;
    while (pStream->avail_out > 0)
    {
        if (pStream->avail_in == 0 && !m_bInputDone)
        {
            // m_nFetched never passes the compressed size, so the subtraction cannot wrap. Once
            // nothing remains, nChunk is 0 and counts as the end of input, which keeps the read
            // out of the next entry's data.
            uint32_t nChunk = m_nCompressedSize - m_nFetched;
            if (nChunk > BUFFER_SIZE)
                nChunk = BUFFER_SIZE;
            int64_t nRead = nChunk > 0 ? Plat_ReadFile(m_hFile, m_pInput, nChunk) : 0;
            if (nRead < 0)
            {
                m_nStatus = Z_ERRNO;
                break;
            }
            if (nRead == 0)
                m_bInputDone = 1;
            m_nFetched += static_cast<uint32_t>(nRead);
            pStream->next_in = m_pInput;
            pStream->avail_in = static_cast<uInt>(nRead);
        }
        uInt nOutBefore = pStream->avail_out;
        int nStatus = inflate(pStream, Z_NO_FLUSH);
        if (nStatus == Z_BUF_ERROR && m_bInputDone)
        {
            // The input ran out before the stream's end: a cut entry.
            m_nStatus = Z_DATA_ERROR;
            break;
        }
        if (nStatus == Z_STREAM_END)
        {
            // The stream may end before m_nSize bytes were produced; the caller then gets a short
            // count, and HasFailed does not treat this as an error.
            m_nStatus = Z_STREAM_END;
            break;
        }
        // Z_BUF_ERROR is no fault of the data as long as output was produced; without progress the
        // loop must end here, or it could spin forever.
        if (nStatus != Z_OK && !(nStatus == Z_BUF_ERROR && nOutBefore != pStream->avail_out))
        {
            m_nStatus = nStatus == Z_NEED_DICT ? Z_DATA_ERROR : nStatus;
            break;
        }
    }
    // Bytes inflated before a failure are still delivered and counted, so a short count calls for
    // HasFailed to tell an error from the end.
    unsigned int nDone = nBytes - pStream->avail_out;
    m_nPosition += nDone;
    return nDone;
}

// Methods 0, 1 and 2 count from the start, the current position and the end. An unknown method or
// a negative target gives -1 and leaves the stream untouched; a target past the end is clamped to
// the size.
int64_t CFarc::CFarcFile::Seek(int64_t nDistance, int nMethod)
{
    int64_t nTarget;
    if (nMethod == 0)
        nTarget = nDistance;
    else if (nMethod == 1)
        nTarget = static_cast<int64_t>(m_nPosition) + nDistance;
    else if (nMethod == 2)
        nTarget = static_cast<int64_t>(m_nSize) + nDistance;
    else
        return -1;
    if (nTarget < 0)
        return -1;
    if (nTarget > static_cast<int64_t>(m_nSize))
        nTarget = m_nSize;
    if (m_pStream == nullptr)
        return 0;
    // Inflating runs only forwards, so going from 300 back to 100 restarts at 0 and inflates 100
    // bytes again. A finished or failed stream restarts too, even for a forward target, because
    // Read refuses to work unless the status is Z_OK.
    if (nTarget < static_cast<int64_t>(m_nPosition) || m_nStatus != Z_OK)
        Rewind();
    if (nTarget > static_cast<int64_t>(m_nPosition) && m_pScratch == nullptr)
    {
        m_pScratch = static_cast<unsigned char*>(malloc(BUFFER_SIZE));
        if (m_pScratch == nullptr)
            abort();
    }
    while (static_cast<int64_t>(m_nPosition) < nTarget)
    {
        int64_t nPiece = nTarget - m_nPosition;
        if (nPiece > BUFFER_SIZE)
            nPiece = BUFFER_SIZE;
        // Skipped bytes are inflated into the scratch buffer and dropped. If the stream ends or
        // fails before the target, the result is 0 although m_nPosition stays where inflating
        // stopped.
        if (Read(m_pScratch, static_cast<unsigned int>(nPiece)) == 0)
            return 0;
    }
    return nTarget;
}
