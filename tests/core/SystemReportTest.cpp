/*
 * Checks the processor and system report by capturing its messages and walking them in order,
 * since the values differ from one machine to the next. Where exact results are possible, fixed
 * feature words or locale variables are fed in instead. Some tests change state that the whole
 * process shares: the affinity mask, the fake clock and the environment.
 */
#include "engine/core/SystemReport.h"
#include "engine/core/ProcessorInfo.h"
#include "engine/core/TextOutDevice.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Thread.h"
#include "engine/platform/Time.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char kCpuLabel[] = "CPU ";
const char kFeaturesLabel[] = "                      Features: ";

// A string shorter than the prefix compares as different, so short lines need no check of their
// own.
int StartsWith(const std::string& s, const char* pszPrefix)
{
    return s.compare(0, std::string(pszPrefix).size(), pszPrefix) == 0;
}

// Checks that every message is one whole line with the label expected at its
// place, and returns how many processor records were listed (-1 on a fault).
int CheckReportShape(const std::vector<std::string>& asMessages, unsigned int* pnSystem,
                     unsigned int* pnAvailable)
{
    for (const std::string& sMessage : asMessages)
    {
        EXPECT_FALSE(sMessage.empty());
        // The first line feed must be the last character, which rules out a second one. For an
        // empty message both sides would be npos and the test would pass, so emptiness is checked
        // separately above.
        EXPECT_EQ(sMessage.find('\n'), sMessage.size() - 1)
            << "one line per message, ending in a line feed: \"" << sMessage << "\"";
    }
    // The empty check comes first because asMessages[0] needs an element. sscanf returns 2 only
    // when both counts were read, and it is also what fills the caller's two variables.
    if (asMessages.empty() ||
        sscanf(asMessages[0].c_str(), "System processor(s): %u (%u available)", pnSystem,
               pnAvailable) != 2)
    {
        ADD_FAILURE() << "the report starts with the processor counts";
        return -1;
    }

    size_t i = 1;
    int nRecords = 0;
    while (i < asMessages.size() && StartsWith(asMessages[i], kCpuLabel))
    {
        char szExpected[32];
        // Records are numbered from 0 without gaps and padded to two places: record 3 begins "CPU
        // 3:".
        snprintf(szExpected, sizeof(szExpected), "CPU %2d:              ", nRecords);
        EXPECT_TRUE(StartsWith(asMessages[i], szExpected))
            << "record " << nRecords << " begins \"" << szExpected << "\": " << asMessages[i];
        EXPECT_NE(asMessages[i].find(" MHz\n"), std::string::npos) << asMessages[i];
        ++i;
        EXPECT_TRUE(i < asMessages.size() && StartsWith(asMessages[i], kFeaturesLabel))
            << "a features line follows each processor line";
        // EXPECT does not leave the function, so the index must be tested again before it is used.
        if (i < asMessages.size())
        {
            EXPECT_EQ(asMessages[i].find(", \n"), std::string::npos) << "the last \", \" is cut";
        }
        // Moves on even if the features line was missing. i then lies beyond the end, and the
        // final comparison with the size fails as well.
        ++i;
        ++nRecords;
    }

    const char* aLabels[] = {"Physical memory:     ", "Operating system:    ",
                             "Machine name:        ", "Language:            "};
    // The labels must come in this order. Comparing the pointer with aLabels[2] picks out the one
    // line that may be absent; in that case i stays where it is and the same line is tried against
    // the language label.
    for (const char* pszLabel : aLabels)
    {
        // The machine name line is left out when the name cannot be read.
        if (pszLabel == aLabels[2] && i < asMessages.size() && !StartsWith(asMessages[i], pszLabel))
            continue;
        EXPECT_TRUE(i < asMessages.size() && StartsWith(asMessages[i], pszLabel))
            << "line " << i << " begins \"" << pszLabel << "\"";
        ++i;
    }
    EXPECT_EQ(i, asMessages.size()) << "nothing follows the language line";
    return nRecords;
}
} // namespace

