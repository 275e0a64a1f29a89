// The packed data, loaded the way the game loads it: through the engine's file
// system from the archive in the game directory, with the engine's own
// resource classes.
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TileMap.h"
#include "engine/sound/Sound.h"
#include "engine/sound/Waveform.h"
#include "engine/ui/Language.h"
#include "engine/ui/Menu.h"

#include "tests/assets/DataTree.h"
#include "tools/assets/Manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
// Opens the game directory anew for each test and closes it afterwards. What Load returns belongs
// to the test, which releases it before TearDown closes the file system.
class GameData : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
        ASSERT_EQ(m_fileSystem.Init(strGame.c_str(), &m_log), 1);
    }
    void TearDown() override { m_fileSystem.Exit(); }

    // Returns null on failure. The caller casts the result to the type that belongs to pClass, so
    // the two must agree.
    CResource* Load(CClass* pClass, const char* pszName)
    {
        return CResource::StaticConstructResource(pClass, &m_fileSystem, pszName, nullptr);
    }

    CTextOutDeviceNull m_log;
    CFileSystem m_fileSystem;
};

// The length check comes first: for "a" and ".spr", psz + n - m would point before the start of
// the string.
bool EndsWith(const char* psz, const char* pszEnd)
{
    size_t n = strlen(psz), m = strlen(pszEnd);
    return n >= m && strcmp(psz + n - m, pszEnd) == 0;
}
} // namespace

// Chooses the class by the name's ending and loads the manifest's entries one at a time; sprites
// and fonts are then examined further.
TEST_F(GameData, EveryNameLoadsWithItsResourceClass)
{
    for (int i = 0; i < g_nManifestCount; ++i)
    {
        const char* pszName = g_apszManifest[i];
        CClass* pClass = nullptr;
        if (EndsWith(pszName, ".spr"))
            pClass = CSprite::StaticGetClass();
        else if (EndsWith(pszName, ".tga"))
            pClass = CSurface::StaticGetClass();
        else if (EndsWith(pszName, ".fnt"))
            pClass = CFont::StaticGetClass();
        else if (EndsWith(pszName, ".tlm"))
            pClass = CTileMap::StaticGetClass();
        else if (EndsWith(pszName, ".lng"))
            pClass = CLanguage::StaticGetClass();
        else if (EndsWith(pszName, ".mnu"))
            pClass = CMenu::StaticGetClass();
        else if (EndsWith(pszName, ".ogg"))
            pClass = CSound::StaticGetClass();
        if (!pClass)
            continue; // the tuning files are read as configuration
        CResource* pResource = Load(pClass, pszName);
        ASSERT_NE(pResource, nullptr) << pszName;
        // The class pointer chosen above also tells the resource's type, which is what makes the
        // cast below valid.
        if (pClass == CSprite::StaticGetClass())
        {
            // Every frame inside its surface, as the loader reads it.
            CSprite* pSprite = static_cast<CSprite*>(pResource);
            EXPECT_GT(pSprite->GetFrameCount(), 0u) << pszName;
            for (unsigned f = 0; f < pSprite->GetFrameCount(); ++f)
            {
                CSprite::Frame* pFrame = pSprite->GetFrame(f);
                CBitmap* pBitmap = pSprite->GetSurface(pFrame->nSurface)->GetBitmap();
                // Fatal, unlike the checks around it, because the next lines read through the
                // pointer.
                ASSERT_NE(pBitmap, nullptr) << pszName;
                EXPECT_EQ(pBitmap->GetFormat(), CBitmap::FORMAT_R8G8B8) << pszName;
                // right and bottom lie one past the last pixel, so they may equal the bitmap's
                // size: a frame that ends at 256 fits a surface 256 wide.
                EXPECT_TRUE(pFrame->rcSource.left >= 0 && pFrame->rcSource.top >= 0 &&
                            pFrame->rcSource.right <= (long)pBitmap->GetWidth() &&
                            pFrame->rcSource.bottom <= (long)pBitmap->GetHeight())
                    << pszName << " frame " << f;
            }
        }
        if (pClass == CFont::StaticGetClass())
        {
            CFont* pFont = static_cast<CFont*>(pResource);
            for (unsigned c = 0x20; c <= 0xFF; ++c)
            {
                CFont::FindChar found;
                // Requires the 95 characters from 0x20 to 0x7E and the 64 from 0xC0 to 0xFF; those
                // in between may be absent.
                if (c <= 0x7E || c >= 0xC0)
                {
                    EXPECT_EQ(pFont->FindCharacter(c, &found), 1) << pszName << " " << c;
                }
            }
        }
        // Released within the loop, so no more than one entry is held at a time.
        pResource->Release();
    }
}

