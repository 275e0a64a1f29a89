// Reading through the file system against the libraries underneath it:
//   - a 1.5 MB entry of an own archive against zlib's uncompress of the same
//     compressed bytes already in memory (goal: at least 0.95 of its speed);
//   - an encrypted loose file against the same content plain (goal: 0.8);
//   - a resource-cache look-up among 500 live resources.
// Run: build/bin/bench_files

#include "engine/core/TextOutDevice.h"
#include "engine/files/Farc.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Compares read speeds on one block of generated data held in several forms. Fixture() builds a
// CFixture on first use: it generates the data, compresses it, writes an archive and a plain file
// by hand, then starts the file system and lets that write the encrypted file. The read benchmarks
// go through ReadWhole or a loop of small reads into one shared buffer, and the zlib benchmark
// unpacks the very bytes stored in the archive. The resource benchmark uses the fixture only for
// its file system.
typedef std::vector<unsigned char> Bytes;
const size_t ENTRY_SIZE = 1536 * 1024;

// Script-like text with some binary runs: compresses about as well as the
// game's data.
Bytes MakeData(size_t nBytes)
{
    static const char* const s_apszWords[] = {"sprite ", "frame ", "{ ",    "} ",    "\r\n",
                                              "pig ",    "0 ",     "12 ",   "640 ",  "run",
                                              "Data/",   "hammer", ".tga ", "jump ", "// "};
    Bytes data;
    data.reserve(nBytes);
    // A fixed seed, so each run reads and compresses the same bytes.
    uint32_t x = 12345;
    while (data.size() < nBytes)
    {
        x = x * 1664525u + 1013904223u;
        // The top four bits are zero about once in 16 steps, and then 24 pseudo-random bytes
        // follow that hardly compress. Both inner loops check the size too, so the result is
        // exactly nBytes long, even if a word is cut short.
        if ((x >> 28) == 0)
        {
            for (int i = 0; i < 24 && data.size() < nBytes; ++i)
            {
                x = x * 1664525u + 1013904223u;
                data.push_back(static_cast<unsigned char>(x >> 24));
            }
            continue;
        }
        // 15 is the number of entries in s_apszWords and must change with it. The index comes from
        // the upper bits, as the low bits of such a generator repeat after short periods.
        for (const char* p = s_apszWords[(x >> 16) % 15]; *p && data.size() < nBytes; ++p)
            data.push_back(static_cast<unsigned char>(*p));
    }
    return data;
}

// Lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00.
void PutU32(Bytes* p, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        p->push_back(static_cast<unsigned char>(n >> (8 * i)));
}

// One temporary game folder for the whole run: bench.arc with "big.bin",
// and the same content as loose files, plain and encrypted.
struct CFixture
{
    CFixture()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the real folder
        // name is known only after the call.
        std::string sTemplate =
            (std::filesystem::temp_directory_path() / "trotters-bench-XXXXXX").string();
        if (mkdtemp(&sTemplate[0]) == nullptr)
            abort();
        sDir = sTemplate;
        data = MakeData(ENTRY_SIZE);
        // compressBound gives the worst case, so the first resize makes room enough. compress2
        // then sets nBound to the true length, and the second resize trims to it.
        uLongf nBound = compressBound(static_cast<uLong>(data.size()));
        compressed.resize(nBound);
        compress2(compressed.data(), &nBound, data.data(), static_cast<uLong>(data.size()), 9);
        compressed.resize(nBound);

        Bytes archive = {'F', 'A', 'R', 'C'};
        PutU32(&archive, 0);
        PutU32(&archive, 1);
        const char* pszName = "big.bin";
        PutU32(&archive, static_cast<uint32_t>(strlen(pszName)));
        // Each name byte is stored as its difference from the character before it, modulo 256, and
        // the first as its difference from NAME_KEY. After 'b' (98), 'i' (105) is stored as 7 and
        // 'g' (103) as 254.
        unsigned char nPrev = CFarc::NAME_KEY;
        for (const char* p = pszName; *p; ++p)
        {
            archive.push_back(static_cast<unsigned char>(*p - nPrev));
            nPrev = static_cast<unsigned char>(*p);
        }
        PutU32(&archive, 0xFFFFFFFFu);
        PutU32(&archive, static_cast<uint32_t>(data.size()));
        PutU32(&archive, static_cast<uint32_t>(compressed.size()));
        // The position where the compressed bytes begin. The header is 35 bytes long at this point
        // and this field adds 4, so the value is 39. It must stay the last field before the data.
        PutU32(&archive, static_cast<uint32_t>(archive.size() + 4));
        archive.insert(archive.end(), compressed.begin(), compressed.end());
        Write(sDir + "/bench.arc", archive);
        Write(sDir + "/plain.bin", data);

