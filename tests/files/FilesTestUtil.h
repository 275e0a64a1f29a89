/*
 * Tests use these helpers to put files on the host for the engine to read, or to look at the raw
 * bytes the engine wrote. The archive builder only collects records at first; Build lays them out
 * and leaves them unchanged, so a test can alter a record between adding it and building. The
 * result is a 12-byte header, the directory records, the file records and then the packed contents
 * in the order the files were added.
 */
#pragma once

// Shared helpers of the file tests: a temporary directory, whole-file access
// on the host, a message sink, and a builder of archives in the engine's own
// format that can also write the broken ones.

#include "engine/core/TextOutDevice.h"
#include "engine/files/Farc.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace filestest
{
typedef std::vector<unsigned char> Bytes;

using ::CTempDir;

// Missing parent directories are made first, because an ofstream creates a file but no directory.
// An existing file is replaced as a whole.
inline void WriteBytes(const std::string& sPath, const Bytes& data)
{
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

inline void WriteText(const std::string& sPath, const std::string& sText)
{
    WriteBytes(sPath, Bytes(sText.begin(), sText.end()));
}

inline Bytes ReadBytes(const std::string& sPath)
{
    // Binary mode and stream buffer iterators deliver each byte as stored; istream_iterator would
    // skip white space. A file that cannot be opened gives an empty result, just like an empty
    // file.
    std::ifstream in(sPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& sPath)
{
    Bytes data = ReadBytes(sPath);
    return std::string(data.begin(), data.end());
}

// Compressible, deterministic bytes: words of a small vocabulary, numbers.
inline Bytes MakeData(size_t nBytes, uint32_t nSeed = 1)
{
    static const char* const s_apszWords[] = {"pig ",   "sprint ", "hurdle ", "javelin ", "hammer ",
                                              "rope ",  "jump ",   "weight ", "\r\n",     "12 ",
                                              "score ", "{ ",      "} "};
    Bytes data;
    data.reserve(nBytes + 16);
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes on every host, and a
    // shorter result is a prefix of a longer one with the same seed.
    uint32_t x = nSeed * 2654435761u + 1;
    while (data.size() < nBytes)
    {
        x = x * 1664525u + 1013904223u;
        // The word is picked from the upper bits, since the low bits of such a generator repeat in
        // short cycles.
        const char* psz = s_apszWords[(x >> 16) % (sizeof(s_apszWords) / sizeof(s_apszWords[0]))];
        // The last word is cut off where needed, so the result has exactly nBytes bytes.
        while (*psz && data.size() < nBytes)
            data.push_back(static_cast<unsigned char>(*psz++));
        // The low byte is 7 once in 256 draws; the extra byte can have any value, so the data is
        // not pure text.
        if ((x & 0xFF) == 7 && data.size() < nBytes)
            data.push_back(static_cast<unsigned char>(x >> 24));
    }
    return data;
}

// Records are written exactly as given; negative sizes and offsets are filled
// in from the data, so a test states only the fields it breaks.
class CArchiveBuilder
{
public:
    struct DIRREC
    {
        std::string sName;
        int32_t nParent;
    };
    struct FILEREC
    {
        std::string sName;
        int32_t nDir;
        Bytes data;
        // These fields are wider than the 32 bits stored, so that -1 can mean "take it from the
        // data" while a test can still state any value up to 4294967295.
        int64_t nSize = -1;
        int64_t nCompressedSize = -1;
        int64_t nOffset = -1;
        Bytes compressed; // empty: zlib of data
    };

    // The returned index serves as nParent or nDir of later records. The parent is not checked, so
    // it may name a missing directory or the record itself.
    int AddDir(const std::string& sName, int32_t nParent)
    {
        m_aDirs.push_back({sName, nParent});
        return static_cast<int>(m_aDirs.size()) - 1;
    }
    // The reference points into m_aFiles and holds only until the next AddFile, which may move the
    // records. Set overrides on it at once.
    FILEREC& AddFile(const std::string& sName, int32_t nDir, const Bytes& data)
    {
        FILEREC file;
        file.sName = sName;
        file.nDir = nDir;
        file.data = data;
        m_aFiles.push_back(file);
        return m_aFiles.back();
    }
    FILEREC& AddFile(const std::string& sName, int32_t nDir, const std::string& sText)
    {
        return AddFile(sName, nDir, Bytes(sText.begin(), sText.end()));
    }

    Bytes Build() const
    {
        std::vector<Bytes> aCompressed;
        // Adds up header and records to find where the contents start. A lone file "shadow.txt"
        // without directories gives 12 + 20 + 10 = 42, the offset written for it.
        size_t nTable = 12;
        for (const DIRREC& dir : m_aDirs)
            nTable += 8 + dir.sName.size();
        for (const FILEREC& file : m_aFiles)
        {
            nTable += 20 + file.sName.size();
            Bytes packed = file.compressed;
            // Even empty data packs to a few bytes of zlib framing, so an empty vector is free to
            // mean "not given".
            if (packed.empty())
            {
                uLongf nBound = compressBound(static_cast<uLong>(file.data.size()));
                packed.resize(nBound);
                // nBound goes in as the capacity and comes back as the packed length, hence the
                // second resize.
                compress2(packed.data(), &nBound, file.data.data(),
                          static_cast<uLong>(file.data.size()), 9);
                packed.resize(nBound);
            }
            aCompressed.push_back(packed);
        }
        Bytes out = {'F', 'A', 'R', 'C'};
        // An override changes only the number in the header; the records that were added are all
        // still written.
        PutU32(&out, m_nDirCount >= 0 ? static_cast<uint32_t>(m_nDirCount)
                                      : static_cast<uint32_t>(m_aDirs.size()));
        PutU32(&out, m_nFileCount >= 0 ? static_cast<uint32_t>(m_nFileCount)
                                       : static_cast<uint32_t>(m_aFiles.size()));
        for (const DIRREC& dir : m_aDirs)
        {
            PutName(&out, dir.sName);
            PutU32(&out, static_cast<uint32_t>(dir.nParent));
        }
        size_t nOffset = nTable;
        for (size_t i = 0; i < m_aFiles.size(); ++i)
        {
            const FILEREC& file = m_aFiles[i];
            PutName(&out, file.sName);
            PutU32(&out, static_cast<uint32_t>(file.nDir));
            PutU32(&out, static_cast<uint32_t>(file.nSize >= 0 ? file.nSize : file.data.size()));
            PutU32(&out, static_cast<uint32_t>(file.nCompressedSize >= 0 ? file.nCompressedSize
                                                                         : aCompressed[i].size()));
            PutU32(&out, static_cast<uint32_t>(file.nOffset >= 0 ? file.nOffset : nOffset));
            // Advances by the real packed size even if the record states another size or offset,
            // so one broken record leaves those after it correct.
            nOffset += aCompressed[i].size();
        }
        for (const Bytes& packed : aCompressed)
            out.insert(out.end(), packed.begin(), packed.end());
        return out;
    }

    static void PutU32(Bytes* pOut, uint32_t n)
    {
        // Least significant byte first, whatever the host's own order: 0x01020304 becomes 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i)
            pOut->push_back(static_cast<unsigned char>(n >> (8 * i)));
    }
    static void PutName(Bytes* pOut, const std::string& sName)
    {
        PutU32(pOut, static_cast<uint32_t>(sName.size()));
        // Each character is stored as its difference, modulo 256, from the plain character before
        // it, the first one from NAME_KEY. In "ab" the second byte is 'b' - 'a' = 1. The length in
        // front stays plain.
        unsigned char nPrev = CFarc::NAME_KEY;
        for (char c : sName)
        {
            pOut->push_back(static_cast<unsigned char>(static_cast<unsigned char>(c) - nPrev));
            nPrev = static_cast<unsigned char>(c);
        }
    }

    std::vector<DIRREC> m_aDirs;
    std::vector<FILEREC> m_aFiles;
    int64_t m_nDirCount = -1; // header overrides
    int64_t m_nFileCount = -1;
};
} // namespace filestest
