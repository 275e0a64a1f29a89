#pragma once

// The system report of the sysinfo command and of every start: processors
// with their clock and features, physical memory, operating system, machine
// name and the user's language, one message per line at the default level.
// It measures every available processor's clock, 50 ms each.

#include "engine/Export.h"

class CTextOutDevice;

ENGINE_API void LogSystemReport(CTextOutDevice* pOut);
