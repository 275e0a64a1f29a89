#pragma once

// One sound file held in memory, with the PCM format it decodes to, and the
// converters that decode it: all at once for short sounds uploaded whole into
// a sound buffer, or piece by piece for streamed music. The only compressed
// format is Ogg Vorbis, read by vorbisfile from the memory copy through four
// callbacks, so no file is touched while sound plays.
//
// Every converter does nothing and returns 0 unless the format is FORMAT_OGG
// and the handle (where one is taken) is not null.

#include "engine/Export.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CFileSystem;

// The Windows wave format record.
struct tWAVEFORMATEX
{
    uint16_t wFormatTag; // 1: PCM
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

class ENGINE_API CWaveform
{
public:
    enum FORMAT : int
    {
        FORMAT_NONE = 0,
        FORMAT_OGG = 2,
    };

    // What StaticConvertRead does at the end of the stream.
    enum CONVERTMODE : unsigned int
    {
        CONVERT_PLAIN = 0,   // return the bytes written
        CONVERT_REWIND = 1,  // rewind and return 1
        CONVERT_ENDZERO = 2, // return 0
    };

    CWaveform();
    ~CWaveform();
    CWaveform(const CWaveform&) = delete;
    CWaveform& operator=(const CWaveform&) = delete;

    // Loads an ".ogg" file (any case) from the engine's archives; FORMAT_NONE
    // for a missing file, another extension or data that is not Ogg Vorbis.
    FORMAT Init(CFileSystem* pFileSys, const char* pszFileName);
    void Exit();

    tWAVEFORMATEX* GetWaveFormat() { return &m_Format; }
    void* GetData() { return m_pData; }
    unsigned int GetDataSize() const { return m_nDataSize; }

    // The whole sound as 16-bit PCM in the format of GetWaveFormat, decoded on
    // the first call and kept until Exit, so that a sound uploaded into a
    // channel again (after its channel went to another sound) is not decoded
    // once more. *pnSize gets its bytes. Null when the data does not decode;
    // that is remembered too. Streams do not use it: music is decoded piece
    // by piece and never held whole.
    const void* GetPCM(unsigned int* pnSize);
    // The same samples, shared: they live while anyone holds them, after Exit
    // too, so that a channel plays them where they lie instead of a copy.
    std::shared_ptr<const void> GetSharedPCM(unsigned int* pnSize);

    // Bytes of 16-bit PCM that the whole stream decodes to, in pWfx's block
    // size; 0 when the data cannot be opened or would not fit 32 bits.
    static unsigned int StaticGetPCMSize(const void* pData, FORMAT eFormat, tWAVEFORMATEX* pWfx,
                                         unsigned int nSize);
    // Opens a decoder on the data into *ppHandle (set even when opening
    // failed, so that it is always closed); 1 when it opened.
    static int StaticConvertOpen(const void* pData, FORMAT eFormat, tWAVEFORMATEX* pWfx,
                                 unsigned int nSize, void** ppHandle);
    // Decodes into pDest, zero-filled first, up to nDestSize bytes in the
    // source's own channels and rate; see CONVERTMODE for the end.
    static unsigned int StaticConvertRead(void* pDest, FORMAT eDestFormat, tWAVEFORMATEX* pDestWfx,
                                          unsigned int nDestSize, FORMAT eSrcFormat, void* hHandle,
                                          unsigned int nMode);
    static int StaticConvertReset(FORMAT eFormat, void* hHandle);
    // Frees the decoder and nulls the handle; 1 also for a null handle.
    static int StaticConvertClose(FORMAT eFormat, void** ppHandle);

    // The memory source behind vorbisfile, with the contract of fread, fseek,
    // fclose and ftell.
    static size_t StaticOVRead(void* pDest, size_t nSize, size_t nCount, void* pSource);
    static int StaticOVSeek(void* pSource, int64_t nOffset, int nWhence);
    static int StaticOVClose(void* pSource);
    static long StaticOVTell(void* pSource);

    // 1 when the data decodes from start to end without harm to the program:
    // its setup headers hold no codebook the decoder mishandles (see
    // WaveformCheck.cpp). Nothing is decoded. Init refuses data that fails,
    // so the converters only ever see data that passed.
    static int StaticCheckStream(const void* pData, unsigned int nSize);

private:
    // Opens the data, fills *pWfx from its first logical stream and closes
    // it again; 0 for data that is not Ogg Vorbis in one or two channels.
    static int StaticReadFormat(const void* pData, unsigned int nSize, tWAVEFORMATEX* pWfx);
    void DecodePCM();

    tWAVEFORMATEX m_Format;
    void* m_pData;
    unsigned int m_nDataSize;
    std::shared_ptr<const void> m_pPCM;
    unsigned int m_nPCMSize;
    int m_bPCMTried;
};
