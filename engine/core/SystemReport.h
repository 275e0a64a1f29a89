#pragma once

// The system report of the sysinfo command and of every start: processors
// with their clock and features, physical memory, operating system, machine
// name and the user's language, one message per line at the default level.
// It measures every available processor's clock, a 50 ms wait on all of them
// at once. A run starts the measurement first and logs the report when the
// game has loaded, so that the wait passes while the game loads.

#include "engine/Export.h"
#include "engine/core/ProcessorInfo.h"

class CTextOutDevice;

class ENGINE_API CSystemReport
{
public:
    CSystemReport();
    // Starts the processors' clock measurement; the caller goes on meanwhile.
    void Start();
    // Waits for the measurement (starting it when Start was not called) and
    // logs the report to pOut; with no device, only waits.
    void Log(CTextOutDevice* pOut);

private:
    CProcessorInfo m_Info;
    int m_bStarted;
};

// Measures and logs at once.
ENGINE_API void LogSystemReport(CTextOutDevice* pOut);