        if (!fileSys.Init(sDir.c_str(), &out))
            abort();
        // Written through the file system, so it can only come after Init. The flags are the same
        // 4 | 2 that the encrypted reads use.
        CFileSystem::FILEHANDLE* pHandle =
            fileSys.OpenFile("crypt.bin", CFileSystem::ACCESS_WRITE, 4 | 2);
        fileSys.WriteFile(pHandle, data.data(), static_cast<unsigned int>(data.size()));
        fileSys.CloseFile(pHandle);
        buffer.resize(data.size());
    }
    ~CFixture()
    {
        // The file system ends before its folder is deleted. The error code keeps remove_all from
        // throwing inside a destructor.
        fileSys.Exit();
        std::error_code ec;
        std::filesystem::remove_all(sDir, ec);
    }
    static void Write(const std::string& sPath, const Bytes& bytes)
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when Write returns.
        std::ofstream(sPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    std::string sDir;
    // The plain content, the exact payload of the archive entry, and the destination shared by the
    // reads, which is as long as the plain content.
    Bytes data, compressed, buffer;
    // Declared before fileSys, which was given its address, so it is destroyed after it.
    CTextOutDeviceNull out;
    CFileSystem fileSys;
};

CFixture& Fixture()
{
    static CFixture s_fixture;
    return s_fixture;
}

void ReadWhole(benchmark::State& state, const char* pszName, unsigned int nFlags)
{
    CFixture& f = Fixture();
    for (auto _ : state)
    {
        // Opening and closing are inside the timed loop, so the price is that of a whole file, not
        // just of moving its bytes.
        CFileSystem::FILEHANDLE* pHandle =
            f.fileSys.OpenFile(pszName, CFileSystem::ACCESS_READ, nFlags);
        unsigned int n = f.fileSys.ReadFile(pHandle, f.buffer.data(),
                                            static_cast<unsigned int>(f.buffer.size()));
        f.fileSys.CloseFile(pHandle);
        if (n != f.data.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(f.buffer.data());
    }
    // Counts unpacked bytes, as BM_ZlibUncompress does, so the two speeds compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ENTRY_SIZE);
}

void BM_ArchiveEntryRead(benchmark::State& state)
{
    ReadWhole(state, "big.bin", 19);
}

void BM_ZlibUncompress(benchmark::State& state)
{
    CFixture& f = Fixture();
    for (auto _ : state)
    {
        // Set again each time, because uncompress takes the room available in it and leaves the
        // length written.
        uLongf nSize = static_cast<uLongf>(f.buffer.size());
        if (uncompress(f.buffer.data(), &nSize, f.compressed.data(),
                       static_cast<uLong>(f.compressed.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(f.buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ENTRY_SIZE);
}

void BM_LoosePlainRead(benchmark::State& state)
{
    ReadWhole(state, "plain.bin", 4 | 1);
}

void BM_LooseEncryptedRead(benchmark::State& state)
{
    ReadWhole(state, "crypt.bin", 4 | 2);
}

// Reads in the small pieces a script reader asks for.
void BM_LooseEncryptedSmallReads(benchmark::State& state)
{
    CFixture& f = Fixture();
    for (auto _ : state)
    {
        CFileSystem::FILEHANDLE* pHandle =
            f.fileSys.OpenFile("crypt.bin", CFileSystem::ACCESS_READ, 4 | 2);
        unsigned int nTotal = 0, n;
        // The 1,572,864 bytes take 384 full reads, and one more that returns 0 ends the loop. By
        // then nTotal equals the buffer's size, so the loop depends on a read at the end of the
        // file writing nothing.
        while ((n = f.fileSys.ReadFile(pHandle, f.buffer.data() + nTotal, 4096)) > 0)
            nTotal += n;
        f.fileSys.CloseFile(pHandle);
        benchmark::DoNotOptimize(nTotal);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ENTRY_SIZE);
}

// Init succeeds without opening anything, so the names need no files behind them.
class CBenchResource : public CResource
{
    DECLARE_CLASS(CBenchResource)
public:
    int Init(CFileSystem*, const char*, void*) override { return 1; }
    void Exit() override {}
};

void BM_ResourceLookup(benchmark::State& state)
{
    std::vector<CResource*> apResources;
    char szName[64];
    for (int i = 0; i < 500; ++i)
    {
        snprintf(szName, sizeof(szName), "Data/Sprites/Pig%03d.spr", i);
        apResources.push_back(CResource::StaticConstructResource(
            &CBenchResource::ms_Class, &Fixture().fileSys, szName, nullptr));
    }
    // The last one loaded: the scan passes all the others.
    const char* pszLast = "DATA/SPRITES/PIG499.SPR";
    for (auto _ : state)
    {
        // The name differs from the loaded one only in case and must still give the same object.
        // Each successful look-up takes a reference, which the Release below returns.
        CResource* pFound = CResource::StaticConstructResource(
            &CBenchResource::ms_Class, &Fixture().fileSys, pszLast, nullptr);
        if (pFound != apResources.back())
            state.SkipWithError("look-up missed");
        pFound->Release();
    }
    // Gives back the references taken when the 500 were constructed.
    for (CResource* pResource : apResources)
        pResource->Release();
}
} // namespace

IMPLEMENT_CLASS(CBenchResource, CResource);

BENCHMARK(BM_ArchiveEntryRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoosePlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LooseEncryptedRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LooseEncryptedSmallReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResourceLookup)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
