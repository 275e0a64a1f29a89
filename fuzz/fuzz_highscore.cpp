// The highscore file's loader. The first input byte chooses the form: with
// its low bit set the rest is the file's content, written encrypted as the
// game writes it (so the fields are reached); otherwise the rest is the raw
// file, which the loader must refuse and set aside. Every table that loads
// must hold terminated names, and a save of it must load back the same.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
struct CState
{
    CState()
    {
        char szTemplate[] = "/tmp/fuzz_highscore_XXXXXX";
        if (mkdtemp(szTemplate) == nullptr || getcwd(szHome, sizeof(szHome)) == nullptr)
            abort();
        sDir = szTemplate;
        if (!fileSys.Init(sDir.c_str(), &out) || chdir(szHome) != 0)
            abort();
    }
    std::string sDir;
    char szHome[4096];
    CTextOutDeviceNull out;
    CFileSystem fileSys;
};

void CheckNames(const HighscoreTable& table)
{
    for (int nSport = 0; nSport < SPORT_COUNT; ++nSport)
        for (int k = 0; k < HIGHSCORE_RANKS; ++k)
            if (memchr(table.GetSportTable(nSport)[k].m_szName, 0, HIGHSCORE_NAME_SIZE) == nullptr)
                abort();
    for (int k = 0; k < HIGHSCORE_RANKS; ++k)
        if (memchr(table.GetOverallTable()[k].m_szName, 0, HIGHSCORE_NAME_SIZE) == nullptr)
            abort();
    if (memchr(table.GetLastName(), 0, HIGHSCORE_NAME_SIZE) == nullptr)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CState s_state;
    if (nSize == 0)
        return 0;
    if (chdir(s_state.sDir.c_str()) != 0)
        abort();
    CFileSystem& fs = s_state.fileSys;
    if (pData[0] & 1)
    {
        CFileSystem::FILEHANDLE* pHandle =
            fs.OpenFile("Trotters.hsc", CFileSystem::ACCESS_WRITE,
                        CFileSystem::OPEN_DISK | CFileSystem::OPEN_CRYPT);
        if (pHandle == nullptr)
            abort();
        if (nSize > 1)
            fs.WriteFile(pHandle, pData + 1, static_cast<unsigned int>(nSize - 1));
        fs.CloseFile(pHandle);
    }
    else
    {
        FILE* pFile = fopen("Trotters.hsc", "wb");
        if (pFile == nullptr)
            abort();
        fwrite(pData + 1, 1, nSize - 1, pFile);
        fclose(pFile);
    }
    HighscoreTable table;
    table.Load(&fs, "Trotters.hsc");
    CheckNames(table);
    if (table.Save(&fs, "Copy.hsc"))
    {
        HighscoreTable copy;
        copy.Load(&fs, "Copy.hsc");
        if (memcmp(copy.GetOverallTable(), table.GetOverallTable(),
                   sizeof(HighscoreEntry) * HIGHSCORE_RANKS) != 0 ||
            strcmp(copy.GetLastName(), table.GetLastName()) != 0)
            abort();
    }
    // What the loader set aside is not needed again.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    if (chdir(s_state.szHome) != 0)
        abort();
    return 0;
}
