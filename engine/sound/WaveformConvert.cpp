#include "engine/sound/Waveform.h"

#include "engine/platform/Memory.h"

#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <new>

// The decoders read the file's memory copy through a small source record; a
// converter handle owns one decoder state and its source.
namespace
{
struct MEMSOURCE
{
    const unsigned char* pData;
    uint32_t nSize;
    uint32_t nPosition;
};

struct CONVERTER
{
    OggVorbis_File file;
    MEMSOURCE source;
    // The decoder could not set up a section of the stream (or found itself
    // in a state it cannot be in). It is not read again, not even after a
    // rewind: a decoder that failed to build its tables keeps half of them as
    // zeros and divides by zero on the next read.
    int bFailed;
};

const ov_callbacks s_Callbacks = {&CWaveform::StaticOVRead, &CWaveform::StaticOVSeek,
                                  &CWaveform::StaticOVClose, &CWaveform::StaticOVTell};

int OpenDecoder(OggVorbis_File* pFile, MEMSOURCE* pSource, const void* pData, unsigned int nSize)
{
    pSource->pData = static_cast<const unsigned char*>(pData);
    pSource->nSize = nSize;
    pSource->nPosition = 0;
    return ov_open_callbacks(pSource, pFile, nullptr, 0, s_Callbacks) == 0 ? 1 : 0;
}

// The PCM bytes of the whole of an open stream. A broken file can claim any
// length; one that does not fit the 32-bit size is refused (0) rather than
// wrapped to a small one.
unsigned int PCMBytes(OggVorbis_File* pFile, unsigned int nBlockAlign)
{
    ogg_int64_t nSamples = ov_pcm_total(pFile, -1);
    if (nSamples <= 0)
        return 0;
    uint64_t nBytes = static_cast<uint64_t>(nSamples) * nBlockAlign;
    return nBytes > UINT32_MAX ? 0 : static_cast<unsigned int>(nBytes);
}
} // namespace

size_t CWaveform::StaticOVRead(void* pDest, size_t nSize, size_t nCount, void* pSource)
{
    MEMSOURCE* pMem = static_cast<MEMSOURCE*>(pSource);
    if (nSize == 0 || pMem->nPosition >= pMem->nSize)
        return 0;
    size_t nAvailable = (pMem->nSize - pMem->nPosition) / nSize;
    size_t nItems = nCount < nAvailable ? nCount : nAvailable;
    memcpy(pDest, pMem->pData + pMem->nPosition, nItems * nSize);
    pMem->nPosition += static_cast<uint32_t>(nItems * nSize);
    return nItems;
}

// A seek before the start or beyond what a 32-bit position holds is refused,
// as fseek refuses it, instead of wrapping the position around.
int CWaveform::StaticOVSeek(void* pSource, int64_t nOffset, int nWhence)
{
    MEMSOURCE* pMem = static_cast<MEMSOURCE*>(pSource);
    int64_t nTarget;
    if (nWhence == SEEK_SET)
        nTarget = nOffset;
    else if (nWhence == SEEK_CUR)
        nTarget = static_cast<int64_t>(pMem->nPosition) + nOffset;
    else if (nWhence == SEEK_END)
        nTarget = static_cast<int64_t>(pMem->nSize) + nOffset;
    else
        return -1;
    if (nTarget < 0 || nTarget > static_cast<int64_t>(UINT32_MAX))
        return -1;
    pMem->nPosition = static_cast<uint32_t>(nTarget);
    return 0;
}

int CWaveform::StaticOVClose(void* pSource)
{
    static_cast<MEMSOURCE*>(pSource)->nPosition = 0;
    return 0;
}

long CWaveform::StaticOVTell(void* pSource)
{
    return static_cast<long>(static_cast<MEMSOURCE*>(pSource)->nPosition);
}

int CWaveform::StaticReadFormat(const void* pData, unsigned int nSize, tWAVEFORMATEX* pWfx)
{
    OggVorbis_File file;
    MEMSOURCE source;
    if (pData == nullptr || !OpenDecoder(&file, &source, pData, nSize))
        return 0;
    vorbis_info* pInfo = ov_info(&file, -1);
    // The mixer plays mono and stereo; more channels would play as noise.
    int bUsable = pInfo && (pInfo->channels == 1 || pInfo->channels == 2) && pInfo->rate > 0;
    if (bUsable)
    {
        pWfx->wFormatTag = 1;
        pWfx->nChannels = static_cast<uint16_t>(pInfo->channels);
        pWfx->nSamplesPerSec = static_cast<uint32_t>(pInfo->rate);
        pWfx->wBitsPerSample = 16;
        pWfx->nBlockAlign = static_cast<uint16_t>(pInfo->channels * 16 / 8);
        pWfx->nAvgBytesPerSec = pWfx->nBlockAlign * pWfx->nSamplesPerSec;
        pWfx->cbSize = 0;
    }
    ov_clear(&file);
    return bUsable;
}

