#pragma once

// Identifies each processor the program may run on: vendor, brand, signature,
// feature words and clock speed. Detect runs one short-lived thread bound to
// each available processor, all at the same time, and each thread fills only
// its own record, so nothing is shared while they run.
//
// The clock measurement waits 50 ms on every processor at once, asleep: one
// Detect costs about 50 ms whatever the number of processors, and almost no
// processor time. A caller with other work can start the threads and collect
// them later (StartDetect, FinishDetect), and then pays nothing for the wait.

#include "engine/Export.h"

#include <cstddef>
#include <cstdint>

struct PLAT_THREAD;

class ENGINE_API CProcessorInfo
{
public:
    struct Processor
    {
        char szVendor[13]; // leaf 0, as the processor spells it
        char szBrand[49];  // leaves 0x80000002 to 0x80000004, leading blanks removed
        uint32_t nFamily;
        uint32_t nExtFamily;
        uint32_t nModel;
        uint32_t nExtModel;
        uint32_t nType;
        uint32_t nStepping;
        uint32_t nFeatures;    // leaf 1, the word with the FPU bit as bit 0
        uint32_t nExtFeatures; // leaf 0x80000001, the same register; 0 on Intel
        uint32_t nClockSpeed;  // MHz
    };

    CProcessorInfo();
    ~CProcessorInfo();
    CProcessorInfo(const CProcessorInfo&) = delete;
    CProcessorInfo& operator=(const CProcessorInfo&) = delete;

    // Counts the processors and fills one record per available processor,
    // record 0 for the highest-numbered one. Returns 1.
    int Detect();
    // Detect in two halves: the counts are set and the threads started, and
    // the records may be read once FinishDetect has waited for them. The
    // destructor waits too.
    void StartDetect();
    void FinishDetect();
    // No bounds check: callers stay below the available count.
    const Processor* GetProcessor(int nIndex) const { return &m_pProcessors[nIndex]; }
    unsigned int GetSystemProcessorCount() const { return m_nSystemProcessors; }
    // Processors among the first 32 that the program may run on.
    unsigned int GetAvailableProcessorCount() const { return m_nAvailableProcessors; }

    // The names of the set feature bits in the report's order, separated by
    // ", " ("FPU, HT, MMX"); empty when no named bit is set. Cut to nSize.
    static void StaticFormatFeatures(uint32_t nFeatures, uint32_t nExtFeatures, char* pszText,
                                     size_t nSize);

private:
    unsigned int m_nSystemProcessors;
    unsigned int m_nAvailableProcessors;
    Processor* m_pProcessors; // m_nSystemProcessors records
    PLAT_THREAD* m_apThreads[32];
    unsigned int m_nThreads; // started and not yet waited for
};
