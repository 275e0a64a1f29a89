/*
 * Gathers machine facts from the processor, the kernel, a few system files and the environment,
 * and hands them back to the caller. The functions keep no state between calls, so they can be
 * called in any order. Where a preferred source is missing, another stands in: sysinfo for
 * /proc/meminfo, a second os-release path for the first, the monotonic clock for the time-stamp
 * counter. Text from outside passes through ReplaceControlCharacters before it is returned, so it
 * cannot break the report's lines.
 */
#include "engine/platform/SystemInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define PLAT_X86 1
#endif

namespace
{
const size_t kLineSize = 1024;

struct LANGUAGE_NAME
{
    const char* pszCode;
    const char* pszName;
};

// Keys are bare language codes without a territory, since Plat_GetUserLanguage compares only the
// part before the underscore. The three Norwegian codes share one name.
const LANGUAGE_NAME kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},     {"cy", "Welsh"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},    {"fr", "French"},
    {"ga", "Irish"},     {"gl", "Galician"},   {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hr", "Croatian"},  {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},   {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

void CopyText(char* pszDest, size_t nSize, const char* pszSource)
{
    if (nSize == 0)
        return;
    // The "%s" keeps percent signs in the source from being read as formats, and snprintf cuts and
    // terminates the copy.
    snprintf(pszDest, nSize, "%s", pszSource);
}

// A report line must stay one line whatever a file or the kernel says.
void ReplaceControlCharacters(char* psz)
{
    for (; *psz; ++psz)
    {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative,
        // compare below 0x20 and turn into spaces.
        if (static_cast<unsigned char>(*psz) < 0x20 || *psz == 0x7F)
            *psz = ' ';
    }
}

// PRETTY_NAME from an os-release file: KEY=value lines, the value possibly in
// double or single quotes with backslash escapes inside double quotes.
int ReadPrettyName(const char* pszFileName, char* pszName, size_t nSize)
{
    FILE* pFile = fopen(pszFileName, "r");
    if (pFile == nullptr)
        return 0;
    const char kKey[] = "PRETTY_NAME=";
    char szLine[kLineSize];
    int bFound = 0;
    while (!bFound && fgets(szLine, sizeof(szLine), pFile))
    {
        if (strncmp(szLine, kKey, sizeof(kKey) - 1) != 0)
            continue;
        // sizeof counts the terminating NUL, so subtracting 1 gives the 12 characters of the key
        // and lands on the value.
        const char* pszIn = szLine + sizeof(kKey) - 1;
        char cQuote = 0;
        if (*pszIn == '"' || *pszIn == '\'')
            cQuote = *pszIn++;
        size_t nOut = 0;
        for (; *pszIn && *pszIn != '\n' && *pszIn != cQuote; ++pszIn)
        {
            // A backslash in double quotes is stepped over and the next character copied as it
            // stands, so \" yields a quote instead of ending the value.
            if (cQuote == '"' && *pszIn == '\\' && pszIn[1] && pszIn[1] != '\n')
                ++pszIn;
            if (nOut + 1 < nSize)
                pszName[nOut++] = *pszIn;
        }
        if (nSize > 0)
            pszName[nOut] = 0;
        // An empty value does not count as found; the loop then reads on, and the caller can try
        // its other file.
        bFound = nOut > 0;
    }
    fclose(pFile);
    return bFound;
}

// MemTotal and MemAvailable of /proc/meminfo, in bytes.
int ReadMemInfo(PLAT_MEMORYSTATUS* pStatus)
{
    FILE* pFile = fopen("/proc/meminfo", "r");
    if (pFile == nullptr)
        return 0;
    char szLine[256];
    int bTotal = 0;
    int bAvail = 0;
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        unsigned long long nKilobytes = 0;
        if (sscanf(szLine, "MemTotal: %llu kB", &nKilobytes) == 1)
        {
            pStatus->nTotalPhys = nKilobytes * 1024;
            bTotal = 1;
        }
        else if (sscanf(szLine, "MemAvailable: %llu kB", &nKilobytes) == 1)
        {
            pStatus->nAvailPhys = nKilobytes * 1024;
            bAvail = 1;
        }
    }
    fclose(pFile);
    // Both figures are needed. With only one, the caller falls back to sysinfo, which overwrites
    // whatever was stored here.
    return bTotal && bAvail;
}
} // namespace

int Plat_HasCpuid()
{
#ifdef PLAT_X86
    // The highest basic leaf, or 0 when the instruction is absent.
    return __get_cpuid_max(0, nullptr) != 0 ? 1 : 0;
#else
    return 0;
#endif
}

