#include "Vorbis.h"

#include <cstring>
#include <vorbis/vorbisenc.h>

namespace
{
void Append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<unsigned char> EncodeVorbis(const CWave& wave, float fQuality)
{
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, fQuality) != 0)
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
    while (ogg_stream_flush(&os, &page) != 0)
        Append(out, page);

    const size_t nChunk = 4096;
    size_t nPos = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        size_t n = wave.size() - nPos < nChunk ? wave.size() - nPos : nChunk;
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&vd, (int)n);
            for (size_t i = 0; i < n; ++i)
            {
                float f = wave[nPos + i];
                ppBuffer[0][i] = f > 1 ? 1 : (f < -1 ? -1 : f);
            }
            vorbis_analysis_wrote(&vd, (int)n);
            nPos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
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
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
