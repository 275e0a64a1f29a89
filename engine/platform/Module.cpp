/*
 * Asks dladdr for the loaded object containing an address and uses its load base as the identity.
 */
#include "engine/platform/Module.h"

#include <dlfcn.h>

const void* Plat_GetModuleOf(const void* pAddress, const char** ppszPath)
{
    Dl_info info;
    if (dladdr(pAddress, &info) == 0)
    {
        if (ppszPath)
            *ppszPath = "";
        return nullptr;
    }
    if (ppszPath)
        *ppszPath = info.dli_fname ? info.dli_fname : "";
    return info.dli_fbase;
}