// Looks up texts and screens by name. Screen names are strings, even where they look like numbers.
TEST_F(GameData, MenusAndLanguageAnswerTheGamesLookUps)
{
    CLanguage* pLanguage =
        static_cast<CLanguage*>(Load(CLanguage::StaticGetClass(), "Data/Scripts/main.lng"));
    ASSERT_NE(pLanguage, nullptr);
    EXPECT_NE(pLanguage->FindTextA("title"), nullptr);
    EXPECT_NE(pLanguage->FindTextA("name_chars"), nullptr);
    pLanguage->Release();

    CMenu* pMain = static_cast<CMenu*>(Load(CMenu::StaticGetClass(), "Data/Scripts/main.mnu"));
    ASSERT_NE(pMain, nullptr);
    // Has to come before the loop below, which changes the current screen.
    EXPECT_STREQ(pMain->GetCurrentSubMenu()->m_pszName, "21"); // the root is the main screen
    for (const char* pszScreen : {"0", "1", "2", "4", "6", "13", "15", "100"})
        EXPECT_EQ(pMain->SetCurrentSubMenu(pszScreen), 1) << pszScreen;
    pMain->Release();

    CMenu* pResults =
        static_cast<CMenu*>(Load(CMenu::StaticGetClass(), "Data/Scripts/results.mnu"));
    ASSERT_NE(pResults, nullptr);
    EXPECT_STREQ(pResults->GetCurrentSubMenu()->m_pszName, "200");
    EXPECT_EQ(pResults->SetCurrentSubMenu("300"), 1);
    EXPECT_EQ(pResults->SetCurrentSubMenu("400"), 1);
    pResults->Release();
}

TEST_F(GameData, TheTrackMapIsWideEnoughForTheFinishDistance)
{
    CTileMap* pMap = static_cast<CTileMap*>(
        Load(CTileMap::StaticGetClass(), "Data/Surfaces/Sprint/SP_Track.tlm"));
    ASSERT_NE(pMap, nullptr);
    // With the configured finish distance of 1495 the start line lies in
    // column (274 + 2 x 1495) / 68 = 48 and the screen reaches column 55.
    EXPECT_GE(pMap->GetWidth(), 56u);
    // Column 4 follows from the same formula with a distance of 0: 274 / 68 = 4, rounded down. The
    // two lines are told apart by their tile numbers, 1 and 2.
    EXPECT_EQ(pMap->GetTileID(48, 7), 1);
    EXPECT_EQ(pMap->GetTileID(4, 7), 2);
    pMap->Release();
}

namespace
{
// A sound decoded through the engine's own decoder, as 16-bit frames of one
// or two channels.
struct SDecoded
{
    // With two channels the samples alternate, so frame i starts at pcm[i * nChannels].
    std::vector<int16_t> pcm;
    int nChannels = 1;
    // Takes the largest sample of either channel on a scale where 1.0 is full. The widening to int
    // lets -32768 become 32768, which a 16-bit value cannot hold. No samples give 0.
    double Peak() const
    {
        int nMax = 0;
        for (int16_t n : pcm)
            nMax = std::max(nMax, std::abs((int)n));
        return nMax / 32768.0;
    }
};

// Asks for the decoded size, makes room for it, then opens, reads and closes the decoder. Returns
// 1 only if at least one sample came out, so after a success pcm is not empty.
int Decode(CFileSystem* pFileSystem, const char* pszName, SDecoded* pOut)
{
    CSound* pSound = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), pFileSystem, pszName, nullptr));
    if (!pSound)
        return 0;
    CWaveform* pWave = pSound->GetWaveform();
    // A copy, because the calls below get its address; the channel count is taken from it after
    // the first of them.
    tWAVEFORMATEX wfx = *pWave->GetWaveFormat();
    unsigned int nBytes = CWaveform::StaticGetPCMSize(pWave->GetData(), CWaveform::FORMAT_OGG, &wfx,
                                                      pWave->GetDataSize());
    // The extra sample leaves room for an odd byte: 7 bytes need 4 samples, while 7 / 2 gives 3.
    pOut->pcm.assign(nBytes / 2 + 1, 0);
    pOut->nChannels = wfx.nChannels;
    void* hDecoder = nullptr;
    int bOk = CWaveform::StaticConvertOpen(pWave->GetData(), CWaveform::FORMAT_OGG, &wfx,
                                           pWave->GetDataSize(), &hDecoder);
    // Stays 0 when the decoder does not open, so the resize below empties pcm and the function
    // returns 0.
    unsigned int nRead = 0;
    if (bOk)
        nRead =
            CWaveform::StaticConvertRead(pOut->pcm.data(), CWaveform::FORMAT_OGG, &wfx, nBytes,
                                         CWaveform::FORMAT_OGG, hDecoder, CWaveform::CONVERT_PLAIN);
    CWaveform::StaticConvertClose(CWaveform::FORMAT_OGG, &hDecoder);
    // Released after the decoder is closed, since the decoder was opened on this sound's data.
    pSound->Release();
    // Cuts the buffer down to what was really read, so that padding does not count as silence at
    // the end.
    pOut->pcm.resize(nRead / 2);
    return bOk && !pOut->pcm.empty();
}
} // namespace

