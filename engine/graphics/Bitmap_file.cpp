#include "engine/graphics/Bitmap.h"

#include "engine/files/FileSystem.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The whole file through the file system, so that it may lie on disk or in
// an archive; null (the file system has said why) or malloc'ed bytes.
uint8_t* ReadWhole(CFileSystem* pFileSys, const char* pszFileName, size_t* pnSize)
{
    if (pFileSys == nullptr || pszFileName == nullptr)
        return nullptr;
    CFileSystem::FILEHANDLE* pFile = pFileSys->OpenFile(
        pszFileName, CFileSystem::ACCESS_READ,
        CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_DISK |
            CFileSystem::OPEN_ZIP | CFileSystem::OPEN_ARCHIVES);
    if (pFile == nullptr)
        return nullptr;
    int64_t nSize = pFileSys->GetFileSize(pFile);
    // The largest picture a TGA header can describe, with its colour map.
    const int64_t kMaxFileSize = 18 + 255 + 65536 * 4 + 65535ll * 65535 * 4 + 65536;
    uint8_t* pData = nSize <= 0 || nSize > kMaxFileSize
                         ? nullptr
                         : static_cast<uint8_t*>(malloc(static_cast<size_t>(nSize)));
    size_t nRead = 0;
    while (pData && nRead < static_cast<size_t>(nSize))
    {
        unsigned int nChunk = static_cast<unsigned int>(
            std::min<size_t>(static_cast<size_t>(nSize) - nRead, 1u << 30));
        unsigned int nGot = pFileSys->ReadFile(pFile, pData + nRead, nChunk);
        if (nGot == 0)
            break;
        nRead += nGot;
    }
    pFileSys->CloseFile(pFile);
    if (pData && nRead != static_cast<size_t>(nSize))
    {
        free(pData);
        return nullptr;
    }
    *pnSize = nRead;
    return pData;
}
} // namespace

CBitmap::FORMAT CBitmap::Init(CFileSystem* pFileSys, const char* pszFileName, FORMAT eFormat)
{
    size_t nSize = 0;
    uint8_t* pData = ReadWhole(pFileSys, pszFileName, &nSize);
    if (pData == nullptr)
        return FORMAT_NONE;
    FORMAT eResult = InitFromMemory(pData, nSize, eFormat);
    free(pData);
    return eResult;
}

CBitmap::FORMAT CBitmap::InitForDisplay(CFileSystem* pFileSys, const char* pszFileName,
                                        FORMAT eDisplayFormat)
{
    size_t nSize = 0;
    uint8_t* pData = ReadWhole(pFileSys, pszFileName, &nSize);
    if (pData == nullptr)
        return FORMAT_NONE;
    // The header's depth byte; the reader checks the rest.
    int bTrueColour = nSize > 16 && pData[16] == 24;
    FORMAT eResult = InitFromMemory(
        pData, nSize,
        bTrueColour && eDisplayFormat == FORMAT_A8R8G8B8 ? FORMAT_A8R8G8B8 : FORMAT_NONE);
    free(pData);
    return eResult;
}
