// Encrypted reads through the file system. The first input byte chooses the
// layout: with its low bit set the rest follows a valid tag and check field
// (so the block layer is reached), otherwise the bytes are the whole file.
// Its upper bits choose the key, among keys whose unscrambling takes each of
// the prepared forms and the step-by-step one.
// The file is opened with flags that take either content and read in odd
// pieces, with seeks from every origin in between.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct CState
{
    CState()
    {
        char szTemplate[] = "/tmp/fuzz_crypt_XXXXXX";
        if (mkdtemp(szTemplate) == nullptr)
            abort();
        sDir = szTemplate;
        // Init enters the base directory; the fuzzer itself reads its corpus
        // by relative names, so the old directory is restored and the input
        // is opened by its absolute name.
        char szCwd[4096];
        if (getcwd(szCwd, sizeof(szCwd)) == nullptr || !fileSys.Init(sDir.c_str(), &out) ||
            chdir(szCwd) != 0)
            abort();
    }
    // The tag and the check field of pszKey with the default final constant.
    static std::vector<unsigned char> Header(const char* pszKey)
    {
        std::vector<unsigned char> check(pszKey, pszKey + strlen(pszKey));
        CFileSystem::StaticScrambleBlock(check.data(), static_cast<unsigned int>(check.size()),
                                         pszKey, CFileSystem::DEFAULT_CRYPT_FINAL);
        std::vector<unsigned char> header(CFileSystem::CRYPT_TAG, CFileSystem::CRYPT_TAG + 4);
        header.insert(header.end(), check.begin(), check.end());
        return header;
    }
    std::string sDir;
    CTextOutDeviceNull out;
    CFileSystem fileSys;
};

const char* const s_apszKeys[] = {
    CFileSystem::DEFAULT_CRYPT_KEY, "Xc", "Ae", "Ad", "AeXc", "AeAe", "XcXcAd", "AdAeAdXcAd"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CState s_state;
    if (nSize == 0)
        return 0;
    std::string sPath = s_state.sDir + "/input.bin";
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    const char* pszKey = s_apszKeys[(pData[0] >> 2) % (sizeof(s_apszKeys) / sizeof(s_apszKeys[0]))];
    s_state.fileSys.SetCryptKey(pszKey);
    if (pData[0] & 1)
    {
        std::vector<unsigned char> header = CState::Header(pszKey);
        fwrite(header.data(), 1, header.size(), pFile);
    }
    fwrite(pData + 1, 1, nSize - 1, pFile);
    fclose(pFile);

    CFileSystem& fs = s_state.fileSys;
    CFileSystem::FILEHANDLE* pHandle =
        fs.OpenFile(sPath.c_str(), CFileSystem::ACCESS_READ, (pData[0] & 2) ? 6 : 7);
    if (pHandle == nullptr)
        return 0;
    int64_t nLogical = fs.GetFileSize(pHandle);
    std::vector<unsigned char> buffer(3 * 32768 + 17);
    uint32_t nSeed = pData[nSize - 1] | static_cast<uint32_t>(nSize) << 8;
    for (int nStep = 0; nStep < 48; ++nStep)
    {
        nSeed = nSeed * 1103515245u + 12345u;
        unsigned int nPiece = (nSeed >> 4) % buffer.size();
        unsigned int nRead = fs.ReadFile(pHandle, buffer.data(), nPiece);
        if (nRead > nPiece)
            abort();
        switch ((nSeed >> 28) & 3)
        {
        case 0:
            fs.SetFilePointer(pHandle, static_cast<int64_t>(nSeed % (nLogical + 40000 + 1)), 0);
            break;
        case 1:
            fs.SetFilePointer(pHandle, static_cast<int64_t>(nSeed % 70000) - 35000, 1);
            break;
        case 2:
            fs.SetFilePointer(pHandle, -static_cast<int64_t>(nSeed % (nLogical + 2)), 2);
            break;
        default:
            break;
        }
    }
    fs.CloseFile(pHandle);
    return 0;
}
