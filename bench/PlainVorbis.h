#pragma once

// vorbisfile on its own, reading from memory through the simplest source:
// what the benchmarks compare the engine's decoding with.

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace plainvorbis
{
struct SOURCE
{
    const unsigned char* p;
    size_t nSize;
    size_t nPos;
};

inline size_t Read(void* pDest, size_t nSize, size_t nCount, void* pSource)
{
    SOURCE* s = static_cast<SOURCE*>(pSource);
    size_t n = nSize ? (s->nSize - s->nPos) / nSize : 0;
    n = n < nCount ? n : nCount;
    memcpy(pDest, s->p + s->nPos, n * nSize);
    s->nPos += n * nSize;
    return n;
}

inline int Seek(void* pSource, ogg_int64_t nOffset, int nWhence)
{
    SOURCE* s = static_cast<SOURCE*>(pSource);
    ogg_int64_t nBase = nWhence == SEEK_SET ? 0 : nWhence == SEEK_CUR ? s->nPos : s->nSize;
    s->nPos = static_cast<size_t>(nBase + nOffset);
    return 0;
}

inline long Tell(void* pSource)
{
    return static_cast<long>(static_cast<SOURCE*>(pSource)->nPos);
}

// Opens the stream in abOgg through *pSource; 1 when it opened.
inline int Open(const std::vector<unsigned char>& abOgg, SOURCE* pSource, OggVorbis_File* pFile)
{
    ov_callbacks callbacks = {&Read, &Seek, nullptr, &Tell};
    *pSource = SOURCE{abOgg.data(), abOgg.size(), 0};
    return ov_open_callbacks(pSource, pFile, nullptr, 0, callbacks) == 0;
}

// Decodes the whole stream through a small buffer; the PCM bytes it gave.
inline size_t DecodeWhole(const std::vector<unsigned char>& abOgg, std::vector<char>& buffer)
{
    SOURCE source;
    OggVorbis_File file;
    if (!Open(abOgg, &source, &file))
        return 0;
    size_t nBytes = 0;
    int nBitstream;
    long n;
    while ((n = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1,
                        &nBitstream)) > 0)
        nBytes += static_cast<size_t>(n);
    ov_clear(&file);
    return nBytes;
}
// Decodes the whole stream into pcm, sized once to the stream's length as a
// loader that keeps the samples must; the PCM bytes it gave.
inline size_t DecodeInto(const std::vector<unsigned char>& abOgg, std::vector<char>& pcm)
{
    SOURCE source;
    OggVorbis_File file;
    if (!Open(abOgg, &source, &file))
        return 0;
    vorbis_info* pInfo = ov_info(&file, -1);
    ogg_int64_t nSamples = ov_pcm_total(&file, -1);
    size_t nBytes = 0;
    if (pInfo && nSamples > 0)
    {
        pcm.resize(static_cast<size_t>(nSamples) * 2 * static_cast<size_t>(pInfo->channels));
        int nBitstream;
        long n;
        while (nBytes < pcm.size() &&
               (n = ov_read(&file, pcm.data() + nBytes, static_cast<int>(pcm.size() - nBytes), 0, 2,
                            1, &nBitstream)) > 0)
            nBytes += static_cast<size_t>(n);
    }
    ov_clear(&file);
    return nBytes;
}
} // namespace plainvorbis
