// Archive reader: the input is an archive file. Open must refuse what it
// cannot trust; every entry of an archive that opens is read in pieces and
// sought about, alternating with a second entry.

#include "engine/files/Farc.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::string TempName()
{
    return "/tmp/fuzz_farc_" + std::to_string(getpid()) + ".arc";
}

void WriteInput(const std::string& sPath, const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return;
    fwrite(pData, 1, nSize, pFile);
    fclose(pFile);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const std::string s_sPath = TempName();
    WriteInput(s_sPath, pData, nSize);
    CFarc farc;
    if (!farc.Open(s_sPath.c_str()))
        return 0;
    std::vector<unsigned char> buffer(70000);
    uint32_t nSeed = nSize > 0 ? pData[nSize - 1] : 0;
    for (int i = 0; i < farc.GetFileCount(); ++i)
    {
        const char* pszPath = farc.GetFilePath(i);
        farc.ContainsFile(pszPath);
        CFarc::CFarcFile* pFile = farc.OpenFile(pszPath);
        CFarc::CFarcFile* pOther = farc.OpenFile(farc.GetFilePath((i + 1) % farc.GetFileCount()));
        if (pFile == nullptr)
        {
            delete pOther;
            continue;
        }
        for (int nStep = 0; nStep < 64; ++nStep)
        {
            nSeed = nSeed * 1103515245u + 12345u;
            unsigned int nPiece = 1 + (nSeed >> 8) % 69999;
            unsigned int n = pFile->Read(buffer.data(), nPiece);
            if (pOther)
                pOther->Read(buffer.data(), 1 + (nSeed >> 20) % 4096);
            if (n == 0)
                break;
        }
        // 64-bit: an entry of 0xFFFFFFFE bytes must not wrap the modulus to 0.
        pFile->Seek(static_cast<int64_t>(nSeed % (static_cast<uint64_t>(pFile->GetSize()) + 2)), 0);
        pFile->Seek(-static_cast<int64_t>(nSeed % 1000), 1);
        pFile->Seek(-1, 2);
        pFile->Seek(-static_cast<int64_t>(pFile->GetSize()) - 1, 2);
        pFile->Read(buffer.data(), 100);
        delete pOther;
        delete pFile;
    }
    for (int i = 0; i < farc.GetDirCount(); ++i)
        farc.ContainsDir(farc.GetDirPath(i));
    return 0;
}