// No sound comes near full scale on its own, and none is lost under the rest.
TEST_F(GameData, EverySoundPeaksBelowMinusOneDecibel)
{
    int nSounds = 0;
    for (const std::string& strName : ListFiles(DataTreeDir()))
    {
        // Without the length check, size() - 4 would wrap around for a short name and compare
        // would throw.
        if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, ".ogg") != 0)
            continue;
        SDecoded sound;
        ASSERT_TRUE(Decode(&m_fileSystem, strName.c_str(), &sound)) << strName;
        // -1 dB is 10 to the power of -1/20, about 0.891 of full scale. The lower limit of 0.1 is
        // -20 dB.
        EXPECT_LE(sound.Peak(), 0.891) << strName << " peaks above -1 dBFS";
        EXPECT_GT(sound.Peak(), 0.1) << strName << " is too faint";
        ++nSounds;
    }
    // A missing tree gives an empty list, and the loop would then pass without having checked a
    // sound.
    EXPECT_GT(nSounds, 30);
}

// The mixer adds whatever plays and saturates the sum: at each event's
// loudest moment the sounds the rules start together (each at its offset)
// and the loops under them (at any phase, so by their peak) stay below
// -1 dBFS.
TEST_F(GameData, LoudestMomentsOfEveryEventStayBelowMinusOneDecibel)
{
    struct SPart
    {
        const char* pszName;
        double fAt; // seconds; below 0: a loop, counted by its peak
    };
    struct SMoment
    {
        const char* pszWhat;
        std::vector<SPart> aParts;
    };
    const char* kCrowd = "Data/Sounds/All/AS_Amb-N.ogg";
    const char* kBonus[] = {"Data/Sounds/All/AS_Bonus.ogg", "Data/Sounds/All/AS_Bonus2.ogg",
                            "Data/Sounds/All/AS_Bonus3.ogg", "Data/Sounds/All/AS_Bonus4.ogg"};
    std::vector<SMoment> aMoments = {
        {"the starter's shot", {{kCrowd, -1}, {"Data/Sounds/Run/RUN_Starter.ogg", 0}}},
        {"a step and a blink",
         {{kCrowd, -1}, {"Data/Sounds/Run/RUN_FStep.ogg", 0}, {"Data/Sounds/All/AS_Blink.ogg", 0}}},
        {"disqualified", {{kCrowd, -1}, {"Data/Sounds/All/AS_Defaulted.ogg", 0}}},
        {"the hammer's release",
         {{kCrowd, -1},
          {"Data/Sounds/Hammer/HA_Hammer.ogg", 0},
          {"Data/Sounds/Hammer/HA_Throw.ogg", 0}}},
        {"the hammer thrower's fall",
         {{kCrowd, -1}, {"Data/Sounds/Hammer/HA_Hit.ogg", 0}, {"Data/Sounds/All/AS_Amb-S.ogg", 0}}},
        {"the hammer's landing and the cheer",
         {{kCrowd, -1},
          {"Data/Sounds/Hammer/HA_Hammer_Land.ogg", 0},
          {"Data/Sounds/All/AS_Amb-RG.ogg", 0}}},
        {"the fast rope",
         {{kCrowd, -1},
          {"Data/Sounds/All/AS_Amb-E.ogg", 0},
          {"Data/Sounds/Rope/RS_FStep.ogg", 0},
          {"Data/Sounds/Rope/RS_Rope-F.ogg", 0}}},
        {"the rope stops and the crowd cheers",
         {{kCrowd, -1},
          {"Data/Sounds/All/AS_Amb-RG.ogg", 0},
          {"Data/Sounds/Rope/RS_Rope-N.ogg", 0},
          {"Data/Sounds/Rope/RS_FStep.ogg", 0}}},
        // The fall's frames 1 and 8 at 14 frames a second.
        {"the trip over the rope",
         {{kCrowd, -1},
          {"Data/Sounds/All/AS_Amb-S.ogg", 0},
          {"Data/Sounds/Rope/RS_Fall-S.ogg", 1 / 14.0},
          {"Data/Sounds/Rope/RS_Fall-I.ogg", 8 / 14.0}}},
        {"the weight goes up to the green phase",
         {{kCrowd, -1},
          {"Data/Sounds/Weight/WL_Yellow.ogg", -1},
          {"Data/Sounds/All/AS_Amb-E.ogg", 0},
          {"Data/Sounds/Weight/WL_Trans1.ogg", 0}}},
        // The drop ends after 16 frames at 12 a second.
        {"the drop, the rattle and the cheer",
         {{kCrowd, -1},
          {"Data/Sounds/Weight/WL_Green.ogg", -1},
          {"Data/Sounds/All/AS_Amb-S.ogg", 0},
          {"Data/Sounds/Weight/WL_Drop.ogg", 0},
          {"Data/Sounds/Weight/WL_Drop_Dumbbell.ogg", 16 / 12.0},
          {"Data/Sounds/All/AS_Amb-RG.ogg", 16 / 12.0}}},
    };
    // The bonus can come with any tapped moment; each take in turn.
    std::vector<SMoment> aWithBonus;
    for (const SMoment& m : aMoments)
    {
        // The choice goes by words in the description, so rewording one can change whether the
        // moment gets a bonus.
        if (m.pszWhat == std::string("disqualified") || strstr(m.pszWhat, "fall") ||
            strstr(m.pszWhat, "trip") || strstr(m.pszWhat, "drop") || strstr(m.pszWhat, "landing"))
            continue; // the rhythm section is over: no bonus
        for (const char* pszBonus : kBonus)
        {
            SMoment withBonus = m;
            withBonus.aParts.push_back({pszBonus, 0});
            aWithBonus.push_back(withBonus);
        }
    }
    aMoments.insert(aMoments.end(), aWithBonus.begin(), aWithBonus.end());
    // Keeps each sound after its first decoding, as the crowd alone takes part in all of the
    // moments.
    std::map<std::string, SDecoded> decoded;
    for (const SMoment& m : aMoments)
    {
        double fLoops = 0;
        std::vector<double> aMix;
        for (const SPart& part : m.aParts)
        {
            // The index creates an empty entry for a new name, and an empty pcm is the sign that
            // it still has to be decoded.
            SDecoded& sound = decoded[part.pszName];
            if (sound.pcm.empty())
            {
                ASSERT_TRUE(Decode(&m_fileSystem, part.pszName, &sound)) << part.pszName;
            }
            if (part.fAt < 0)
            {
                // Peaks of several loops add up, as if they met at the worst moment. Loops of 0.1
                // and 0.2 leave 0.591 for the sounds that start once.
                fLoops += sound.Peak();
                continue;
            }
            // Both sides of a wide sound meet the mono ones: the worst side.
            size_t nAt = static_cast<size_t>(part.fAt * 44100);
            size_t nFrames = sound.pcm.size() / sound.nChannels;
            // The mix always has two sides, hence the factor 2. It grows to the end of the longest
            // part, and the new places start silent.
            if (aMix.size() < 2 * (nAt + nFrames))
                aMix.resize(2 * (nAt + nFrames), 0.0);
            for (size_t i = 0; i < nFrames; ++i)
                for (int c = 0; c < 2; ++c)
                    aMix[2 * (nAt + i) + c] +=
                        sound.pcm[i * sound.nChannels + (sound.nChannels == 2 ? c : 0)] / 32768.0;
        }
        double fPeak = 0;
        // The sum is not clipped on the way, so a mix over full scale shows up as more than 1.0.
        for (double f : aMix)
            fPeak = std::max(fPeak, std::fabs(f));
        EXPECT_LE(fPeak + fLoops, 0.891) << m.pszWhat;
    }
}

