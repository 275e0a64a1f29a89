// The sounds: every one an Ogg Vorbis stream at the mixing rate, complete, and
// long enough for what it accompanies.
#include "DataTree.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>

namespace
{
struct SOgg
{
    int nRate = 0, nChannels = 0;
    int64_t nSamples = -1;
    bool bEnd = false;
};

// Walks the Ogg pages: the first packet is the Vorbis identification header,
// the last page carries the end-of-stream flag and the total sample count.
int ReadOgg(const std::string& strPath, SOgg* pOgg)
{
    std::string d;
    if (!ReadWholeFile(strPath, &d))
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d.data());
    size_t i = 0;
    bool bFirst = true;
    while (i + 27 <= d.size())
    {
        if (d.compare(i, 4, "OggS") != 0)
            return 0;
        int nFlags = p[i + 5];
        int64_t nGranule = 0;
        for (int k = 7; k >= 0; --k)
            nGranule = (nGranule << 8) | p[i + 6 + k];
        int nSegments = p[i + 26];
        if (i + 27 + nSegments > d.size())
            return 0;
        size_t nBody = 0;
        for (int k = 0; k < nSegments; ++k)
            nBody += p[i + 27 + k];
        size_t nStart = i + 27 + nSegments;
        if (nStart + nBody > d.size())
            return 0;
        if (bFirst)
        {
            if (nBody < 30 || p[nStart] != 1 || d.compare(nStart + 1, 6, "vorbis") != 0)
                return 0;
            pOgg->nChannels = p[nStart + 11];
            pOgg->nRate = p[nStart + 12] | (p[nStart + 13] << 8) | (p[nStart + 14] << 16);
            bFirst = false;
        }
        if (nGranule >= 0)
            pOgg->nSamples = nGranule;
        pOgg->bEnd = (nFlags & 4) != 0;
        i = nStart + nBody;
    }
    return i == d.size() && !bFirst;
}
} // namespace

TEST(Sounds, EveryOneIsACompleteVorbisStream)
{
    // The crowd and the music are wide; effects come from one place.
    const std::set<std::string> kStereo = {
        "Data/Sounds/All/AS_Amb-N.ogg",  "Data/Sounds/All/AS_Amb-E.ogg",
        "Data/Sounds/All/AS_Amb-RG.ogg", "Data/Sounds/All/AS_Amb-RN.ogg",
        "Data/Sounds/UI/UI_Music.ogg",   "Data/Sounds/UI/UI_Fanfare.ogg"};
    int nSounds = 0;
    for (const std::string& strName : ListFiles(DataTreeDir()))
    {
        if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, ".ogg") != 0)
            continue;
        ++nSounds;
        SOgg ogg;
        ASSERT_TRUE(ReadOgg(DataTreeDir() + "/" + strName, &ogg)) << strName;
        EXPECT_EQ(ogg.nRate, 44100) << strName;
        EXPECT_EQ(ogg.nChannels, kStereo.count(strName) ? 2 : 1) << strName;
        EXPECT_TRUE(ogg.bEnd) << strName;
        EXPECT_GT(ogg.nSamples, 44100 / 20) << strName;
    }
    EXPECT_EQ(nSounds, 37);
}

TEST(Sounds, LengthsSuitTheirUse)
{
    struct SCase
    {
        const char* pszName;
        double fMin, fMax; // seconds
    };
    const SCase kCases[] = {
        {"Data/Sounds/UI/UI_Music.ogg", 30, 120},   // the menu tune loops
        {"Data/Sounds/All/AS_Amb-N.ogg", 20, 40},   // the crowd loops, no repeat heard
        {"Data/Sounds/All/AS_Bonus.ogg", 0.1, 0.5}, // the bonus comes every few seconds
        {"Data/Sounds/All/AS_Bonus2.ogg", 0.1, 0.5},
        {"Data/Sounds/All/AS_Bonus3.ogg", 0.1, 0.5},
        {"Data/Sounds/All/AS_Bonus4.ogg", 0.1, 0.5},
        {"Data/Sounds/Weight/WL_Red.ogg", 2, 20}, // the strain loops
        {"Data/Sounds/Weight/WL_Yellow.ogg", 2, 20},
        {"Data/Sounds/Weight/WL_Green.ogg", 2, 20},
        {"Data/Sounds/Run/RUN_FStep.ogg", 0.05, 0.3}, // a step fits between steps
        {"Data/Sounds/Rope/RS_FStep.ogg", 0.05, 0.3},
        {"Data/Sounds/Rope/RS_Rope-F.ogg", 0.05, 0.3},
        {"Data/Sounds/Hammer/HA_Hammer.ogg", 0.1, 0.6},
        {"Data/Sounds/UI/UI_Load.ogg", 0.05, 0.3}, // played every second loading step
    };
    for (const SCase& c : kCases)
    {
        SOgg ogg;
        ASSERT_TRUE(ReadOgg(DataTreeDir() + "/" + c.pszName, &ogg)) << c.pszName;
        double fSeconds = ogg.nSamples / 44100.0;
        EXPECT_GE(fSeconds, c.fMin) << c.pszName;
        EXPECT_LE(fSeconds, c.fMax) << c.pszName;
    }
}
