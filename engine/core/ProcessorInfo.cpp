#include "engine/core/ProcessorInfo.h"

#include "engine/platform/SystemInfo.h"
#include "engine/platform/Thread.h"
#include "engine/platform/Time.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

namespace
{
const uint64_t kMeasureMilliseconds = 50;
// The affinity mask is read as 32 bits wide: processors beyond the first 32
// are neither counted nor measured.
const unsigned int kMaskBits = 32;

enum FEATURE_WORD
{
    WORD_FEATURES,
    WORD_EXTENDED,
};

struct FEATURE_NAME
{
    const char* pszName;
    FEATURE_WORD eWord;
    int nBit;
};

// The order in which the report lists the features.
const FEATURE_NAME kFeatureNames[] = {
    {"FPU", WORD_FEATURES, 0},     {"MP", WORD_EXTENDED, 19},     {"HT", WORD_FEATURES, 28},
    {"MMX", WORD_FEATURES, 23},    {"MMX+", WORD_EXTENDED, 24},   {"SSE", WORD_FEATURES, 25},
    {"SSE2", WORD_FEATURES, 26},   {"SSEMMX", WORD_EXTENDED, 22}, {"3DNow", WORD_EXTENDED, 31},
    {"3DNow+", WORD_EXTENDED, 30}, {"ACPI", WORD_FEATURES, 22},   {"APIC", WORD_FEATURES, 9},
    {"CMOV", WORD_FEATURES, 15},   {"IA64", WORD_FEATURES, 30},   {"MTRR", WORD_FEATURES, 12},
    {"SERIAL", WORD_FEATURES, 18}, {"TM", WORD_FEATURES, 29},     {"TSC", WORD_FEATURES, 4},
};

// Waits until nMilliseconds have passed and returns the time that really
// passed, in counter ticks, from the reading before the wait to the one after
// it. The thread sleeps instead of spinning: the time-stamp counter runs at
// its rate whether or not the thread runs (every processor of the last
// fifteen years keeps it invariant), and a spin on every processor at once
// would take the whole machine from the game and everything else for the
// wait. The wait is measured against the machine's real clock, not the fake
// one of tests: the cycles it is compared with are real.
uint64_t WaitFor(uint64_t nMilliseconds)
{
    uint64_t nTicks = Plat_GetPerformanceFrequency() * nMilliseconds / 1000;
    uint64_t nStart = Plat_GetMonotonicCounter();
    uint64_t nNow = nStart;
    while (nNow - nStart < nTicks)
    {
        uint64_t nLeft =
            (nTicks - (nNow - nStart)) * 1000000000ull / Plat_GetPerformanceFrequency();
        std::this_thread::sleep_for(std::chrono::nanoseconds(nLeft));
        nNow = Plat_GetMonotonicCounter();
    }
    return Plat_GetMonotonicCounter() - nStart;
}

// Cycles across a 50 ms wait less the cycles of the same routine with an empty
// wait, which is what reading the clocks itself costs, per microsecond that
// really passed: a thread that wakes late (likely on a busy machine) counts
// the cycles of the extra time too, so they are divided by the time they
// took, not by 50 ms, or the delay would show as a faster clock.
uint32_t MeasureClockSpeed()
{
    uint64_t nStart = Plat_ReadCycleCounter();
    uint64_t nElapsed = WaitFor(kMeasureMilliseconds);
    uint64_t nFirst = Plat_ReadCycleCounter() - nStart;
    nStart = Plat_ReadCycleCounter();
    WaitFor(0);
    uint64_t nSecond = Plat_ReadCycleCounter() - nStart;
    uint64_t nMicroseconds = nElapsed * 1000000 / Plat_GetPerformanceFrequency();
    if (nSecond >= nFirst || nMicroseconds == 0)
        return 0;
    return static_cast<uint32_t>((nFirst - nSecond) / nMicroseconds);
}

void CopyRegisterText(char* pszDest, uint32_t nRegister)
{
    for (int i = 0; i < 4; ++i)
        pszDest[i] = static_cast<char>((nRegister >> (8 * i)) & 0xFF);
}

// Runs on the processor it describes.
void DetectProcessor(void* pParam)
{
    CProcessorInfo::Processor* pProcessor = static_cast<CProcessorInfo::Processor*>(pParam);
    pProcessor->nClockSpeed = MeasureClockSpeed();
    if (!Plat_HasCpuid())
        return;

    PLAT_CPUIDREGS regs;
    Plat_Cpuid(0, &regs);
    CopyRegisterText(pProcessor->szVendor + 0, regs.nEbx);
    CopyRegisterText(pProcessor->szVendor + 4, regs.nEdx);
    CopyRegisterText(pProcessor->szVendor + 8, regs.nEcx);
    pProcessor->szVendor[12] = 0;

    Plat_Cpuid(1, &regs);
    pProcessor->nFamily = (regs.nEax >> 8) & 0xF;
    pProcessor->nExtFamily = (regs.nEax >> 20) & 0xFF;
    pProcessor->nModel = (regs.nEax >> 4) & 0xF;
    pProcessor->nExtModel = (regs.nEax >> 16) & 0xF;
    pProcessor->nType = (regs.nEax >> 12) & 0xF;
    pProcessor->nStepping = regs.nEax & 0xF;
    pProcessor->nFeatures = regs.nEdx;

    for (uint32_t nLeaf = 0; nLeaf < 3; ++nLeaf)
    {
        Plat_Cpuid(0x80000002 + nLeaf, &regs);
        char* pszPart = pProcessor->szBrand + 16 * nLeaf;
        CopyRegisterText(pszPart + 0, regs.nEax);
        CopyRegisterText(pszPart + 4, regs.nEbx);
        CopyRegisterText(pszPart + 8, regs.nEcx);
        CopyRegisterText(pszPart + 12, regs.nEdx);
    }
    pProcessor->szBrand[48] = 0;
    size_t nBlanks = strspn(pProcessor->szBrand, " ");
    memmove(pProcessor->szBrand, pProcessor->szBrand + nBlanks,
            sizeof(pProcessor->szBrand) - nBlanks);

    if (strcmp(pProcessor->szVendor, "GenuineIntel") != 0)
    {
        Plat_Cpuid(0x80000001, &regs);
        pProcessor->nExtFeatures = regs.nEdx;
    }
}

unsigned int CountBits(uint32_t nMask)
{
    unsigned int nCount = 0;
    for (; nMask; nMask &= nMask - 1)
        ++nCount;
    return nCount;
}
} // namespace

