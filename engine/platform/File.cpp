/*
 * Reads and writes files through POSIX descriptors, accepting names whose slashes lean either way
 * and whose ASCII case differs from the disk's. Opening a file first turns the given name into a
 * real path with ResolvePath. A file opened with PLAT_FILE_WRITE is a temporary beside its target:
 * writes go there, and closing syncs it and renames it over the target, or removes it if a step
 * failed. The other two modes work on the existing file directly. A handle ends with one call of
 * Plat_CloseFile or Plat_DiscardFile, which frees it.
 */
#include "engine/platform/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct PlatformFile
{
    int fd;
    int bAtomic; // written into pszTemp, renamed over pszTarget at close
    int bFailed; // a write failed: the target must keep its old content
    std::string sTarget;
    std::string sTemp;
};

namespace
{
// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
int PathExists(const std::string& sPath)
{
    struct stat st;
    return lstat(sPath.c_str(), &st) == 0 || stat(sPath.c_str(), &st) == 0;
}

int IsDirectory(const std::string& sPath)
{
    struct stat st;
    return stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of sDir that equal sName without regard to ASCII case: the
// exact name first when it exists, then the others in byte order.
std::vector<std::string> FindCaseless(const std::string& sDir, const std::string& sName)
{
    std::vector<std::string> asFound;
    int bExact = 0;
    // Resolving a relative name starts from an empty prefix, which stands for the current
    // directory.
    DIR* pDir = opendir(sDir.empty() ? "." : sDir.c_str());
    if (pDir == nullptr)
        return asFound;
    while (struct dirent* pEntry = readdir(pDir))
    {
        if (strcasecmp(pEntry->d_name, sName.c_str()) != 0)
            continue;
        if (sName == pEntry->d_name)
            bExact = 1;
        else
            asFound.push_back(pEntry->d_name);
    }
    closedir(pDir);
    // readdir gives no fixed order; sorting makes the choice among several matches repeatable.
    std::sort(asFound.begin(), asFound.end());
    if (bExact)
        asFound.insert(asFound.begin(), sName);
    return asFound;
}

// Adds a slash only where one is missing: "" and "a" give "a", "/" and "a" give "/a", "d" and "a"
// give "d/a".
std::string Join(const std::string& sPrefix, const std::string& sPart)
{
    if (sPrefix.empty())
        return sPart;
    if (sPrefix.back() == '/')
        return sPrefix + sPart;
    return sPrefix + "/" + sPart;
}

// Finds an existing path for parts[nIndex...] below sPrefix. Two folders may
// differ only in case ("data" and "Data"); when the first leads nowhere, the
// next is tried, as a system that ignores case would see one folder.
int ResolveExisting(const std::string& sPrefix, const std::vector<std::string>& asParts,
                    size_t nIndex, std::string* pOut)
{
    // An empty list ends here at once with sPrefix itself; a bare new file name gets its empty
    // folder this way.
    if (nIndex == asParts.size())
    {
        *pOut = sPrefix;
        return 1;
    }
    const std::string& sPart = asParts[nIndex];
    // Parts before the last must be folders to go on; the last may be anything that exists.
    int bLast = nIndex + 1 == asParts.size();
    if (sPart == "." || sPart == "..")
        return ResolveExisting(Join(sPrefix, sPart), asParts, nIndex + 1, pOut);
    // The exact spelling goes first, so a correctly written path needs no directory scan. If data/
    // lacks a.txt but Data/ has A.TXT, "data/a.txt" fails here and the loop below finds
    // Data/A.TXT.
    std::string sExact = Join(sPrefix, sPart);
    if (PathExists(sExact) && (bLast || IsDirectory(sExact)) &&
        ResolveExisting(sExact, asParts, nIndex + 1, pOut))
        return 1;
    for (const std::string& sMatch : FindCaseless(sPrefix, sPart))
    {
        if (sMatch == sPart)
            continue;
        std::string sPath = Join(sPrefix, sMatch);
        if ((bLast || IsDirectory(sPath)) && ResolveExisting(sPath, asParts, nIndex + 1, pOut))
            return 1;
    }
    return 0;
}

// With bMustExist 0 a name that is not found still succeeds, and pOut then tells where the file
// would be created.
int ResolvePath(const char* pszName, int bMustExist, std::string* pOut)
{
    if (pszName == nullptr || *pszName == 0)
        return 0;
    std::string sIn(pszName);
    for (char& c : sIn)
        if (c == '\\')
            c = '/';
    if (PathExists(sIn))
    {
        *pOut = sIn;
        return 1;
    }
    std::string sRoot = sIn[0] == '/' ? "/" : "";
    std::vector<std::string> asParts;
    size_t nPos = sRoot.size();
    // Empty parts are dropped: "/a//b" starts at position 1, yields "a", skips the empty piece at
    // 3, yields "b", and stops when nPos is 6, past the length of 5.
    while (nPos <= sIn.size())
    {
        size_t nEnd = sIn.find('/', nPos);
        if (nEnd == std::string::npos)
            nEnd = sIn.size();
        if (nEnd > nPos)
            asParts.push_back(sIn.substr(nPos, nEnd - nPos));
        nPos = nEnd + 1;
    }
    if (asParts.empty())
        return 0;
    if (ResolveExisting(sRoot, asParts, 0, pOut))
        return 1;
    if (bMustExist)
        return 0;
    // A new file: its folder must be found, its own name is kept as given.
    std::string sLast = asParts.back();
    asParts.pop_back();
    std::string sDir;
    if (!ResolveExisting(sRoot, asParts, 0, &sDir))
    {
        *pOut = sIn;
        return 1;
    }
    *pOut = Join(sDir, sLast);
    return 1;
}

// The folder keeps its trailing slash, so the two halves joined give the path back: "saves/a.cfg"
// becomes "saves/" and "a.cfg". Without a slash the folder is empty.
void SplitPath(const std::string& sPath, std::string* pDir, std::string* pBase)
{
    size_t nSlash = sPath.rfind('/');
    if (nSlash == std::string::npos)
    {
        *pDir = "";
        *pBase = sPath;
    }
    else
    {
        *pDir = sPath.substr(0, nSlash + 1);
        *pBase = sPath.substr(nSlash + 1);
    }
}

// Creates a new temporary file beside sTarget, with the mode a newly
// created target would get (or the target's own mode when it exists).
int CreateTempFile(const std::string& sTarget, std::string* pTemp)
{
    static unsigned int s_nCounter = 0;
    std::string sDir, sBase;
    SplitPath(sTarget, &sDir, &sBase);
    for (int nTry = 0; nTry < 100; ++nTry)
    {
        char szSuffix[64];
        snprintf(szSuffix, sizeof(szSuffix), ".%ld.%u.tmp", static_cast<long>(getpid()),
                 s_nCounter++);
        std::string sTemp = sDir + "." + sBase + szSuffix;
        // The temporary sits in the target's folder because rename cannot cross file systems.
        // O_EXCL refuses a name already in use, and the next try takes a new counter value.
        int fd = open(sTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            struct stat st;
            // The rename puts this file in the target's place, mode included, so an existing
            // target's permissions are copied first.
            if (stat(sTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                fchmod(fd, st.st_mode & 07777);
            *pTemp = sTemp;
            return fd;
        }
        // Other errors, such as a missing folder or no permission, would only repeat with another
        // name.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// A rename changes the folder, not the file, so the folder needs its own fsync to keep the new
// name through a crash.
void SyncDirectoryOf(const std::string& sPath)
{
    std::string sDir, sBase;
    SplitPath(sPath, &sDir, &sBase);
    int fd = open(sDir.empty() ? "." : sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd); // best effort: the rename is already visible to readers
        close(fd);
    }
}
} // namespace

// The path must fit with its terminator: 10 characters need an nOutSize of at least 11. On failure
// pszOut is not written.
int Plat_ResolvePath(const char* pszName, int bMustExist, char* pszOut, size_t nOutSize)
{
    std::string sPath;
    if (pszOut == nullptr || !ResolvePath(pszName, bMustExist, &sPath) || sPath.size() >= nOutSize)
        return 0;
    memcpy(pszOut, sPath.c_str(), sPath.size() + 1);
    return 1;
}

PlatformFile* Plat_OpenFile(const char* pszName, int nMode)
{
    std::string sPath;
    if (nMode != PLAT_FILE_READ && nMode != PLAT_FILE_WRITE && nMode != PLAT_FILE_READWRITE)
        return nullptr;
    // Only PLAT_FILE_WRITE may name a new file; PLAT_FILE_READWRITE needs one that exists and
    // never creates it.
    if (!ResolvePath(pszName, nMode != PLAT_FILE_WRITE, &sPath))
        return nullptr;
    PlatformFile* pFile = new PlatformFile();
    pFile->bAtomic = 0;
    pFile->bFailed = 0;
    if (nMode == PLAT_FILE_WRITE)
    {
        struct stat st;
        // Renaming a file over a folder would fail only at close, after all the writing, so a
        // folder is refused here.
        if (stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        {
            delete pFile;
            return nullptr;
        }
        pFile->fd = CreateTempFile(sPath, &pFile->sTemp);
        pFile->bAtomic = 1;
        pFile->sTarget = sPath;
    }
    else
    {
        pFile->fd = open(sPath.c_str(), (nMode == PLAT_FILE_READ ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        struct stat st;
        // open accepts a folder for reading, so the type is checked on the descriptor itself.
        if (pFile->fd >= 0 && (fstat(pFile->fd, &st) != 0 || S_ISDIR(st.st_mode)))
        {
            close(pFile->fd);
            pFile->fd = -1;
        }
    }
    if (pFile->fd < 0)
    {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// Keeps reading until nBytes are in or the file ends, so a short count means the end, or an error
// after some data. An error before any data gives -1.
int64_t Plat_ReadFile(PlatformFile* pFile, void* pDest, size_t nBytes)
{
    if (pFile == nullptr || (pDest == nullptr && nBytes > 0))
        return -1;
    char* p = static_cast<char*>(pDest);
    size_t nDone = 0;
    while (nDone < nBytes)
    {
        size_t nChunk = nBytes - nDone;
        // One read may not ask for more than SSIZE_MAX bytes; a request of 2.5 GiB takes at least
        // three rounds.
        if (nChunk > (size_t(1) << 30))
            nChunk = size_t(1) << 30;
        ssize_t n = read(pFile->fd, p + nDone, nChunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return nDone > 0 ? static_cast<int64_t>(nDone) : -1;
        }
        if (n == 0)
            break;
        nDone += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(nDone);
}

// Returns nBytes or -1, never a partial count, though part of the data may have been written
// before a failure.
int64_t Plat_WriteFile(PlatformFile* pFile, const void* pSource, size_t nBytes)
{
    if (pFile == nullptr || (pSource == nullptr && nBytes > 0))
        return -1;
    const char* p = static_cast<const char*>(pSource);
    size_t nDone = 0;
    while (nDone < nBytes)
    {
        ssize_t n = write(pFile->fd, p + nDone, nBytes - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // Remembered in the handle, so closing keeps the old target even if the caller ignores
            // this result.
            pFile->bFailed = 1;
            return -1;
        }
        nDone += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(nDone);
}

// nMethod 0 counts from the start, 1 from the current position, 2 from the end. The result is the
// new offset, so a distance of 0 with method 1 asks for the position.
int64_t Plat_SeekFile(PlatformFile* pFile, int64_t nDistance, int nMethod)
{
    if (pFile == nullptr)
        return -1;
    int nWhence = nMethod == 0 ? SEEK_SET : nMethod == 1 ? SEEK_CUR : nMethod == 2 ? SEEK_END : -1;
    if (nWhence < 0)
        return -1;
    off_t nPos = lseek(pFile->fd, static_cast<off_t>(nDistance), nWhence);
    return nPos < 0 ? -1 : static_cast<int64_t>(nPos);
}

int64_t Plat_GetFileSize(PlatformFile* pFile)
{
    struct stat st;
    if (pFile == nullptr || fstat(pFile->fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// Returns 1 only if every step succeeded; for an atomic file that means the target now has the new
// content. The handle is freed either way.
int Plat_CloseFile(PlatformFile* pFile)
{
    if (pFile == nullptr)
        return 0;
    int bOk = 1;
    if (pFile->bAtomic)
    {
        // The content must be on the disk before the name points to it, or a
        // crash right after the rename could still leave an empty file.
        bOk = !pFile->bFailed && fsync(pFile->fd) == 0;
        if (close(pFile->fd) != 0)
            bOk = 0;
        // rename replaces the target in one step: a reader opening it gets the whole old file or
        // the whole new one.
        if (bOk && rename(pFile->sTemp.c_str(), pFile->sTarget.c_str()) != 0)
            bOk = 0;
        if (bOk)
            SyncDirectoryOf(pFile->sTarget);
        else
            unlink(pFile->sTemp.c_str());
    }
    else if (close(pFile->fd) != 0)
    {
        bOk = 0;
    }
    delete pFile;
    return bOk;
}

// For an atomic file bFailed makes the close skip the rename and delete the temporary. In the
// other modes this is a plain close, and bytes already written stay.
void Plat_DiscardFile(PlatformFile* pFile)
{
    if (pFile == nullptr)
        return;
    pFile->bFailed = 1;
    Plat_CloseFile(pFile);
}

int Plat_NameExists(const char* pszName)
{
    std::string sPath;
    return pszName != nullptr && ResolvePath(pszName, 1, &sPath) && PathExists(sPath);
}

// Tries the plain name, then numbers from 2: prefix "log", stamp "0930" and suffix ".txt" give
// log0930.txt, then log0930-2.txt. The prefix is used as given, without ResolvePath, and nothing
// is created.
int Plat_FindFreeDatedName(const char* pszPrefix, const char* pszTimeFormat, const char* pszSuffix,
                           int nMaxNumber, char* pszOut, size_t nOutSize)
{
    if (pszPrefix == nullptr || pszTimeFormat == nullptr || pszSuffix == nullptr ||
        pszOut == nullptr)
        return 0;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char szStamp[64] = "";
    // strftime returns 0 both for a full buffer and for an empty result, so an empty format is
    // tested first and means no stamp.
    if (*pszTimeFormat && strftime(szStamp, sizeof(szStamp), pszTimeFormat, &local) == 0)
        return 0;
    for (int n = 1; n <= std::max(nMaxNumber, 1); ++n)
    {
        std::string sName = std::string(pszPrefix) + szStamp;
        if (n > 1)
            sName += "-" + std::to_string(n);
        sName += pszSuffix;
        if (PathExists(sName))
            continue;
        // Later numbers only make the name longer, so there is no use in going on.
        if (sName.size() >= nOutSize)
            return 0;
        memcpy(pszOut, sName.c_str(), sName.size() + 1);
        return 1;
    }
    return 0;
}

// The new name extends the resolved path, so the file stays in its folder. On success pszOut holds
// that name.
int Plat_SetFileAside(const char* pszName, char* pszOut, size_t nOutSize)
{
    std::string sPath;
    if (pszName == nullptr || pszOut == nullptr || !ResolvePath(pszName, 1, &sPath))
        return 0;
    // Never over an earlier one: a second bad file of the day gets a number.
    return Plat_FindFreeDatedName((sPath + ".bad-").c_str(), "%Y-%m-%d", "", 999, pszOut,
                                  nOutSize) &&
           rename(sPath.c_str(), pszOut) == 0;
}

int Plat_RemoveStaleTempFiles(const char* pszTarget)
{
    std::string sPath;
    if (pszTarget == nullptr || !ResolvePath(pszTarget, 0, &sPath))
        return 0;
    std::string sDir, sBase;
    SplitPath(sPath, &sDir, &sBase);
    DIR* pDir = opendir(sDir.empty() ? "." : sDir.c_str());
    if (pDir == nullptr)
        return 0;
    // The temporaries that CreateTempFile makes: ".<base>.<pid>.<n>.tmp".
    const std::string sPrefix = "." + sBase + ".";
    int nRemoved = 0;
    while (struct dirent* pEntry = readdir(pDir))
    {
        std::string sName = pEntry->d_name;
        if (sName.compare(0, sPrefix.size(), sPrefix) != 0)
            continue;
        long nPid = 0;
        unsigned int nCounter = 0;
        int nEnd = 0;
        std::string sRest = sName.substr(sPrefix.size());
        // sscanf does not count %n, so it returns 2 even when ".tmp" fails to match; nEnd then
        // stays 0 and the length test rejects the name. "12.3.tmp" sets nEnd to 8, its full
        // length, while "12.3.tmp2" is one longer and is skipped.
        if (sscanf(sRest.c_str(), "%ld.%u.tmp%n", &nPid, &nCounter, &nEnd) != 2 ||
            nEnd != static_cast<int>(sRest.size()) || nPid <= 0)
            continue;
        // A process that still lives may be writing it right now.
        if (nPid == static_cast<long>(getpid()) || kill(static_cast<pid_t>(nPid), 0) == 0 ||
            errno != ESRCH)
            continue;
        // Reached only when kill with signal 0, which sends nothing, failed with ESRCH: no such
        // process exists. Another user's live process gives EPERM, and its file is kept.
        if (unlink((sDir + sName).c_str()) == 0)
            ++nRemoved;
    }
    closedir(pDir);
    return nRemoved;
}
