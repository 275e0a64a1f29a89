#include "engine/sound/Waveform.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>

// The decoder trusts the codebooks of a stream's setup header further than
// it should, in two ways that fuzzing found:
// - a codebook of dimension 0, or one whose entries are all unused (the
//   decoder then leaves its dimension at 0), passes its checks and later
//   divides by zero (or loops for ever) while audio packets are decoded;
// - a codebook whose code lengths do not make a complete code tree (more or
//   fewer codes than the tree holds, one lone code aside) passes the header
//   checks but fails when the decoder builds its tables on the first audio
//   packet. That read fails cleanly, but the decoder keeps the books it had
//   not built yet as zeros, and a read after a rewind decodes with them and
//   divides by zero in its residue decoder.
// Such books never come from an encoder, so a stream that has one is refused
// before the decoder sees it. The check reads the setup header of every
// logical Vorbis stream up to the end of its codebooks: no decoding, no
// process of its own. The converters also never read a decoder again once it
// failed to set itself up (WaveformConvert.cpp).
namespace
{
int ILog(unsigned int n)
{
    int nBits = 0;
    while (n)
    {
        ++nBits;
        n >>= 1;
    }
    return nBits;
}

// The largest r with r^dim <= entries: the value count of a lattice book.
long Lookup1Values(long nEntries, long nDim)
{
    long r = 1;
    for (;;)
    {
        long nPower = 1;
        for (long i = 0; i < nDim && nPower <= nEntries; ++i)
            nPower *= r + 1;
        if (nPower > nEntries)
            return r;
        ++r;
    }
}

// The code lengths of one book, summed as shares of a code tree 32 levels
// deep: a complete tree holds exactly 2^32. The decoder builds its tables
// only for a complete tree, or for a single used entry (a code of no bits).
struct CODETREE
{
    uint64_t nShares = 0;
    long nUsed = 0;
    void Add(long nLength, long nCount)
    {
        nShares += (uint64_t(1) << (32 - nLength)) * static_cast<uint64_t>(nCount);
        nUsed += nCount;
    }
    int Buildable() const { return nUsed == 1 || nShares == (uint64_t(1) << 32); }
};

// 1 when every codebook of the setup packet has a dimension of at least 1
// and code lengths the decoder can build its tables from, or when the packet
// is cut short before one that has not (the decoder refuses such a header
// itself).
int CodebooksUsable(unsigned char* pPacket, long nBytes)
{
    oggpack_buffer bits;
    oggpack_readinit(&bits, pPacket, static_cast<int>(nBytes));
    if (oggpack_read(&bits, 8) != 5)
        return 1;
    for (int i = 0; i < 6; ++i)
        oggpack_read(&bits, 8);
    long nBooks = oggpack_read(&bits, 8) + 1;
    for (long nBook = 0; nBook < nBooks; ++nBook)
    {
        if (oggpack_read(&bits, 24) != 0x564342)
            return 1;
        long nDim = oggpack_read(&bits, 16);
        long nEntries = oggpack_read(&bits, 24);
        if (nDim < 0 || nEntries < 0)
            return 1;
        if (nDim == 0)
            return 0;
        if (nEntries == 0)
            return 0;
        CODETREE tree;
        long nOrdered = oggpack_read(&bits, 1);
        if (nOrdered == 0)
        {
            long nSparse = oggpack_read(&bits, 1);
            for (long e = 0; e < nEntries; ++e)
            {
                if (nSparse && oggpack_read(&bits, 1) <= 0)
                    continue;
                long nLength = oggpack_read(&bits, 5);
                if (nLength < 0)
                    return 1;
                tree.Add(nLength + 1, 1);
            }
        }
        else if (nOrdered == 1)
        {
            long nLength = oggpack_read(&bits, 5) + 1;
            long nEntry = 0;
            while (nEntry < nEntries)
            {
                long nCount =
                    oggpack_read(&bits, ILog(static_cast<unsigned int>(nEntries - nEntry)));
                if (nCount < 0 || nEntry + nCount > nEntries || nLength > 32)
                    return 1; // the decoder refuses these itself
                if (nCount == 0 && nEntry < nEntries)
                    return 1; // and a run that never ends
                tree.Add(nLength++, nCount);
                nEntry += nCount;
            }
        }
        else
            return 1;
        if (!tree.Buildable())
            return 0;
        long nLookup = oggpack_read(&bits, 4);
        if (nLookup == 1 || nLookup == 2)
        {
            oggpack_read(&bits, 32);
            oggpack_read(&bits, 32);
            long nValueBits = oggpack_read(&bits, 4) + 1;
            oggpack_read(&bits, 1);
            long nValues = nLookup == 1 ? Lookup1Values(nEntries, nDim) : nEntries * nDim;
            for (long v = 0; v < nValues; ++v)
            {
                if (oggpack_read(&bits, static_cast<int>(nValueBits)) < 0)
                    return 1;
            }
        }
        else if (nLookup != 0)
            return 1;
    }
    return 1;
}

int HeadersUsable(const void* pData, unsigned int nSize)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* pBuffer = ogg_sync_buffer(&sync, static_cast<long>(nSize));
    if (pBuffer == nullptr)
    {
        ogg_sync_clear(&sync);
        return 0;
    }
    memcpy(pBuffer, pData, nSize);
    ogg_sync_wrote(&sync, static_cast<long>(nSize));

    // One logical stream at a time is followed from its first page to its
    // third packet, the setup header.
    int bUsable = 1;
    int bFollowing = 0;
    int nPackets = 0;
    ogg_stream_state stream;
    ogg_page page;
    for (;;)
    {
        int nResult = ogg_sync_pageout(&sync, &page);
        if (nResult == 0)
            break;
        if (nResult < 0)
            continue;
        if (ogg_page_bos(&page))
        {
            if (bFollowing)
                ogg_stream_clear(&stream);
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            bFollowing = 1;
            nPackets = 0;
        }
        if (!bFollowing || ogg_page_serialno(&page) != stream.serialno || nPackets >= 3)
            continue;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (nPackets < 3 && ogg_stream_packetout(&stream, &packet) == 1)
        {
            ++nPackets;
            if (nPackets == 1 && (packet.bytes < 7 || packet.packet[0] != 1 ||
                                  memcmp(packet.packet + 1, "vorbis", 6) != 0))
                nPackets = 3; // not a Vorbis stream: the decoder skips it
            else if (nPackets == 3 && !CodebooksUsable(packet.packet, packet.bytes))
                bUsable = 0;
        }
    }
    if (bFollowing)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return bUsable;
}
} // namespace

int CWaveform::StaticCheckStream(const void* pData, unsigned int nSize)
{
    return pData != nullptr && HeadersUsable(pData, nSize);
}
