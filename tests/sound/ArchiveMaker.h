/*
 * Packs each given file with zlib, lays out the whole archive in memory and writes it to disk in
 * one call. A 12-byte header comes first, then one record per file, then the packed data in the
 * same order. Everything is packed before the first record is made, because a record holds the
 * packed size and the data offset.
 */
#pragma once

// Writes an archive in the engine's own format with every file at the top
// level, for tests that load resources from archives.

#include "engine/files/Farc.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace archivemaker
{
inline void Put32(std::vector<unsigned char>* pOut, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        pOut->push_back(static_cast<unsigned char>(n >> (8 * i)));
}

// Stores the length, then differences modulo 256, so that a reader restores the name by adding
// them up from NAME_KEY; in "ab" the b is stored as 1.
inline void PutName(std::vector<unsigned char>* pOut, const std::string& sName)
{
    Put32(pOut, static_cast<uint32_t>(sName.size()));
    unsigned char nPrevious = 0;
    for (size_t i = 0; i < sName.size(); ++i)
    {
        unsigned char d = static_cast<unsigned char>(sName[i]);
        pOut->push_back(static_cast<unsigned char>(i == 0 ? d - CFarc::NAME_KEY : d - nPrevious));
        nPrevious = d;
    }
}

// Returns 1 when the archive was written.
inline int Write(const std::string& sPath,
                 const std::vector<std::pair<std::string, std::vector<unsigned char>>>& aFiles)
{
    std::vector<std::vector<unsigned char>> aPacked;
    for (const auto& file : aFiles)
    {
        uLongf nPacked = compressBound(static_cast<uLong>(file.second.size()));
        std::vector<unsigned char> packed(nPacked);
        if (compress2(packed.data(), &nPacked, file.second.data(),
                      static_cast<uLong>(file.second.size()), 9) != Z_OK)
            return 0;
        packed.resize(nPacked);
        aPacked.push_back(packed);
    }
    std::vector<unsigned char> records;
    size_t nRecordsSize = 0;
    for (const auto& file : aFiles)
        nRecordsSize += 4 + file.first.size() + 16;
    // Data begins after the header and all records: a lone tap.ogg has a record of 4 + 7 + 16 = 27
    // bytes, so its data is at 39.
    uint32_t nOffset = static_cast<uint32_t>(12 + nRecordsSize);
    std::vector<unsigned char> out = {'F', 'A', 'R', 'C'};
    Put32(&out, 0);
    Put32(&out, static_cast<uint32_t>(aFiles.size()));
    for (size_t i = 0; i < aFiles.size(); ++i)
    {
        PutName(&out, aFiles[i].first);
        Put32(&out, 0xFFFFFFFFu);
        Put32(&out, static_cast<uint32_t>(aFiles[i].second.size()));
        Put32(&out, static_cast<uint32_t>(aPacked[i].size()));
        Put32(&out, nOffset);
        nOffset += static_cast<uint32_t>(aPacked[i].size());
    }
    for (const auto& packed : aPacked)
        out.insert(out.end(), packed.begin(), packed.end());
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    int bOk = fwrite(out.data(), 1, out.size(), pFile) == out.size();
    // fclose stands first so that the file is closed after a short write too.
    return fclose(pFile) == 0 && bOk;
}
} // namespace archivemaker
