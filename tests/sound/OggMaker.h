/*
 * Synthesizes sine tones and encodes them with libvorbis into a complete Ogg stream held in a byte
 * vector. Samples pass from the analysis buffer to blocks, from blocks to packets and from packets
 * to pages, and each finished page is appended to the output. The three header packets have to go
 * in before any audio, and the encoder has to be told of the end before the last page comes out.
 */
#pragma once

// Makes Ogg Vorbis files in memory from synthesized samples, for the sound
// tests and benchmarks: every sound they play is made here.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace oggmaker
{
// Interleaved 16-bit samples of a sine tone; each channel gets its own
// frequency (nHz, then 1.5 times as high) so that channels can be told apart.
inline std::vector<int16_t> Tone(int nChannels, int nRate, int nFrames, double fHz,
                                 double fAmplitude = 0.5)
{
    std::vector<int16_t> anSamples(static_cast<size_t>(nFrames) * nChannels);
    for (int i = 0; i < nFrames; ++i)
    {
        for (int c = 0; c < nChannels; ++c)
        {
            double f = fHz * (c == 0 ? 1.0 : 1.5);
            // The peak is 32767 times fAmplitude, so 0.4 gives about 13107. The index is widened
            // before multiplying so that long tones do not overflow an int.
            anSamples[static_cast<size_t>(i) * nChannels + c] =
                static_cast<int16_t>(32767.0 * fAmplitude * sin(2.0 * M_PI * f * i / nRate));
        }
    }
    return anSamples;
}

inline void AppendPage(std::vector<unsigned char>* pOut, const ogg_page& page)
{
    // The page only points into the stream's own buffers, which later libogg calls reuse, so its
    // bytes are copied at once.
    pOut->insert(pOut->end(), page.header, page.header + page.header_len);
    pOut->insert(pOut->end(), page.body, page.body + page.body_len);
}

// Encodes interleaved samples at the given quality (-0.1 to 1).
inline std::vector<unsigned char> Encode(const std::vector<int16_t>& anSamples, int nChannels,
                                         int nRate, float fQuality = 0.4f)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, nChannels, nRate, fQuality) != 0)
    {
        // A mode the encoder refuses gives an empty vector.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 12345);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even when they do not fill a page, since Vorbis audio has to
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(&out, page);

    const int nChunk = 1024;
    size_t nFrames = anSamples.size() / nChannels;
    size_t nDone = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        size_t nNow = nFrames - nDone < static_cast<size_t>(nChunk) ? nFrames - nDone : nChunk;
        // Writing zero frames marks the end of the input; the final page then carries the end flag
        // that stops the outer loop. 3000 frames go in as 1024, 1024, 952 and then 0.
        if (nNow == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, static_cast<int>(nNow));
            for (size_t i = 0; i < nNow; ++i)
                for (int c = 0; c < nChannels; ++c)
                    ppBuffer[c][i] = anSamples[(nDone + i) * nChannels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(nNow));
            nDone += nNow;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                {
                    AppendPage(&out, page);
                    if (ogg_page_eos(&page))
                        bEnd = true;
                }
            }
        }
    }
    // The block goes before the analysis state it belongs to, and the info last because that state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
} // namespace oggmaker
