#pragma once

// Runs a check that may crash (a decoder on untrusted data) in a child
// process, so that a fault costs the check and not the program.

#include "engine/Export.h"

typedef int (*PLAT_ISOLATEDFUNC)(void* pParam);

enum PLAT_ISOLATED_RESULT
{
    PLAT_ISOLATED_FAILED = 0,   // returned 0, crashed or ran out of time
    PLAT_ISOLATED_PASSED = 1,   // returned nonzero
    PLAT_ISOLATED_NOT_RUN = -1, // no child process could be made
};

// Calls pfnCheck(pParam) in a copy of the process and waits for it, at most
// nSeconds. The child shares nothing back but its result.
ENGINE_API PLAT_ISOLATED_RESULT Plat_RunIsolated(PLAT_ISOLATEDFUNC pfnCheck, void* pParam,
                                                 unsigned int nSeconds);
