// The configuration on any text, two ways. Every line feed separated line of
// the input goes through the command handler and through completion, and both
// tables are listed. Then the input is written as a configuration file and
// imported; what Export writes must read back and export to the same bytes.
#include "engine/command/Config.h"
#include "engine/core/TList.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
CTextOutDeviceNull g_out;
std::string g_sDir;

void RemoveDir()
{
    std::error_code error;
    std::filesystem::remove_all(g_sDir, error);
}

CFileSystem* FileSystem()
{
    static CFileSystem* s_pFileSys = nullptr;
    if (s_pFileSys == nullptr)
    {
        g_sDir = (std::filesystem::temp_directory_path() / "fuzz-config-XXXXXX").string();
        if (mkdtemp(&g_sDir[0]) == nullptr)
            abort();
        atexit(RemoveDir);
        s_pFileSys = new CFileSystem;
        if (!s_pFileSys->Init(g_sDir.c_str(), &g_out))
            abort();
    }
    return s_pFileSys;
}

std::string ReadAll(const char* pszName)
{
    std::ifstream file(pszName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void RunLines(const std::string& sInput)
{
    CConfig config;
    size_t nStart = 0;
    while (nStart <= sInput.size())
    {
        size_t nLF = sInput.find('\n', nStart);
        if (nLF == std::string::npos)
            nLF = sInput.size();
        std::string sLine = sInput.substr(nStart, nLF - nStart);
        config.Execute(sLine.c_str(), &g_out, nullptr);
        CTList<const char*> lNames;
        config.Execute(sLine.c_str(), &g_out, &lNames);
        nStart = nLF + 1;
    }
    config.Execute("bindlist", &g_out, nullptr);
    config.Execute("varlist", &g_out, nullptr);
    for (unsigned int nKey = 0; nKey < 256; ++nKey)
    {
        config.GetBinding(static_cast<unsigned char>(nKey), 0);
        config.GetBinding(static_cast<unsigned char>(nKey), 1);
    }
}

void RunFile(const std::string& sInput)
{
    CFileSystem* pFileSys = FileSystem();
    {
        // The file system entered its base directory, so names are relative to it.
        std::ofstream file("fuzz.cfg", std::ios::binary | std::ios::trunc);
        file.write(sInput.data(), static_cast<std::streamsize>(sInput.size()));
    }
    CConfig first;
    if (!first.Import(pFileSys, "fuzz.cfg", &g_out))
        return;
    if (!first.Export(pFileSys, "first.cfg"))
        abort();
    CConfig second;
    if (!second.Import(pFileSys, "first.cfg", &g_out) || !second.Export(pFileSys, "second.cfg"))
        abort();
    if (ReadAll("first.cfg") != ReadAll("second.cfg"))
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string sInput(reinterpret_cast<const char*>(pData), nSize);
    RunLines(sInput);
    RunFile(sInput);
    return 0;
}
