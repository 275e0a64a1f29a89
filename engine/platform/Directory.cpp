/*
 * Changes the working directory and walks the entries of a directory through a wildcard filter,
 * after passing the given path through Plat_ResolvePath. A listing is a heap record made by
 * Plat_OpenDirList and advanced by Plat_NextDirEntry. The caller owns it and must hand it to
 * Plat_CloseDirList once.
 */
#include "engine/platform/Directory.h"

#include "engine/platform/File.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

struct PlatformDirList
{
    DIR* pDir;
    // Ends in a slash, so that an entry's name can be appended directly for stat.
    std::string sDir;
    std::string sPattern;
};

int Plat_SetCurrentDir(const char* pszDir)
{
    char szPath[PATH_MAX];
    if (!Plat_ResolvePath(pszDir, 1, szPath, sizeof(szPath)))
        return 0;
    return chdir(szPath) == 0 ? 1 : 0;
}

int Plat_MatchPattern(const char* pszPattern, const char* pszName)
{
    // Iterative wildcard match with one backtracking point for the last "*".
    const char* pStar = nullptr;
    const char* pResume = nullptr;
    while (*pszName)
    {
        if (*pszPattern == '*')
        {
            pStar = pszPattern++;
            pResume = pszName;
        }
        else if (*pszPattern == '?' ||
                 (*pszPattern && tolower(static_cast<unsigned char>(*pszPattern)) ==
                                     tolower(static_cast<unsigned char>(*pszName))))
        {
            ++pszPattern;
            ++pszName;
        }
        else if (pStar)
        {
            // Let the last star take one more character and retry: "*ab" on "aab" fails at the
            // second a, resumes there and matches.
            pszPattern = pStar + 1;
            pszName = ++pResume;
        }
        else
        {
            return 0;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (*pszPattern == '*')
        ++pszPattern;
    return *pszPattern == 0 ? 1 : 0;
}

PlatformDirList* Plat_OpenDirList(const char* pszDir, const char* pszPattern)
{
    char szPath[PATH_MAX];
    if (pszPattern == nullptr ||
        !Plat_ResolvePath(pszDir ? pszDir : ".", 1, szPath, sizeof(szPath)))
        return nullptr;
    DIR* pDir = opendir(szPath);
    if (pDir == nullptr)
        return nullptr;
    PlatformDirList* pList = new PlatformDirList();
    pList->pDir = pDir;
    pList->sDir = szPath;
    if (pList->sDir.back() != '/')
        pList->sDir += '/';
    pList->sPattern = pszPattern;
    return pList;
}

int Plat_NextDirEntry(PlatformDirList* pList, const char** ppszName)
{
    if (pList == nullptr)
        return -1;
    for (;;)
    {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared first.
        errno = 0;
        struct dirent* pEntry = readdir(pList->pDir);
        if (pEntry == nullptr)
            return errno == 0 ? 0 : -1;
        if (!Plat_MatchPattern(pList->sPattern.c_str(), pEntry->d_name))
            continue;
        struct stat st;
        // stat follows links, so a link to a directory is skipped, while an entry whose stat fails
        // is still listed.
        if (stat((pList->sDir + pEntry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (ppszName)
            *ppszName = pEntry->d_name;
        return 1;
    }
}

void Plat_CloseDirList(PlatformDirList* pList)
{
    if (pList == nullptr)
        return;
    closedir(pList->pDir);
    delete pList;
}
