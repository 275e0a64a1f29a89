#include "engine/graphics/Bitmap.h"

#include "engine/files/FileSystem.h"

#include <algorithm>
#include <cstdlib>

// Image files are read whole through the file system, so they may lie on
// disk or in an archive, and decoded from memory.
CBitmap::FORMAT CBitmap::Init(CFileSystem* pFileSys, const char* pszFileName, FORMAT eFormat)
{
    if (pFileSys == nullptr || pszFileName == nullptr)
        return FORMAT_NONE;
    CFileSystem::FILEHANDLE* pFile = pFileSys->OpenFile(
        pszFileName, CFileSystem::ACCESS_READ,
        CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_DISK |
            CFileSystem::OPEN_ZIP | CFileSystem::OPEN_ARCHIVES);
    if (pFile == nullptr)
        return FORMAT_NONE;
    int64_t nSize = pFileSys->GetFileSize(pFile);
    // The largest picture a TGA header can describe, with its colour map.
    const int64_t kMaxFileSize = 18 + 255 + 65536 * 4 + 65535ll * 65535 * 4 + 65536;
    if (nSize <= 0 || nSize > kMaxFileSize)
    {
        pFileSys->CloseFile(pFile);
        return FORMAT_NONE;
    }
    uint8_t* pData = static_cast<uint8_t*>(malloc(static_cast<size_t>(nSize)));
    if (pData == nullptr)
    {
        pFileSys->CloseFile(pFile);
        return FORMAT_NONE;
    }
    size_t nRead = 0;
    while (nRead < static_cast<size_t>(nSize))
    {
        unsigned int nChunk = static_cast<unsigned int>(
            std::min<size_t>(static_cast<size_t>(nSize) - nRead, 1u << 30));
        unsigned int nGot = pFileSys->ReadFile(pFile, pData + nRead, nChunk);
        if (nGot == 0)
            break;
        nRead += nGot;
    }
    pFileSys->CloseFile(pFile);
    // The file system has said why a picture could not be read whole.
    if (nRead != static_cast<size_t>(nSize))
    {
        free(pData);
        return FORMAT_NONE;
    }
    FORMAT eResult = InitFromMemory(pData, nRead, eFormat);
    free(pData);
    return eResult;
}