CProcessorInfo::CProcessorInfo()
    : m_nSystemProcessors(0), m_nAvailableProcessors(0), m_pProcessors(nullptr), m_apThreads(),
      m_nThreads(0)
{
}

CProcessorInfo::~CProcessorInfo()
{
    // The threads write into the records.
    FinishDetect();
    delete[] m_pProcessors;
}

int CProcessorInfo::Detect()
{
    StartDetect();
    FinishDetect();
    return 1;
}

void CProcessorInfo::StartDetect()
{
    FinishDetect();
    delete[] m_pProcessors;
    m_nSystemProcessors = static_cast<unsigned int>(Plat_GetSystemProcessorCount());
    uint32_t nMask = static_cast<uint32_t>(Plat_GetProcessAffinityMask());
    m_nAvailableProcessors = CountBits(nMask);
    m_pProcessors = new (std::nothrow) Processor[m_nSystemProcessors]();
    if (m_pProcessors == nullptr)
    {
        m_nSystemProcessors = 0;
        m_nAvailableProcessors = 0;
        return;
    }

    // Every processor at once, each thread on its own: the measurement is a
    // wait on the processor it describes, so the threads do not disturb each
    // other, and the report costs one wait whatever the count. Records
    // are handed out in the order the threads start, from the highest
    // processor down.
    for (unsigned int p = m_nSystemProcessors; p-- > 0 && m_nThreads < m_nSystemProcessors;)
    {
        if (p >= kMaskBits || !(nMask & (1u << p)))
            continue;
        m_apThreads[m_nThreads] = Plat_StartThreadOnProcessor(static_cast<int>(p), DetectProcessor,
                                                              &m_pProcessors[m_nThreads]);
        if (m_apThreads[m_nThreads])
            ++m_nThreads;
    }
}

void CProcessorInfo::FinishDetect()
{
    for (unsigned int i = 0; i < m_nThreads; ++i)
        Plat_WaitThread(m_apThreads[i]);
    m_nThreads = 0;
}

void CProcessorInfo::StaticFormatFeatures(uint32_t nFeatures, uint32_t nExtFeatures, char* pszText,
                                          size_t nSize)
{
    if (pszText == nullptr || nSize == 0)
        return;
    pszText[0] = 0;
    size_t nLength = 0;
    for (const FEATURE_NAME& feature : kFeatureNames)
    {
        uint32_t nWord = feature.eWord == WORD_FEATURES ? nFeatures : nExtFeatures;
        if (!(nWord & (1u << feature.nBit)))
            continue;
        int nWritten = snprintf(pszText + nLength, nSize - nLength, "%s, ", feature.pszName);
        if (nWritten < 0 || static_cast<size_t>(nWritten) >= nSize - nLength)
        {
            // Out of room: keep only the names that fit whole.
            pszText[nLength] = 0;
            break;
        }
        nLength += static_cast<size_t>(nWritten);
    }
    if (nLength > 1)
        pszText[nLength - 2] = 0;
}
