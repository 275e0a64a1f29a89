/*
 * Passes the game's folder and file requests straight to the platform layer and hands its results
 * back unchanged; only the archive check combines several platform calls, and no state is kept
 * here.
 */
#include "engine/files/Folders.h"

#include "engine/platform/Directory.h"
#include "engine/platform/Folders.h"

int CFolders::StaticGetProgramDir(char* pszDest, size_t nSize)
{
    return Plat_GetProgramDir(pszDest, nSize);
}

int CFolders::StaticGetUserDataDir(const char* pszName, char* pszDest, size_t nSize)
{
    return Plat_GetUserDataDir(pszName, pszDest, nSize);
}

int CFolders::StaticGetFullPath(const char* pszPath, char* pszDest, size_t nSize)
{
    return Plat_GetFullPath(pszPath, pszDest, nSize);
}

int CFolders::StaticMakeDirs(const char* pszDir)
{
    return Plat_MakeDirs(pszDir);
}

int CFolders::StaticIsDirectory(const char* pszPath)
{
    return Plat_IsDirectory(pszPath);
}

int CFolders::StaticFileExists(const char* pszPath)
{
    return Plat_FileExists(pszPath);
}

int CFolders::StaticHasArchive(const char* pszDir)
{
    PlatformDirList* pList = Plat_OpenDirList(pszDir, "*.arc");
    // A folder that yields no list gives the same 0 as one without archives.
    if (pList == nullptr)
        return 0;
    const char* pszName = nullptr;
    // One match settles the answer, so the name goes unused; any result but 1 counts as none.
    int bFound = Plat_NextDirEntry(pList, &pszName) == 1;
    Plat_CloseDirList(pList);
    return bFound;
}

int CFolders::StaticMoveFile(const char* pszFrom, const char* pszTo)
{
    return Plat_MoveFile(pszFrom, pszTo);
}

int CFolders::StaticEnter(const char* pszDir)
{
    // Relative paths used afterwards, such as an archive folder given to CFileSystem::Init, start
    // from here.
    return Plat_SetCurrentDir(pszDir);
}
