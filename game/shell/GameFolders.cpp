/*
 * Works out where a run reads its data and where it writes, and makes the player's folder ready
 * for use. FindGameFolders must come first, because PreparePlayerFolder works on the two paths it
 * stores in GAMEFOLDERS. Reasons that stop the start go to an error text, while the outcome of
 * moving files or creating the configuration is only noted, and the game may go on.
 */
#include "game/shell/GameFolders.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Folders.h"
#include "game/shell/Options.h"

#include <cstdio>
#include <vector>

#ifndef TROTTERS_DATA_FROM_BINDIR
// A build may define its own path. It has to be a string literal, since it is joined to "/" by
// literal concatenation, and it is relative to the program's folder.
#define TROTTERS_DATA_FROM_BINDIR "../share/trotters"
#endif

// The count below has to follow this list: the loop that moves the files runs by it.
const char* const g_apszPlayerFiles[] = {"Trotters.cfg", "Trotters.hsc", "Trotters-K.hsc"};
const int g_nPlayerFileCount = 3;

namespace
{
const char* const kConfigName = "Trotters.cfg";

// Gives an empty string when the path cannot be resolved, which FindGameFolders treats as a
// failure.
std::string FullPath(const std::string& sPath)
{
    char sz[4096];
    return CFolders::StaticGetFullPath(sPath.c_str(), sz, sizeof(sz)) ? std::string(sz)
                                                                      : std::string();
}

// Both strings are handed to every format; one with a single %s ignores the second. Text beyond
// 8191 characters is cut off.
std::string Format(const char* pszFormat, const std::string& a, const std::string& b = "")
{
    char sz[8192];
    snprintf(sz, sizeof(sz), pszFormat, a.c_str(), b.c_str());
    return sz;
}

// Copies the shipped default configuration out of the archives, keeping its
// content layer as it is.
int CreateDefaultConfig(const GAMEFOLDERS& folders, std::string* psNotes)
{
    // The file system's own messages are dropped here; the player reads the outcome in the notes.
    CTextOutDeviceNull quiet;
    CFileSystem fs;
    if (!fs.Init(folders.sUserDir.c_str(), &quiet, folders.sDataDir.c_str()))
        return 0;
    // Either content layer is accepted for reading. The flags name the archives but not the disk,
    // whereas the write further down names only the disk.
    const unsigned int nAnyContent = CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT;
    CFileSystem::FILEHANDLE* pIn =
        fs.OpenFile(kConfigName, CFileSystem::ACCESS_READ,
                    nAnyContent | CFileSystem::OPEN_ARCHIVES | CFileSystem::OPEN_ZIP);
    if (pIn == nullptr)
    {
        *psNotes += Format("No shipped default \"%s\" in \"%s\".\n", kConfigName, folders.sDataDir);
        return 0;
    }
    std::vector<unsigned char> aBytes(static_cast<size_t>(fs.GetFileSize(pIn)));
    // An empty default skips the read, as there is no buffer to read into. It then counts as fully
    // read, 0 of 0 bytes, and an empty file is created.
    unsigned int nRead =
        aBytes.empty() ? 0
                       : fs.ReadFile(pIn, aBytes.data(), static_cast<unsigned int>(aBytes.size()));
    // Has to be asked while the handle is still open.
    unsigned int nContent = fs.IsFileCrypt(pIn) ? CFileSystem::OPEN_CRYPT : CFileSystem::OPEN_PLAIN;
    fs.CloseFile(pIn);
    // After a short read no output is opened, so a cut-off configuration never reaches the
    // player's folder.
    CFileSystem::FILEHANDLE* pOut =
        nRead == aBytes.size()
            ? fs.OpenFile(kConfigName, CFileSystem::ACCESS_WRITE, nContent | CFileSystem::OPEN_DISK)
            : nullptr;
    int bOk = pOut && fs.WriteFile(pOut, aBytes.data(), nRead) == nRead;
    if (pOut)
        fs.CloseFile(pOut);
    // The file is looked for on the disk after the close, because successful writes alone do not
    // show that it is in place.
    std::string sTarget = folders.sUserDir + "/" + kConfigName;
    bOk = bOk && CFolders::StaticFileExists(sTarget.c_str());
    *psNotes += Format(bOk ? "Created \"%s\" from the shipped default.\n"
                           : "Could not create \"%s\" from the shipped default.\n",
                       sTarget);
    return bOk;
}
} // namespace