// The loops join their ends without a click.
TEST_F(GameData, LoopsJoinWithoutAStep)
{
    for (const char* pszName : {"Data/Sounds/UI/UI_Music.ogg", "Data/Sounds/All/AS_Amb-N.ogg",
                                "Data/Sounds/Weight/WL_Red.ogg", "Data/Sounds/Weight/WL_Yellow.ogg",
                                "Data/Sounds/Weight/WL_Green.ogg"})
    {
        SDecoded sound;
        ASSERT_TRUE(Decode(&m_fileSystem, pszName, &sound)) << pszName;
        const int c = sound.nChannels;
        const size_t nFrames = sound.pcm.size() / c;
        // Each channel is judged alone; neighbours in pcm belong to different sides when the sound
        // is stereo.
        for (int k = 0; k < c; ++k)
        {
            double fSteps = 0;
            for (size_t i = 1; i < nFrames; ++i)
                fSteps += std::abs(sound.pcm[i * c + k] - sound.pcm[(i - 1) * c + k]);
            // nFrames samples have nFrames - 1 steps between them.
            double fMeanStep = fSteps / (nFrames - 1);
            double fWrapStep = std::abs(sound.pcm[(nFrames - 1) * c + k] - sound.pcm[k]);
            // With a mean step of 100 the jump may reach just under 900. The fixed 300 leaves some
            // room for very smooth loops, whose mean step is close to 0.
            EXPECT_LT(fWrapStep, 6 * fMeanStep + 300) << pszName << " clicks at its loop";
        }
    }
}
