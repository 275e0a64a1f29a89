/*
 * Builds host paths and carries out folder and file operations directly on POSIX calls. The
 * functions that return a path assemble it in a std::string and pass it to CopyOut last, so a
 * failed call leaves the caller's buffer untouched. A move tries a hard link first and falls back
 * to a byte copy when linking is not possible. Nothing is remembered between calls.
 */
#include "engine/platform/Folders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int CopyOut(const std::string& s, char* pszDest, size_t nSize)
{
    // The extra byte is the terminator: a path of 9 characters needs nSize of at least 10.
    if (pszDest == nullptr || s.empty() || s.size() + 1 > nSize)
        return 0;
    memcpy(pszDest, s.c_str(), s.size() + 1);
    return 1;
}

std::string HomeDir()
{
    const char* pszHome = getenv("HOME");
    if (pszHome && pszHome[0] == '/')
        return pszHome;
    struct passwd* pEntry = getpwuid(getuid());
    return pEntry && pEntry->pw_dir && pEntry->pw_dir[0] == '/' ? pEntry->pw_dir : "";
}

std::string WithoutTrailingSlash(std::string s)
{
    // Stopping at one character keeps the root: "/a//" becomes "/a", but "//" becomes "/" and not
    // an empty string.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

int WriteAll(int fd, const char* p, ssize_t n)
{
    while (n > 0)
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t nDone = write(fd, p, static_cast<size_t>(n));
        if (nDone < 0 && errno == EINTR)
            continue;
        if (nDone <= 0)
            return 0;
        p += nDone;
        n -= nDone;
    }
    return 1;
}

// The copy is created exclusively, so a file that appeared at the target in
// the meantime is never overwritten; a copy that failed half-way is removed.
int CopyFile(const char* pszFrom, const char* pszTo)
{
    int fdIn = open(pszFrom, O_RDONLY | O_CLOEXEC);
    if (fdIn < 0)
        return 0;
    struct stat st;
    if (fstat(fdIn, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fdIn);
        return 0;
    }
    int fdOut = open(pszTo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (fdOut < 0)
    {
        close(fdIn);
        return 0;
    }
    int bOk = 1;
    char aBuffer[65536];
    for (;;)
    {
        ssize_t n = read(fdIn, aBuffer, sizeof(aBuffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            bOk = 0;
        if (n <= 0 || !WriteAll(fdOut, aBuffer, n))
        {
            // Only n == 0, the end of the file, counts as success; a failed write arrives here
            // with n still positive.
            bOk = bOk && n == 0;
            break;
        }
    }
    struct timespec aTimes[2] = {st.st_atim, st.st_mtim};
    // The mode is set again because the umask may have cleared bits at open. The times come after
    // the last write, which would change them, and fsync follows both.
    bOk = bOk && fchmod(fdOut, st.st_mode & 07777) == 0 && futimens(fdOut, aTimes) == 0 &&
          fsync(fdOut) == 0;
    // close stands first so that it runs even when bOk is already 0.
    bOk = close(fdOut) == 0 && bOk;
    close(fdIn);
    if (!bOk)
        unlink(pszTo);
    return bOk;
}
} // namespace

int Plat_GetProgramDir(char* pszDest, size_t nSize)
{
    char szPath[PATH_MAX];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (n <= 0)
        return 0;
    szPath[n] = 0;
    std::string s(szPath);
    size_t nSlash = s.rfind('/');
    if (nSlash == std::string::npos)
        return 0;
    // For "/game" the slash is at 0 and the substring would be empty, which CopyOut refuses.
    return CopyOut(nSlash == 0 ? "/" : s.substr(0, nSlash), pszDest, nSize);
}

int Plat_GetUserDataDir(const char* pszName, char* pszDest, size_t nSize)
{
    if (pszName == nullptr || *pszName == 0)
        return 0;
    const char* pszData = getenv("XDG_DATA_HOME");
    std::string sBase;
    if (pszData && pszData[0] == '/')
        sBase = WithoutTrailingSlash(pszData);
    else
    {
        std::string sHome = HomeDir();
        if (sHome.empty())
            return 0;
        sBase = WithoutTrailingSlash(sHome) + "/.local/share";
    }
    // With XDG_DATA_HOME set to "/", this gives "/name" rather than "//name".
    if (sBase == "/")
        sBase.clear();
    return CopyOut(sBase + "/" + pszName, pszDest, nSize);
}

int Plat_GetFullPath(const char* pszPath, char* pszDest, size_t nSize)
{
    if (pszPath == nullptr || *pszPath == 0)
        return 0;
    char szResolved[PATH_MAX];
    if (realpath(pszPath, szResolved) == nullptr)
        return 0;
    return CopyOut(szResolved, pszDest, nSize);
}

int Plat_MakeDirs(const char* pszDir)
{
    if (pszDir == nullptr || *pszDir == 0)
        return 0;
    std::string s = WithoutTrailingSlash(pszDir);
    // Starting at 1 skips the leading slash, and i == size takes the last part: "/a/b" makes "/a"
    // at 2 and "/a/b" at 4.
    for (size_t i = 1; i <= s.size(); ++i)
    {
        if (i < s.size() && s[i] != '/')
            continue;
        std::string sPart = s.substr(0, i);
        if (mkdir(sPart.c_str(), 0700) != 0 && errno != EEXIST)
            return 0;
    }
    // EEXIST is also reported for a plain file, so the end result is checked.
    return Plat_IsDirectory(s.c_str());
}

int Plat_IsDirectory(const char* pszPath)
{
    struct stat st;
    return pszPath && stat(pszPath, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int Plat_FileExists(const char* pszPath)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return pszPath && lstat(pszPath, &st) == 0 && !S_ISDIR(st.st_mode) ? 1 : 0;
}

int Plat_MoveFile(const char* pszFrom, const char* pszTo)
{
    if (pszFrom == nullptr || pszTo == nullptr || !Plat_FileExists(pszFrom))
        return 0;
    // A hard link never replaces an existing name, unlike rename.
    if (link(pszFrom, pszTo) == 0)
        return unlink(pszFrom) == 0 ? 1 : (unlink(pszTo), 0);
    if (errno == EEXIST || (errno != EXDEV && errno != EPERM && errno != ENOTSUP))
        return 0;
    if (!CopyFile(pszFrom, pszTo))
        return 0;
    if (unlink(pszFrom) != 0)
    {
        // Removing the copy leaves the file only at its old place.
        unlink(pszTo);
        return 0;
    }
    return 1;
}