int Plat_Cpuid(uint32_t nLeaf, PLAT_CPUIDREGS* pRegs)
{
    // Working on a local copy lets pRegs be null for callers who only ask whether the leaf exists.
    PLAT_CPUIDREGS regs = {0, 0, 0, 0};
    int bResult = 0;
#ifdef PLAT_X86
    // __get_cpuid checks the leaf against the highest one of its range
    // (basic or extended) and refuses leaves beyond it.
    bResult = __get_cpuid(nLeaf, &regs.nEax, &regs.nEbx, &regs.nEcx, &regs.nEdx) ? 1 : 0;
    if (!bResult)
        regs = PLAT_CPUIDREGS{0, 0, 0, 0};
#else
    (void)nLeaf;
#endif
    if (pRegs)
        *pRegs = regs;
    return bResult;
}

int Plat_HasCycleCounter()
{
#ifdef PLAT_X86
    return 1;
#else
    return 0;
#endif
}

uint64_t Plat_ReadCycleCounter()
{
#ifdef PLAT_X86
    return __rdtsc();
#else
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
#endif
}

int Plat_GetMemoryStatus(PLAT_MEMORYSTATUS* pStatus)
{
    if (pStatus == nullptr)
        return 0;
    pStatus->nTotalPhys = 0;
    pStatus->nAvailPhys = 0;
    if (ReadMemInfo(pStatus))
        return 1;
    // Kernels before 3.14 have no MemAvailable; free memory plus buffers is
    // the nearest figure the system call gives.
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    // The counts below are in units of mem_unit bytes; a zero unit is taken as 1, as otherwise
    // both results would be zero.
    uint64_t nUnit = info.mem_unit ? info.mem_unit : 1;
    pStatus->nTotalPhys = static_cast<uint64_t>(info.totalram) * nUnit;
    pStatus->nAvailPhys =
        (static_cast<uint64_t>(info.freeram) + static_cast<uint64_t>(info.bufferram)) * nUnit;
    return 1;
}

int Plat_GetOperatingSystemName(char* pszName, size_t nSize)
{
    if (pszName == nullptr || nSize == 0)
        return 0;
    pszName[0] = 0;
    struct utsname uts;
    if (uname(&uts) != 0)
        return 0;
    char szDistribution[kLineSize];
    // The second path is tried only when the first gives no name, and szDistribution is read only
    // after one of them succeeded.
    if (ReadPrettyName("/etc/os-release", szDistribution, sizeof(szDistribution)) ||
        ReadPrettyName("/usr/lib/os-release", szDistribution, sizeof(szDistribution)))
        snprintf(pszName, nSize, "%s %s, %s", uts.sysname, uts.release, szDistribution);
    else
        snprintf(pszName, nSize, "%s %s", uts.sysname, uts.release);
    ReplaceControlCharacters(pszName);
    return 1;
}

int Plat_GetMachineName(char* pszName, size_t nSize)
{
    if (pszName == nullptr || nSize == 0)
        return 0;
    // gethostname need not terminate a name it had to cut.
    if (gethostname(pszName, nSize) != 0)
    {
        pszName[0] = 0;
        return 0;
    }
    pszName[nSize - 1] = 0;
    ReplaceControlCharacters(pszName);
    return pszName[0] != 0;
}

int Plat_GetUserLanguage(char* pszName, size_t nSize)
{
    if (pszName == nullptr || nSize == 0)
        return 0;
    const char* pszLocale = nullptr;
    const char* aVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* pszVariable : aVariables)
    {
        const char* pszValue = getenv(pszVariable);
        // An empty variable counts as unset, so an empty LC_ALL still lets LANG decide.
        if (pszValue && *pszValue)
        {
            pszLocale = pszValue;
            break;
        }
    }

    // "de_DE.UTF-8@euro": language "de", territory "DE", then codeset and
    // modifier, which say nothing about the language.
    char szCode[kLineSize];
    CopyText(szCode, sizeof(szCode), pszLocale ? pszLocale : "C");
    szCode[strcspn(szCode, ".@")] = 0;
    ReplaceControlCharacters(szCode);
    // A locale such as ".UTF-8" is empty after the cut and is treated like "C".
    if (szCode[0] == 0 || strcmp(szCode, "C") == 0 || strcmp(szCode, "POSIX") == 0)
    {
        CopyText(pszName, nSize, "English");
        return 1;
    }
    size_t nLanguage = strcspn(szCode, "_");
    for (const LANGUAGE_NAME& language : kLanguages)
    {
        // The lengths must match as well, because strncmp looks at no more than nLanguage
        // characters: "d" alone would otherwise match "da".
        if (strlen(language.pszCode) == nLanguage &&
            strncmp(language.pszCode, szCode, nLanguage) == 0)
        {
            CopyText(pszName, nSize, language.pszName);
            return 1;
        }
    }
    CopyText(pszName, nSize, szCode);
    return 1;
}