unsigned int CWaveform::StaticGetPCMSize(const void* pData, FORMAT eFormat, tWAVEFORMATEX* pWfx,
                                         unsigned int nSize)
{
    if (eFormat != FORMAT_OGG || pData == nullptr || pWfx == nullptr)
        return 0;
    OggVorbis_File file;
    MEMSOURCE source;
    if (!OpenDecoder(&file, &source, pData, nSize))
        return 0;
    unsigned int nBytes = PCMBytes(&file, pWfx->nBlockAlign);
    ov_clear(&file);
    return nBytes;
}

const void* CWaveform::GetPCM(unsigned int* pnSize)
{
    return GetSharedPCM(pnSize).get();
}

std::shared_ptr<const void> CWaveform::GetSharedPCM(unsigned int* pnSize)
{
    if (!m_bPCMTried && m_pData)
    {
        m_bPCMTried = 1;
        DecodePCM();
    }
    if (pnSize)
        *pnSize = m_pPCM ? m_nPCMSize : 0;
    return m_pPCM;
}

// One decoder for the length and the samples both, written straight into
// the buffer: only what the stream fails to deliver is zeroed.
void CWaveform::DecodePCM()
{
    void* hDecoder = nullptr;
    if (StaticConvertOpen(m_pData, FORMAT_OGG, &m_Format, m_nDataSize, &hDecoder))
    {
        OggVorbis_File* pFile = &static_cast<CONVERTER*>(hDecoder)->file;
        unsigned int nBytes = PCMBytes(pFile, m_Format.nBlockAlign);
        char* pOut = static_cast<char*>(nBytes ? malloc(nBytes) : nullptr);
        Plat_PrepareForWriting(pOut, nBytes);
        unsigned int nWritten = 0;
        while (pOut && nWritten < nBytes)
        {
            int nBitstream = 0;
            unsigned int nWant = nBytes - nWritten;
            long nRead = ov_read(pFile, pOut + nWritten,
                                 static_cast<int>(nWant < 0x40000000u ? nWant : 0x40000000u), 0, 2,
                                 1, &nBitstream);
            if (nRead <= 0)
                break;
            nWritten += static_cast<unsigned int>(nRead);
        }
        if (nWritten > 0)
        {
            memset(pOut + nWritten, 0, nBytes - nWritten);
            m_pPCM.reset(pOut, free);
            m_nPCMSize = nBytes;
        }
        else
            free(pOut);
    }
    StaticConvertClose(FORMAT_OGG, &hDecoder);
}

int CWaveform::StaticConvertOpen(const void* pData, FORMAT eFormat, tWAVEFORMATEX*,
                                 unsigned int nSize, void** ppHandle)
{
    if (eFormat != FORMAT_OGG || ppHandle == nullptr)
        return 0;
    CONVERTER* pConverter = static_cast<CONVERTER*>(calloc(1, sizeof(CONVERTER)));
    if (pConverter == nullptr)
        return 0;
    int bOpened = pData ? OpenDecoder(&pConverter->file, &pConverter->source, pData, nSize) : 0;
    *ppHandle = pConverter;
    return bOpened;
}

unsigned int CWaveform::StaticConvertRead(void* pDest, FORMAT, tWAVEFORMATEX*,
                                          unsigned int nDestSize, FORMAT eSrcFormat, void* hHandle,
                                          unsigned int nMode)
{
    if (eSrcFormat != FORMAT_OGG || hHandle == nullptr || pDest == nullptr)
        return 0;
    CONVERTER* pConverter = static_cast<CONVERTER*>(hHandle);
    char* pOut = static_cast<char*>(pDest);
    memset(pOut, 0, nDestSize);
    if (pConverter->bFailed)
        return 0;
    unsigned int nWritten = 0;
    long nResult = 1;
    while (nWritten < nDestSize)
    {
        int nBitstream = 0;
        // ov_read takes an int length; one call never needs more than that.
        unsigned int nWant = nDestSize - nWritten;
        if (nWant > 0x40000000u)
            nWant = 0x40000000u;
        nResult = ov_read(&pConverter->file, pOut + nWritten, static_cast<int>(nWant), 0, 2, 1,
                          &nBitstream);
        if (nResult <= 0)
        {
            pConverter->bFailed = nResult == OV_EBADLINK || nResult == OV_EFAULT;
            break;
        }
        nWritten += static_cast<unsigned int>(nResult);
    }
    if (nResult == 0)
    {
        if (nMode == CONVERT_ENDZERO)
            return 0;
        if (nMode == CONVERT_REWIND)
        {
            ov_raw_seek(&pConverter->file, 0);
            return 1;
        }
    }
    return nWritten;
}

int CWaveform::StaticConvertReset(FORMAT eFormat, void* hHandle)
{
    if (eFormat != FORMAT_OGG || hHandle == nullptr || static_cast<CONVERTER*>(hHandle)->bFailed)
        return 0;
    return ov_raw_seek(&static_cast<CONVERTER*>(hHandle)->file, 0) == 0 ? 1 : 0;
}

int CWaveform::StaticConvertClose(FORMAT eFormat, void** ppHandle)
{
    if (eFormat != FORMAT_OGG || ppHandle == nullptr)
        return 0;
    CONVERTER* pConverter = static_cast<CONVERTER*>(*ppHandle);
    if (pConverter)
    {
        ov_clear(&pConverter->file);
        free(pConverter);
    }
    *ppHandle = nullptr;
    return 1;
}
