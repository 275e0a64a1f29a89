#include "engine/platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Older C libraries do not name it; the kernel refuses it with EINVAL where
// it does not know it, which leaves the memory to fault in as usual.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void Plat_PrepareForWriting(void* p, size_t nBytes)
{
    const size_t kSmallest = 256 * 1024;
    if (p == nullptr || nBytes < kSmallest)
        return;
    static const uintptr_t s_nPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t nStart = (reinterpret_cast<uintptr_t>(p) + s_nPage - 1) & ~(s_nPage - 1);
    uintptr_t nEnd = (reinterpret_cast<uintptr_t>(p) + nBytes) & ~(s_nPage - 1);
    if (nEnd > nStart)
        madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_POPULATE_WRITE);
}
