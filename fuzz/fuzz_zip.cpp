// Zip archives through the file system: the input is an archive file beside
// the game's data, as a player or a broken download may leave one. Every
// entry it names is opened the way loaders open data files, read in odd
// pieces and sought about from every origin.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"

#include <minizip/unzip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const unsigned int kZipFlags =
    CFileSystem::OPEN_ZIP | CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT;

struct CState
{
    CState()
    {
        char szTemplate[] = "/tmp/fuzz_zip_XXXXXX";
        if (mkdtemp(szTemplate) == nullptr || getcwd(szHome, sizeof(szHome)) == nullptr)
            abort();
        sDir = szTemplate;
        // The archive must be there when the file system looks for archives;
        // zip archives are opened anew for every file, so each input only
        // replaces its content.
        WriteArchive(nullptr, 0);
        if (!fileSys.Init(sDir.c_str(), &out) || chdir(szHome) != 0)
            abort();
    }
    void WriteArchive(const uint8_t* pData, size_t nSize)
    {
        FILE* pFile = fopen((sDir + "/game.arc").c_str(), "wb");
        if (pFile == nullptr)
            abort();
        if (nSize > 0)
            fwrite(pData, 1, nSize, pFile);
        fclose(pFile);
    }
    // The names the archive lists, as minizip reads its directory.
    std::vector<std::string> EntryNames()
    {
        std::vector<std::string> asNames;
        unzFile hZip = unzOpen64("game.arc");
        if (hZip == nullptr)
            return asNames;
        for (int nStatus = unzGoToFirstFile(hZip); nStatus == UNZ_OK && asNames.size() < 64;
             nStatus = unzGoToNextFile(hZip))
        {
            char szName[1024];
            if (unzGetCurrentFileInfo64(hZip, nullptr, szName, sizeof(szName), nullptr, 0, nullptr,
                                        0) == UNZ_OK)
                asNames.push_back(szName);
        }
        unzClose(hZip);
        return asNames;
    }
    std::string sDir;
    char szHome[4096];
    CTextOutDeviceNull out;
    CFileSystem fileSys;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CState s_state;
    s_state.WriteArchive(pData, nSize);
    // The file system names archives relative to its base directory.
    if (chdir(s_state.sDir.c_str()) != 0)
        abort();
    CFileSystem& fs = s_state.fileSys;
    std::vector<unsigned char> buffer(70000);
    uint32_t nSeed = static_cast<uint32_t>(nSize);
    for (const std::string& sName : s_state.EntryNames())
    {
        CFileSystem::FILEHANDLE* pHandle =
            fs.OpenFile(sName.c_str(), CFileSystem::ACCESS_READ, kZipFlags);
        if (pHandle == nullptr)
            continue;
        int64_t nLogical = fs.GetFileSize(pHandle);
        for (int nStep = 0; nStep < 16; ++nStep)
        {
            nSeed = nSeed * 1103515245u + 12345u;
            unsigned int nPiece = (nSeed >> 4) % buffer.size();
            if (fs.ReadFile(pHandle, buffer.data(), nPiece) > nPiece)
                abort();
            int64_t nRange = nLogical > 0 ? nLogical : 1;
            switch ((nSeed >> 28) & 3)
            {
            case 0:
                fs.SetFilePointer(pHandle, static_cast<int64_t>(nSeed % (nRange + 1)), 0);
                break;
            case 1:
                fs.SetFilePointer(pHandle, -static_cast<int64_t>(nSeed % 5000), 1);
                break;
            case 2:
                fs.SetFilePointer(pHandle, -static_cast<int64_t>(nSeed % (nRange + 2)), 2);
                break;
            default:
                break;
            }
        }
        fs.CloseFile(pHandle);
    }
    if (fs.OpenFile("no/such/entry", CFileSystem::ACCESS_READ, kZipFlags) != nullptr)
        abort();
    if (chdir(s_state.szHome) != 0)
        abort();
    return 0;
}
