#pragma once

// Every picture of the pig that a contest loads, sport by sport: the ones
// that must wear the running player's colours. A picture with clothes shows
// the shirt, the stripe or the shorts; the others (the blinks, which cover
// the face only) must be left as they are.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "game/shell/SportTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gametest
{
struct PigSprite
{
    int nSport;
    std::string strFile;
    int bClothes;
};

// How many pixels of each colour (0xRRGGBB) a picture holds.
inline void AddCensus(CSurface* pSurface, std::map<uint32_t, int>& counts)
{
    CBitmap* pBitmap = pSurface ? pSurface->GetBitmap() : nullptr;
    if (pBitmap == nullptr || pBitmap->GetPixels() == nullptr)
        return;
    int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4 : 3;
    const uint8_t* p = pBitmap->GetPixels();
    for (size_t i = 0; i < size_t(pBitmap->GetWidth()) * pBitmap->GetHeight(); ++i, p += nStep)
        ++counts[(uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]];
}

inline std::map<uint32_t, int> Census(CSprite* pSprite)
{
    std::map<uint32_t, int> counts;
    for (unsigned int s = 0; s < pSprite->GetSurfaceCount(); ++s)
        AddCensus(pSprite->GetSurface(s), counts);
    return counts;
}

inline std::vector<PigSprite> PigSprites()
{
    struct Folder
    {
        int nSport;
        const char* pszPrefix;
        std::vector<const char*> apszClothed, apszFaceOnly;
    };
    // The four run-up sports share these names.
    const std::vector<const char*> kRun = {"Run_Start_S", "Run_Start_M",      "Run_Stop",
                                           "Run_Cycle",   "Idle1_Start",      "Idle1_Stop",
                                           "Idle1_Cycle", "End_Happy",        "End_Happy_Blink",
                                           "End_Unhappy", "End_Unhappy_Blink"};
    auto run = [&](std::vector<const char*> a)
    {
        a.insert(a.begin(), kRun.begin(), kRun.end());
        return a;
    };
    const Folder kFolders[] = {
        {SPORT_SPRINT, "Sprint/SP_", run({}), {}},
        {SPORT_HURDLE, "Hurdle/HR_", run({"Jump"}), {}},
        {SPORT_JUMP, "Jump/JU_", run({"Jump", "Jump_Fall"}), {}},
        {SPORT_JAVELIN, "Javelin/JA_", run({"Look_Cycle", "Look_Down", "Throw_S", "Throw_M"}), {}},
        {SPORT_HAMMER,
         "Hammer/HA_",
         {"Start", "Cycle", "Stop", "Throw", "Look_Cycle", "Look_Down", "Fall", "Idle1_Start",
          "Idle1_Stop", "Idle1_Cycle"},
         {"Idle_Blink", "Idle1_Blink"}},
        {SPORT_ROPE,
         "Rope/RS_",
         {"Idle1_Start", "Idle1_Stop", "Idle1_Cycle", "Idle2_Start", "Idle2_Stop", "Idle2_Cycle",
          "BLess_Start", "BLess_Cycle", "BLess_Stop", "Rope_Start", "Rope_Stop", "Rope_Cycle",
          "Rope_Fast", "Rope_Fall"},
         {"Idle1_Blink", "Idle2_Blink", "Idle_Blink", "Rope_Fall_Blink"}},
        {SPORT_WEIGHT,
         "Weight/WL_",
         {"Prolog", "Red", "Green", "Yellow", "Drop", "Trans1", "Trans2"},
         {}},
    };
    std::vector<PigSprite> a;
    for (const Folder& folder : kFolders)
    {
        std::string strPath = std::string("Data/Surfaces/") + folder.pszPrefix;
        for (const char* pszName : folder.apszClothed)
            a.push_back({folder.nSport, strPath + pszName + ".spr", 1});
        for (const char* pszName : folder.apszFaceOnly)
            a.push_back({folder.nSport, strPath + pszName + ".spr", 0});
    }
    return a;
}
} // namespace gametest
