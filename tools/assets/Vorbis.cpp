/*
 * Encodes float waves as Ogg Vorbis in memory and controls how loud they come out after decoding.
 * WriteSound hands its channels to EncodeWithPeak, which scales them, encodes them with
 * EncodeVorbis and measures the outcome with DecodedPeak, repeating with a smaller gain while the
 * peak is too high. An empty vector stands for failure on the encoding side and -1 on the decoding
 * side, and WriteSound turns both into 0.
 */
#include "Vorbis.h"

#include "Writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace
{
// The page only points into memory owned by the ogg stream, which later calls on that stream may
// reuse, so both parts are copied at once.
void Append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<unsigned char> EncodeVorbis(const std::vector<const CWave*>& channels, float fQuality)
{
    std::vector<unsigned char> out;
    const int nChannels = (int)channels.size();
    // The sample loop takes its length from the first channel, so a shorter second one would be
    // read past its end.
    if (nChannels < 1 || nChannels > 2 ||
        (nChannels == 2 && channels[0]->size() != channels[1]->size()))
        return out;
    const CWave& wave = *channels[0];
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nChannels, kRate, fQuality) != 0)
    {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Trotters");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x54524F54); // a fixed serial: the same bytes every run

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the three header packets out now, because Vorbis audio has to begin on a
    // fresh page.
    while (ogg_stream_flush(&os, &page) != 0)
        Append(out, page);

    const size_t nChunk = 4096;
    size_t nPos = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        // A wave of 10000 samples is fed as 4096, 4096 and 1808; the next round finds n == 0,
        // which tells the encoder that the input is over. An empty wave gets there in the first
        // round.
        size_t n = wave.size() - nPos < nChunk ? wave.size() - nPos : nChunk;
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&vd, (int)n);
            for (int c = 0; c < nChannels; ++c)
            {
                for (size_t i = 0; i < n; ++i)
                {
                    float f = (*channels[c])[nPos + i];
                    ppBuffer[c][i] = f > 1 ? 1 : (f < -1 ? -1 : f);
                }
            }
            vorbis_analysis_wrote(&vd, (int)n);
            nPos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            // With no packet passed here, the block goes through the bitrate manager, and the
            // finished packets are fetched from it below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0)
                {
                    Append(out, page);
                    if (ogg_page_eos(&page))
                        bEnd = true;
                }
            }
        }
        if (n == 0)
            bEnd = true;
    }
    while (ogg_stream_flush(&os, &page) != 0)
        Append(out, page);
    // The info goes last, since the encoder state set up from it still refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

namespace
{
// Read position in a stream that the caller owns; the vector must outlive the decoder using it.
struct SMemory
{
    const std::vector<unsigned char>* pData;
    size_t nPos;
};

// Follows the fread contract: it copies at most what is left and returns whole items, so 0 tells
// the decoder that the data has ended.
size_t ReadMemory(void* pOut, size_t nSize, size_t nCount, void* pSource)
{
    SMemory* pMem = static_cast<SMemory*>(pSource);
    size_t nLeft = pMem->pData->size() - pMem->nPos;
    size_t nBytes = nSize * nCount < nLeft ? nSize * nCount : nLeft;
    memcpy(pOut, pMem->pData->data() + pMem->nPos, nBytes);
    pMem->nPos += nBytes;
    return nSize ? nBytes / nSize : 0;
}
} // namespace

double DecodedPeak(const std::vector<unsigned char>& data)
{
    SMemory mem = {&data, 0};
    // Without a seek function vorbisfile treats the source as a plain forward stream, and without
    // a close function the memory stays with the caller.
    ov_callbacks callbacks = {ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, callbacks) != 0)
        return -1;
    double fPeak = 0;
    char aBuffer[8192];
    int nSection = 0;
    long nRead;
    // 16-bit little-endian signed, as the game's decoder reads it.
    while ((nRead = ov_read(&vf, aBuffer, sizeof(aBuffer), 0, 2, 1, &nSection)) > 0)
    {
        for (long i = 0; i + 1 < nRead; i += 2)
        {
            // The unsigned casts keep a low byte of 128 or more from spreading its sign over the
            // high byte. Bytes 0x00 0xC0 give -16384, a magnitude of 0.5.
            int16_t n = (int16_t)((unsigned char)aBuffer[i] | ((unsigned char)aBuffer[i + 1] << 8));
            double f = std::fabs(n / 32768.0);
            fPeak = f > fPeak ? f : fPeak;
        }
    }
    ov_clear(&vf);
    // The loop stops on 0 at the end and on a negative value for an error; a damaged stream thus
    // yields -1 even if earlier samples decoded.
    return nRead < 0 ? -1 : fPeak;
}

std::vector<unsigned char> EncodeWithPeak(std::vector<CWave> channels, double fPeak, float fQuality)
{
    double fMax = 0;
    for (const CWave& w : channels)
        for (float f : w)
            fMax = std::fabs(f) > fMax ? std::fabs(f) : fMax;
    // One factor from the loudest sample of all channels keeps the stereo balance. A peak of 0.8
    // with 0.5 wanted gives 0.625; silence keeps 1 and avoids dividing by zero.
    double fScale = fMax > 0 ? fPeak / fMax : 1;
    std::vector<unsigned char> data;
    // Each retry scales the waves left by the previous try, so the new factor is relative to the
    // last decoded peak: 0.8 wanted and 0.9 found give about 0.876. After four misses the result
    // is empty.
    for (int nTry = 0; nTry < 4; ++nTry)
    {
        for (CWave& w : channels)
            Gain(w, fScale);
        std::vector<const CWave*> apChannels;
        for (const CWave& w : channels)
            apChannels.push_back(&w);
        data = EncodeVorbis(apChannels, fQuality);
        double fGot = DecodedPeak(data);
        if (fGot < 0)
            return {};
        if (fGot <= fPeak)
            return data;
        // A little below the ratio: the coding error does not scale exactly.
        fScale = fPeak / fGot * 0.985;
    }
    return {};
}

int WriteSound(CWriter& writer, const std::string& strName, std::vector<CWave> channels,
               double fPeak)
{
    std::vector<unsigned char> data = EncodeWithPeak(std::move(channels), fPeak, 0.3f);
    // A failed encoding never reaches the writer and so does not raise its error count; the
    // returned 0 is the only sign of it.
    return !data.empty() && writer.WriteFile(strName, data);
}