int FindGameFolders(const GAMEOPTIONS& options, GAMEFOLDERS* pFolders, std::string* psError)
{
    if (options.pszDataDir)
    {
        // A folder named by option only has to exist; unlike the candidates below it is not
        // searched for an archive.
        pFolders->sDataDir = FullPath(options.pszDataDir);
        if (pFolders->sDataDir.empty() || !CFolders::StaticIsDirectory(pFolders->sDataDir.c_str()))
        {
            *psError = Format("The data folder \"%s\" does not exist.\n", options.pszDataDir);
            return 0;
        }
    }
    else
    {
        char szProgram[4096];
        if (!CFolders::StaticGetProgramDir(szProgram, sizeof(szProgram)))
        {
            *psError =
                "The program's own folder is unknown; name the data folder with --data-dir.\n";
            return 0;
        }
        // For a program in /usr/bin the default gives /usr/bin/../share/trotters, which is
        // /usr/share/trotters; one in build/bin reaches build/game by the second path.
        const std::string asCandidates[] = {std::string(szProgram) + "/" TROTTERS_DATA_FROM_BINDIR,
                                            std::string(szProgram) + "/../game"};
        pFolders->sDataDir.clear();
        for (const std::string& sCandidate : asCandidates)
        {
            // Existing is not enough: a candidate without an archive is passed over, and the first
            // one that has an archive wins.
            if (CFolders::StaticHasArchive(sCandidate.c_str()))
            {
                pFolders->sDataDir = FullPath(sCandidate);
                break;
            }
        }
        if (pFolders->sDataDir.empty())
        {
            *psError = Format("The game's data was not found in \"%s\" nor in \"%s\"; name its "
                              "folder with --data-dir.\n",
                              asCandidates[0], asCandidates[1]);
            return 0;
        }
    }

    if (options.pszUserDir)
    {
        // A folder named by option is created already here, the default one only in
        // PreparePlayerFolder.
        if (!CFolders::StaticMakeDirs(options.pszUserDir))
        {
            *psError =
                Format("The player's folder \"%s\" cannot be created.\n", options.pszUserDir);
            return 0;
        }
        pFolders->sUserDir = FullPath(options.pszUserDir);
    }
    else
    {
        char szUser[4096];
        if (!CFolders::StaticGetUserDataDir("trotters", szUser, sizeof(szUser)))
        {
            *psError = "Neither XDG_DATA_HOME nor the home folder is known; name the player's "
                       "folder with --user-dir.\n";
            return 0;
        }
        pFolders->sUserDir = szUser;
    }
    return !pFolders->sUserDir.empty();
}

int PreparePlayerFolder(const GAMEFOLDERS& folders, std::string* psNotes, std::string* psError)
{
    if (!CFolders::StaticMakeDirs(folders.sUserDir.c_str()))
    {
        *psError = Format("The player's folder \"%s\" cannot be created.\n", folders.sUserDir);
        return 0;
    }
    std::string sConfig = folders.sUserDir + "/" + kConfigName;
    // The configuration marks a folder as set up. Once it is there, highscore files in the data
    // folder are no longer moved.
    if (CFolders::StaticFileExists(sConfig.c_str()))
        return 1;

    // The build tree's game folder used to hold the player's files.
    if (FullPath(folders.sDataDir) != FullPath(folders.sUserDir))
    {
        // Skipped when both paths resolve to one folder, where each file would be moved onto
        // itself.
        for (int i = 0; i < g_nPlayerFileCount; ++i)
        {
            std::string sOld = folders.sDataDir + "/" + g_apszPlayerFiles[i];
            std::string sNew = folders.sUserDir + "/" + g_apszPlayerFiles[i];
            if (!CFolders::StaticFileExists(sOld.c_str()))
                continue;
            *psNotes += Format(CFolders::StaticMoveFile(sOld.c_str(), sNew.c_str())
                                   ? "Moved the player's file \"%s\" to \"%s\".\n"
                                   : "Could not move the player's file \"%s\" to \"%s\".\n",
                               sOld, sNew);
        }
    }
    // Asked again, because the loop may just have brought the player's own configuration, which
    // must not be replaced by the default.
    if (!CFolders::StaticFileExists(sConfig.c_str()))
        CreateDefaultConfig(folders, psNotes);
    // A failed move or a missing default still counts as success; only the notes tell of it.
    return 1;
}
