/*
 * Reads a whole Ogg Vorbis file into a heap buffer that the object owns until the next load, Exit
 * or destruction. Init empties the object, copies the file in and checks the bytes before
 * accepting them; PCM is decoded from that buffer later, on first request. A failed Init leaves no
 * data behind.
 */
#include "engine/sound/Waveform.h"

#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

CWaveform::CWaveform() : m_Format(), m_pData(nullptr), m_nDataSize(0), m_nPCMSize(0), m_bPCMTried(0)
{
}

CWaveform::~CWaveform()
{
    Exit();
}

void CWaveform::Exit()
{
    free(m_pData);
    m_pData = nullptr;
    m_nDataSize = 0;
    m_pPCM.reset();
    m_nPCMSize = 0;
    // Without this, GetSharedPCM would not decode the next file loaded into the same object.
    m_bPCMTried = 0;
}

CWaveform::FORMAT CWaveform::Init(CFileSystem* pFileSys, const char* pszFileName)
{
    Exit();
    if (pFileSys == nullptr || pszFileName == nullptr)
        return FORMAT_NONE;
    const char* pszExtension = strrchr(pszFileName, '.');
    if (pszExtension == nullptr || strcasecmp(pszExtension + 1, "ogg") != 0)
    {
        CResource::StaticSetLoadError("only \".ogg\" sounds are read");
        return FORMAT_NONE;
    }

    // Sounds come from the engine's own archives only, plain or encrypted.
    CFileSystem::FILEHANDLE* pFile = pFileSys->OpenFile(
        pszFileName, CFileSystem::ACCESS_READ,
        CFileSystem::OPEN_ARCHIVES | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_PLAIN);
    if (pFile == nullptr)
        return FORMAT_NONE;
    int64_t nSize = pFileSys->GetFileSize(pFile);
    // Sizes are kept in 32 bits: a file of 4294967296 bytes would be cast to 0 below.
    if (nSize <= 0 || nSize > static_cast<int64_t>(UINT32_MAX))
    {
        pFileSys->CloseFile(pFile);
        return FORMAT_NONE;
    }
    m_pData = malloc(static_cast<size_t>(nSize));
    if (m_pData == nullptr)
    {
        pFileSys->CloseFile(pFile);
        return FORMAT_NONE;
    }
    m_nDataSize = pFileSys->ReadFile(pFile, m_pData, static_cast<unsigned int>(nSize));
    pFileSys->CloseFile(pFile);
    // The order matters: StaticReadFormat opens the decoder, so the codebook check has to pass
    // first.
    if (m_nDataSize == 0 || !StaticCheckStream(m_pData, m_nDataSize) ||
        !StaticReadFormat(m_pData, m_nDataSize, &m_Format))
    {
        CResource::StaticSetLoadError("it is not a sound stream that decodes as Ogg Vorbis");
        Exit();
        return FORMAT_NONE;
    }
    return FORMAT_OGG;
}