TEST(ProcessorInfo, FeatureNamesInReportOrder)
{
    // The names follow the order of the report, not that of the bits or words: TSC comes from the
    // first word and MP from the extended one, yet the text reads "MP, TSC". Bits without a name
    // leave no text and no stray separator.
    struct
    {
        uint32_t nFeatures;
        uint32_t nExtended;
        const char* pszExpected;
    } aCases[] = {
        {0, 0, ""},
        // Bits no name belongs to, in both words.
        {0x00000002u | 0x00000100u | 0x80000000u, 0x00000001u | 0x20000000u, ""},
        {0x00000001u, 0, "FPU"},
        {0x00000010u, 0x00080000u, "MP, TSC"},
        {0xFFFFFFFFu, 0xFFFFFFFFu,
         "FPU, MP, HT, MMX, MMX+, SSE, SSE2, SSEMMX, 3DNow, 3DNow+, ACPI, APIC, CMOV, IA64, "
         "MTRR, SERIAL, TM, TSC"},
        {0, 0xFFFFFFFFu, "MP, MMX+, SSEMMX, 3DNow, 3DNow+"},
    };
    for (const auto& c : aCases)
    {
        char szText[256];
        CProcessorInfo::StaticFormatFeatures(c.nFeatures, c.nExtended, szText, sizeof(szText));
        EXPECT_STREQ(szText, c.pszExpected)
            << "features " << std::hex << c.nFeatures << ", extended " << c.nExtended;
    }

    // A buffer too small keeps the names that fit whole.
    char szSmall[12];
    // "FPU, HT" takes 8 bytes with its NUL. "FPU, HT, MMX" would need 13 and only 12 are there, so
    // MMX is dropped whole, together with its separator. MP is missing because the extended word
    // is 0.
    CProcessorInfo::StaticFormatFeatures(0xFFFFFFFFu, 0, szSmall, sizeof(szSmall));
    EXPECT_STREQ(szSmall, "FPU, HT") << "cut after the last whole name";
}

TEST(SystemReport, EveryLineHasItsLabelAndLineFeed)
{
    CTextOutCapture capture;
    LogSystemReport(&capture);
    unsigned int nSystem = 0;
    unsigned int nAvailable = 0;
    int nRecords = CheckReportShape(capture.m_asMessages, &nSystem, &nAvailable);
    EXPECT_GE(nSystem, 1u);
    EXPECT_GE(nAvailable, 1u) << "the test itself runs on some processor";
    // The smaller of the two counts is the number of records expected.
    EXPECT_EQ(nRecords, static_cast<int>(nAvailable < nSystem ? nAvailable : nSystem))
        << "one record per available processor";

    for (const std::string& sMessage : capture.m_asMessages)
    {
        double fTotal = 0;
        double fAvailable = 0;
        // A blank in a sscanf format matches a run of blanks, so the padding after the label does
        // not matter. Messages of other kinds do not yield two numbers and are passed over.
        if (sscanf(sMessage.c_str(), "Physical memory: %lf MB (%lf MB available)", &fTotal,
                   &fAvailable) == 2)
        {
            EXPECT_GT(fTotal, 0.0) << sMessage;
            EXPECT_LE(fAvailable, fTotal) << sMessage;
        }
        if (StartsWith(sMessage, "Operating system:    "))
        {
            // sizeof counts the label's NUL too. The label has 21 characters and sizeof gives 22,
            // so a longer message has at least one character of name before its line feed.
            EXPECT_GT(sMessage.size(), sizeof("Operating system:    "))
                << "the operating system has a name";
        }
    }
}

TEST(SystemReport, ProcessLimitedToOneProcessorListsOneRecord)
{
    uint64_t nMask = Plat_GetProcessAffinityMask();
    // Isolates the lowest set bit: for binary 1100, ~nMask + 1 ends in 0100, and the AND leaves
    // 0100. An empty mask gives 0 and skips the test.
    uint64_t nLowest = nMask & (~nMask + 1);
    if (nLowest == 0 || nLowest > 0xFFFFFFFFull)
        GTEST_SKIP() << "no processor among the first 32 to bind to";
    ASSERT_EQ(Plat_SetProcessAffinityMask(nLowest), 1);

    // A frozen fake clock must not stall the clock measurement.
    Plat_EnableFakeClock(1, 1);
    // Nothing advances the fake clock here. A speed measurement based on it would see no time
    // pass, so the nonzero speed checked below shows that another clock was used.
    CProcessorInfo info;
    EXPECT_EQ(info.Detect(), 1);
    EXPECT_EQ(info.GetAvailableProcessorCount(), 1u);
    EXPECT_EQ(info.GetSystemProcessorCount(),
              static_cast<unsigned int>(Plat_GetSystemProcessorCount()))
        << "the system count does not depend on the mask";

    // The report must agree with the direct detection above: one record, and the same system
    // count.
    CTextOutCapture capture;
    LogSystemReport(&capture);
    unsigned int nSystem = 0;
    unsigned int nAvailable = 0;
    EXPECT_EQ(CheckReportShape(capture.m_asMessages, &nSystem, &nAvailable), 1);
    EXPECT_EQ(nAvailable, 1u);
    EXPECT_EQ(nSystem, info.GetSystemProcessorCount());
    EXPECT_GT(info.GetProcessor(0)->nClockSpeed, 0u) << "the bound processor's clock was measured";
    // Switches back to the real clock, which is shared by all code in the process.
    Plat_EnableFakeClock(0, 1);
}

