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

#include "tools/assets/Manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class GameData : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
        ASSERT_EQ(m_fileSystem.Init(strGame.c_str(), &m_log), 1);
    }
    void TearDown() override { m_fileSystem.Exit(); }

    CResource* Load(CClass* pClass, const char* pszName)
    {
        return CResource::StaticConstructResource(pClass, &m_fileSystem, pszName, nullptr);
    }

    CTextOutDeviceNull m_log;
    CFileSystem m_fileSystem;
};

bool EndsWith(const char* psz, const char* pszEnd)
{
    size_t n = strlen(psz), m = strlen(pszEnd);
    return n >= m && strcmp(psz + n - m, pszEnd) == 0;
}
} // namespace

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
        if (pClass == CSprite::StaticGetClass())
        {
            // Every frame inside its surface, as the loader reads it.
            CSprite* pSprite = static_cast<CSprite*>(pResource);
            EXPECT_GT(pSprite->GetFrameCount(), 0u) << pszName;
            for (unsigned f = 0; f < pSprite->GetFrameCount(); ++f)
            {
                CSprite::Frame* pFrame = pSprite->GetFrame(f);
                CBitmap* pBitmap = pSprite->GetSurface(pFrame->nSurface)->GetBitmap();
                ASSERT_NE(pBitmap, nullptr) << pszName;
                EXPECT_EQ(pBitmap->GetFormat(), CBitmap::FORMAT_R8G8B8) << pszName;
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
                if (c <= 0x7E || c >= 0xC0)
                {
                    EXPECT_EQ(pFont->FindCharacter(c, &found), 1) << pszName << " " << c;
                }
            }
        }
        pResource->Release();
    }
}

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
    EXPECT_EQ(pMap->GetTileID(48, 7), 1);
    EXPECT_EQ(pMap->GetTileID(4, 7), 2);
    pMap->Release();
}

namespace
{
struct SLevels
{
    double fPeak = 0, fRms = 0; // of full scale
    double fWrapStep = 0;       // the jump from the last sample to the first
    double fMeanStep = 0;       // the mean jump between neighbouring samples
};

// Decodes a sound through the engine's own decoder.
int Measure(CFileSystem* pFileSystem, const char* pszName, SLevels* pLevels)
{
    CSound* pSound = static_cast<CSound*>(CResource::StaticConstructResource(
        CSound::StaticGetClass(), pFileSystem, pszName, nullptr));
    if (!pSound)
        return 0;
    CWaveform* pWave = pSound->GetWaveform();
    tWAVEFORMATEX wfx = *pWave->GetWaveFormat();
    unsigned int nBytes = CWaveform::StaticGetPCMSize(pWave->GetData(), CWaveform::FORMAT_OGG, &wfx,
                                                      pWave->GetDataSize());
    std::vector<int16_t> pcm(nBytes / 2 + 1, 0);
    void* hDecoder = nullptr;
    int bOk = CWaveform::StaticConvertOpen(pWave->GetData(), CWaveform::FORMAT_OGG, &wfx,
                                           pWave->GetDataSize(), &hDecoder);
    unsigned int nRead = 0;
    if (bOk)
        nRead =
            CWaveform::StaticConvertRead(pcm.data(), CWaveform::FORMAT_OGG, &wfx, nBytes,
                                         CWaveform::FORMAT_OGG, hDecoder, CWaveform::CONVERT_PLAIN);
    CWaveform::StaticConvertClose(CWaveform::FORMAT_OGG, &hDecoder);
    pSound->Release();
    double fSum = 0;
    unsigned int nSamples = nRead / 2;
    for (unsigned int i = 0; i < nSamples; ++i)
    {
        double f = pcm[i] / 32768.0;
        pLevels->fPeak = std::max(pLevels->fPeak, std::fabs(f));
        fSum += f * f;
    }
    pLevels->fRms = nSamples ? std::sqrt(fSum / nSamples) : 0;
    double fSteps = 0;
    for (unsigned int i = 1; i < nSamples; ++i)
        fSteps += std::fabs(pcm[i] - pcm[i - 1]) / 32768.0;
    pLevels->fMeanStep = nSamples > 1 ? fSteps / (nSamples - 1) : 0;
    pLevels->fWrapStep = nSamples ? std::fabs(pcm[nSamples - 1] - pcm[0]) / 32768.0 : 0;
    return bOk && nSamples > 0;
}
} // namespace

// Nothing clips, and the menu tune and the loops stay below the effects.
TEST_F(GameData, SoundLevelsAreBalanced)
{
    const char* kEffects[] = {
        "Data/Sounds/Run/RUN_Starter.ogg", "Data/Sounds/Run/RUN_FStep.ogg",
        "Data/Sounds/All/AS_Bonus.ogg",    "Data/Sounds/All/AS_Defaulted.ogg",
        "Data/Sounds/All/AS_Amb-RG.ogg",   "Data/Sounds/Hammer/HA_Hit.ogg",
        "Data/Sounds/Rope/RS_Fall-I.ogg",  "Data/Sounds/Weight/WL_Drop_Dumbbell.ogg",
        "Data/Sounds/Rope/RS_Rope-N.ogg",  "Data/Sounds/Hammer/HA_Throw.ogg"};
    const char* kQuiet[] = {"Data/Sounds/UI/UI_Music.ogg", "Data/Sounds/All/AS_Amb-N.ogg",
                            "Data/Sounds/Weight/WL_Red.ogg", "Data/Sounds/Weight/WL_Yellow.ogg",
                            "Data/Sounds/Weight/WL_Green.ogg"};
    SLevels music;
    ASSERT_TRUE(Measure(&m_fileSystem, "Data/Sounds/UI/UI_Music.ogg", &music));
    for (const char* pszName : kEffects)
    {
        SLevels levels;
        ASSERT_TRUE(Measure(&m_fileSystem, pszName, &levels)) << pszName;
        EXPECT_LT(levels.fPeak, 0.995) << pszName << " clips";
        EXPECT_GT(levels.fPeak, 0.4) << pszName << " is too faint";
        EXPECT_GT(levels.fRms, music.fRms) << pszName << " is quieter than the music";
    }
    for (const char* pszName : kQuiet)
    {
        SLevels levels;
        ASSERT_TRUE(Measure(&m_fileSystem, pszName, &levels)) << pszName;
        EXPECT_LT(levels.fPeak, 0.5) << pszName << " is too loud under the effects";
        // These loop: the wrap from the end to the start is no bigger a jump
        // than the sound makes anyway.
        EXPECT_LT(levels.fWrapStep, 6 * levels.fMeanStep + 0.01)
            << pszName << " clicks at its loop";
    }
}
