#pragma once

// Facts about the machine for the system report: processor identification,
// a cycle counter, physical memory, the operating system, the machine's name
// and the user's language. Every text function fills a caller's buffer, always
// NUL-terminated (cut when too small), and returns 1 when the fact was found.

#include "engine/Export.h"

#include <cstddef>
#include <cstdint>

// The four result registers of one processor identification leaf.
struct PLAT_CPUIDREGS
{
    uint32_t nEax;
    uint32_t nEbx;
    uint32_t nEcx;
    uint32_t nEdx;
};

// 1 when the processor identification instruction exists (x86 machines that
// have it); elsewhere vendor and brand stay unknown.
ENGINE_API int Plat_HasCpuid();
// Runs leaf nLeaf on the calling thread's processor. Returns 0, with the
// registers zeroed, when the instruction or that leaf does not exist.
ENGINE_API int Plat_Cpuid(uint32_t nLeaf, PLAT_CPUIDREGS* pRegs);

// 1 when Plat_ReadCycleCounter reads the processor's own time-stamp counter.
// Machines without one count the monotonic clock's nanoseconds instead, so a
// clock measured with it comes out as 1000 MHz whatever the processor runs at.
ENGINE_API int Plat_HasCycleCounter();
ENGINE_API uint64_t Plat_ReadCycleCounter();

struct PLAT_MEMORYSTATUS
{
    uint64_t nTotalPhys; // bytes
    uint64_t nAvailPhys; // bytes that can be had without swapping
};
ENGINE_API int Plat_GetMemoryStatus(PLAT_MEMORYSTATUS* pStatus);

// The kernel's name and release, then the distribution's name when it says
// one, on one line: "Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)".
ENGINE_API int Plat_GetOperatingSystemName(char* pszName, size_t nSize);
ENGINE_API int Plat_GetMachineName(char* pszName, size_t nSize);
// The English name of the language the user's messages are in ("German" for
// "de_DE.UTF-8"), from LC_ALL, LC_MESSAGES or LANG, the first one set. "C"
// and "POSIX" are English; a language not in the table gives its locale code
// without codeset and modifier ("xx_YY" for "xx_YY.UTF-8@mod").
ENGINE_API int Plat_GetUserLanguage(char* pszName, size_t nSize);
