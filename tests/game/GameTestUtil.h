#pragma once

// Shared helpers of the game's tests: a temporary directory that is also the
// working directory while it lives (the game works on "."), the game as the
// build ships it, and the shared message sink.

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <filesystem>
#include <string>

namespace gametest
{
using ::CTempDir;

// Where the build puts the game's archive.
static const char* const kShippedArchive = TROTTERS_BINARY_DIR "/game/data.arc";

// Puts the game as the build ships it into sDir: the archive and the default
// configuration. The default comes from the generated data, never from the
// game directory, whose "Trotters.cfg" is the player's own once they have
// played. 0 when the data is not built.
inline int InstallShippedGame(const std::string& sDir)
{
    const std::string sConfig = TROTTERS_BINARY_DIR "/data-tree/Trotters.cfg";
    if (!std::filesystem::exists(kShippedArchive) || !std::filesystem::exists(sConfig))
        return 0;
    std::filesystem::copy_file(kShippedArchive, sDir + "/data.arc");
    std::filesystem::copy_file(sConfig, sDir + "/Trotters.cfg");
    return 1;
}

// Enters a directory for the lifetime of the object.
class CWorkingDir
{
public:
    explicit CWorkingDir(const std::string& sPath) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(sPath);
    }
    ~CWorkingDir()
    {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }

private:
    std::filesystem::path m_old;
};
// Keeps the working directory for the lifetime of the object: the file
// system enters its base directory when it starts, and a test's temporary
// base directory must not stay the process's working directory once it is gone.
class CKeepWorkingDir
{
public:
    CKeepWorkingDir() : m_old(std::filesystem::current_path()) {}
    ~CKeepWorkingDir()
    {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }

private:
    std::filesystem::path m_old;
};

// A file of the game in sDir as the game reads it (loose, encrypted or from
// an archive); empty when there is none. The working directory stays.
inline std::string ReadArchived(const std::string& sDir, const char* pszName)
{
    CKeepWorkingDir cwd;
    CFileSystem fs;
    CTextOutDeviceNull null;
    fs.Init(sDir.c_str(), &null);
    CFileSystem::FILEHANDLE* pHandle =
        fs.OpenFile(pszName, CFileSystem::ACCESS_READ,
                    CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_ARCHIVES);
    std::string s;
    if (pHandle)
    {
        s.resize(static_cast<size_t>(fs.GetFileSize(pHandle)));
        s.resize(fs.ReadFile(pHandle, &s[0], static_cast<unsigned int>(s.size())));
        fs.CloseFile(pHandle);
    }
    fs.Exit();
    return s;
}
} // namespace gametest
