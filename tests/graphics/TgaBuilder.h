#pragma once

// Builds TGA files in memory for the tests: a header from its fields, then
// whatever bytes the test appends.

#include <cstdint>
#include <vector>

struct TgaBuilder
{
    std::vector<uint8_t> aBytes;

    TgaBuilder(unsigned nType, unsigned nWidth, unsigned nHeight, unsigned nDepth,
               unsigned nColorMapLength = 0, unsigned nColorMapBits = 0, unsigned nIdLength = 0,
               unsigned nColorMapType = 0)
    {
        aBytes.assign(18, 0);
        aBytes[0] = static_cast<uint8_t>(nIdLength);
        aBytes[1] = static_cast<uint8_t>(nColorMapType);
        aBytes[2] = static_cast<uint8_t>(nType);
        aBytes[5] = static_cast<uint8_t>(nColorMapLength);
        aBytes[6] = static_cast<uint8_t>(nColorMapLength >> 8);
        aBytes[7] = static_cast<uint8_t>(nColorMapBits);
        aBytes[12] = static_cast<uint8_t>(nWidth);
        aBytes[13] = static_cast<uint8_t>(nWidth >> 8);
        aBytes[14] = static_cast<uint8_t>(nHeight);
        aBytes[15] = static_cast<uint8_t>(nHeight >> 8);
        aBytes[16] = static_cast<uint8_t>(nDepth);
        for (unsigned i = 0; i < nIdLength; ++i)
            aBytes.push_back(0xEE);
    }
    TgaBuilder& Bytes(std::initializer_list<unsigned> a)
    {
        for (unsigned v : a)
            aBytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // A 32-bit pixel 0xAARRGGBB as the file stores it.
    TgaBuilder& Argb(uint32_t v)
    {
        return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24});
    }
};
