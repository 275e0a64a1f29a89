// The Ogg Vorbis check and converters on arbitrary data from memory, the way
// a sound loads and plays. Every page the input holds gets its checksum
// recomputed first, so that mutated pages reach the decoder instead of being
// dropped by the checksum test.

#include "engine/sound/Waveform.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
void FixPageChecksums(std::vector<unsigned char>& ab)
{
    size_t nPos = 0;
    while (nPos + 27 <= ab.size())
    {
        if (memcmp(&ab[nPos], "OggS", 4) != 0)
        {
            ++nPos;
            continue;
        }
        size_t nSegments = ab[nPos + 26];
        size_t nHeader = 27 + nSegments;
        if (nPos + nHeader > ab.size())
            break;
        size_t nBody = 0;
        for (size_t i = 0; i < nSegments; ++i)
            nBody += ab[nPos + 27 + i];
        if (nPos + nHeader + nBody > ab.size())
            break;
        ogg_page page;
        page.header = &ab[nPos];
        page.header_len = static_cast<long>(nHeader);
        page.body = &ab[nPos + nHeader];
        page.body_len = static_cast<long>(nBody);
        ogg_page_checksum_set(&page);
        nPos += nHeader + nBody;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<unsigned char> ab(pData, pData + nSize);
    FixPageChecksums(ab);
    const CWaveform::FORMAT OGG = CWaveform::FORMAT_OGG;
    tWAVEFORMATEX wfx = {1, 2, 44100, 44100 * 4, 4, 16, 0};
    unsigned int nBytes = static_cast<unsigned int>(ab.size());
    // The engine decodes only what loading accepted.
    if (!CWaveform::StaticCheckStream(ab.data(), nBytes))
        return 0;

    CWaveform::StaticGetPCMSize(ab.data(), OGG, &wfx, nBytes);
    void* hHandle = nullptr;
    CWaveform::StaticConvertOpen(ab.data(), OGG, &wfx, nBytes, &hHandle);
    // A bounded amount of output: a valid stream may claim hours.
    static char s_abOut[65536];
    for (int i = 0; i < 64; ++i)
    {
        unsigned int n =
            CWaveform::StaticConvertRead(s_abOut, OGG, &wfx, sizeof(s_abOut), OGG, hHandle, 0);
        if (n == 0)
            break;
    }
    CWaveform::StaticConvertReset(OGG, hHandle);
    CWaveform::StaticConvertRead(s_abOut, OGG, &wfx, 4096, OGG, hHandle, 1);
    CWaveform::StaticConvertClose(OGG, &hHandle);
    return 0;
}
