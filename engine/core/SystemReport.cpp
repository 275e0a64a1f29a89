#include "engine/core/SystemReport.h"

#include "engine/core/ProcessorInfo.h"
#include "engine/core/TextOutDevice.h"
#include "engine/platform/SystemInfo.h"

namespace
{
const size_t kTextSize = 1024;
// A reciprocal, so byte counts are multiplied by it: 1572864 bytes print as 1.5 MB.
const double kBytesPerMegabyte = 1.0 / 1048576.0;
} // namespace

CSystemReport::CSystemReport() : m_bStarted(0) {}

void CSystemReport::Start()
{
    m_Info.StartDetect();
    m_bStarted = 1;
}

void CSystemReport::Log(CTextOutDevice* pOut)
{
    if (!m_bStarted && pOut)
        Start();
    m_Info.FinishDetect();
    m_bStarted = 0;
    if (pOut == nullptr)
        return;

    const CProcessorInfo& info = m_Info;
    unsigned int nSystem = info.GetSystemProcessorCount();
    unsigned int nAvailable = info.GetAvailableProcessorCount();
    pOut->Logf("System processor(s): %d (%d available)\n", static_cast<int>(nSystem),
               static_cast<int>(nAvailable));
    // There is one record per system processor; an affinity mask that names
    // more processors than the system counts must not read past them.
    unsigned int nRecords = nAvailable < nSystem ? nAvailable : nSystem;
    for (unsigned int i = 0; i < nRecords; ++i)
    {
        const CProcessorInfo::Processor* pProcessor = info.GetProcessor(static_cast<int>(i));
        pOut->Logf("CPU %2d:              %s %s at %d MHz\n", static_cast<int>(i),
                   pProcessor->szVendor, pProcessor->szBrand,
                   static_cast<int>(pProcessor->nClockSpeed));
        char szFeatures[kTextSize];
        CProcessorInfo::StaticFormatFeatures(pProcessor->nFeatures, pProcessor->nExtFeatures,
                                             szFeatures, sizeof(szFeatures));
        pOut->Logf("                      Features: %s\n", szFeatures);
    }

    // 64-bit byte counts: a 32-bit figure wraps at 4 GB.
    PLAT_MEMORYSTATUS memory = {0, 0};
    Plat_GetMemoryStatus(&memory);
    pOut->Logf("Physical memory:     %.1f MB (%.1f MB available)\n",
               static_cast<double>(memory.nTotalPhys) * kBytesPerMegabyte,
               static_cast<double>(memory.nAvailPhys) * kBytesPerMegabyte);

    char szText[kTextSize];
    if (!Plat_GetOperatingSystemName(szText, sizeof(szText)))
        szText[0] = 0;
    pOut->Logf("Operating system:    %s\n", szText);

    if (Plat_GetMachineName(szText, sizeof(szText)))
        pOut->Logf("Machine name:        %s\n", szText);

    if (!Plat_GetUserLanguage(szText, sizeof(szText)))
        szText[0] = 0;
    pOut->Logf("Language:            %s\n", szText);
}

void LogSystemReport(CTextOutDevice* pOut)
{
    if (pOut == nullptr)
        return;
    CSystemReport report;
    report.Log(pOut);
}