TEST(SystemReport, LanguageFromTheLocale)
{
    // LC_ALL wins over LC_MESSAGES, and that over LANG; an empty value counts as unset. The
    // charset after "." and the modifier after "@" are cut before the language is looked up. An
    // unknown code is returned in that cut form, so "tlh_US.UTF-8@klingon" gives "tlh_US".
    struct
    {
        const char* pszAll;
        const char* pszMessages;
        const char* pszLang;
        const char* pszExpected;
    } aCases[] = {
        {nullptr, nullptr, nullptr, "English"},
        {"C", nullptr, nullptr, "English"},
        {"POSIX", nullptr, nullptr, "English"},
        {"C.UTF-8", nullptr, nullptr, "English"},
        {nullptr, nullptr, "de_DE.UTF-8", "German"},
        {nullptr, nullptr, "pt_BR", "Portuguese"},
        {nullptr, nullptr, "fr", "French"},
        {nullptr, "sv_SE.UTF-8", "de_DE.UTF-8", "Swedish"},
        {"ja_JP.eucJP", "sv_SE.UTF-8", "de_DE.UTF-8", "Japanese"},
        {"", "", "nl_NL@euro", "Dutch"},
        {nullptr, nullptr, "tlh_US.UTF-8@klingon", "tlh_US"},
        // A code that starts like a known one is not that language.
        {nullptr, nullptr, "dex_XX", "dex_XX"},
    };
    for (const auto& c : aCases)
    {
        const char* aNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* aValues[] = {c.pszAll, c.pszMessages, c.pszLang};
        // Variables without a value are removed, so that neither the machine's own settings nor
        // the previous case can show through.
        for (int i = 0; i < 3; ++i)
        {
            if (aValues[i])
                setenv(aNames[i], aValues[i], 1);
            else
                unsetenv(aNames[i]);
        }
        char szName[64];
        EXPECT_EQ(Plat_GetUserLanguage(szName, sizeof(szName)), 1);
        EXPECT_STREQ(szName, c.pszExpected)
            << "LC_ALL=" << (c.pszAll ? c.pszAll : "(unset)")
            << " LC_MESSAGES=" << (c.pszMessages ? c.pszMessages : "(unset)")
            << " LANG=" << (c.pszLang ? c.pszLang : "(unset)");
    }
}

namespace
{
// Runs on the new thread. The mask it reads is that of the calling thread, which is how the test
// can see one bit here while the starter keeps its full mask.
void RecordAffinity(void* pParam)
{
    *static_cast<uint64_t*>(pParam) = Plat_GetProcessAffinityMask();
}
} // namespace

TEST(ProcessorThread, RunsOnItsProcessorOnly)
{
    uint64_t nMask = Plat_GetProcessAffinityMask();
    ASSERT_NE(nMask, 0u) << "the test runs on some processor";
    for (int p = 0; p < 64; ++p)
    {
        // Only processors this process may use are tried.
        if (!(nMask & (1ull << p)))
            continue;
        // 0 matches no processor bit, so a thread that never ran is noticed.
        uint64_t nSeen = 0;
        PLAT_THREAD* pThread = Plat_StartThreadOnProcessor(p, RecordAffinity, &nSeen);
        ASSERT_NE(pThread, nullptr) << "a thread on available processor " << p;
        // The wait must come before nSeen is read: the thread writes to this local through the
        // pointer, and the variable has to outlive it.
        EXPECT_EQ(Plat_WaitThread(pThread), 1);
        EXPECT_EQ(nSeen, 1ull << p) << "the thread may run on processor " << p << " alone";
    }
    EXPECT_EQ(Plat_GetProcessAffinityMask(), nMask) << "the caller's own mask is unchanged";

    uint64_t nUnused = 0;
    // A processor number that is negative or far too high gives no thread, and waiting for a null
    // thread returns 0 instead of blocking.
    EXPECT_EQ(Plat_StartThreadOnProcessor(-1, RecordAffinity, &nUnused), nullptr);
    EXPECT_EQ(Plat_StartThreadOnProcessor(1 << 20, RecordAffinity, &nUnused), nullptr);
    EXPECT_EQ(Plat_WaitThread(nullptr), 0);
}
