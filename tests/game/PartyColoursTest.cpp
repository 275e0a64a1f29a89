#include "engine/files/Resource.h"
#include "game/contests/Contest.h"
#include "game/contests/PlayerColours.h"
#include "tests/game/GameFlow.h"
#include "tests/game/PigSprites.h"

#include <gtest/gtest.h>

#include <string>

using namespace gametest;

namespace
{
class PartyColoursTest : public GameFlowTest, public ::testing::WithParamInterface<int>
{
};

// The copy of a picture the game holds (the cache hands out the loaded one;
// a picture nobody holds comes fresh from the file, in the first colours).
template <class T> T* Held(CScriptedGame& game, const std::string& strFile)
{
    return static_cast<T*>(CResource::StaticConstructResource(
        T::StaticGetClass(), game.GetFileSys(), strFile.c_str(), nullptr));
}

// The colours of what the sprite's frames draw inside rcScreen (bInside) or
// outside it.
std::map<uint32_t, int> CensusOf(CSprite* pSprite, const RECT& rcScreen, int bInside)
{
    std::map<uint32_t, int> counts;
    for (unsigned int i = 0; i < pSprite->GetFrameCount(); ++i)
    {
        CSprite::Frame* pFrame = pSprite->GetFrame(i);
        CBitmap* pBitmap = pSprite->GetSurface(pFrame->nSurface)->GetBitmap();
        int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4 : 3;
        const RECT& rc = pFrame->rcSource;
        for (int y = rc.top; y < rc.bottom; ++y)
        {
            for (int x = rc.left; x < rc.right; ++x)
            {
                POINT pt = {x - rc.left + pFrame->x, y - rc.top + pFrame->y};
                int bIn = pt.x >= rcScreen.left && pt.x < rcScreen.right && pt.y >= rcScreen.top &&
                          pt.y < rcScreen.bottom;
                if (bIn != bInside)
                    continue;
                const uint8_t* p =
                    pBitmap->GetPixels() + (size_t(y) * pBitmap->GetWidth() + x) * nStep;
                ++counts[(uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]];
            }
        }
    }
    return counts;
}

// Counts of the first set's colours, and of player nPlayer's shirt.
void ExpectWorn(const std::map<uint32_t, int>& census, int nPlayer, int bClothes,
                const std::string& strWhat)
{
    const PLAYERCOLOURS& from = CPlayerColours::StaticSource();
    for (uint32_t n : {from.nShirt, from.nStripe, from.nShorts})
    {
        auto it = census.find(n);
        EXPECT_TRUE(it == census.end() || it->second == 0)
            << strWhat << " keeps the first player's " << std::hex << n;
    }
    if (bClothes)
    {
        auto it = census.find(CPlayerColours::StaticGet(nPlayer).nShirt);
        EXPECT_TRUE(it != census.end() && it->second > 0) << strWhat << " has no shirt of its own";
    }
}
} // namespace

// In a party the third player's turn, in every sport: the loading screen's
// pig, every picture of the pig the contest loaded and the head-up portrait
// wear the third player's colours, none the first player's.
TEST_P(PartyColoursTest, EveryPictureOfThePigWearsThePlayersColours)
{
    const int nSport = GetParam(), nPlayer = 2;
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                for (int i = 0; i < 3; ++i)
                    game.GetPlayerEdit(i)->SetWindowTextA(std::string(1, char('A' + i)).c_str());
                game.StartRun();
            }),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Wait(3),
        Do([=](CScriptedGame& game) { game.SetTurn(3, nPlayer - 1, nSport); }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_PRELIMINARY; }),
        Wait(3),
        Do(
            [=](CScriptedGame& game)
            {
                // The loading screen as the next turn will show it: the pig
                // in the player's colours, the rest of the room (whose
                // bunting shares the shorts' yellow) as it was drawn.
                game.SetTurn(3, nPlayer, nSport);
                ASSERT_EQ(1, game.LoadLoadingScreen());
                const RECT& rcPig = CHogathlon::StaticLoadingPig();
                std::map<uint32_t, int> pig = CensusOf(game.LoadingSprite(), rcPig, 1);
                ExpectWorn(pig, nPlayer, 1, "the loading screen's pig");
                std::map<uint32_t, int> room = CensusOf(game.LoadingSprite(), rcPig, 0);
                game.UnloadLoadingScreen();
                CSprite* pAsDrawn = Held<CSprite>(game, "Data/Surfaces/Loading/Loading.spr");
                ASSERT_NE(nullptr, pAsDrawn);
                EXPECT_EQ(room, CensusOf(pAsDrawn, rcPig, 0)) << "the room was repainted";
                std::map<uint32_t, int> pigAsDrawn = CensusOf(pAsDrawn, rcPig, 1);
                EXPECT_GT(pigAsDrawn[CPlayerColours::StaticSource().nShirt], 200)
                    << "the pig is not where the loading screen repaints";
                // Behind the pig the wall keeps its colours: what fills a good
                // part of the pig's area and of the room beside it, and is
                // none of the clothes' colours, is the room's and all of it is
                // still there.
                const PLAYERCOLOURS& from = CPlayerColours::StaticSource();
                for (const auto& entry : pigAsDrawn)
                {
                    uint32_t n = entry.first;
                    if (n != from.nShirt && n != from.nStripe && n != from.nShorts &&
                        entry.second >= 200 && room[n] >= 200)
                    {
                        EXPECT_GE(pig[entry.first], entry.second)
                            << "the loading screen repaints " << std::hex << entry.first;
                    }
                }
                pAsDrawn->Release();
                game.SetTurn(3, nPlayer - 1, nSport);
            }),
        Key(kKeyEscape), // the next turn: the third player's
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Wait(3),
        Do(
            [=](CScriptedGame& game)
            {
                ASSERT_EQ(nPlayer, game.GetCurrentPlayer());
                ASSERT_EQ(nSport, game.GetSport());
                int nSprites = 0;
                for (const PigSprite& sprite : PigSprites())
                {
                    if (sprite.nSport != nSport)
                        continue;
                    CSprite* pSprite = Held<CSprite>(game, sprite.strFile);
                    ASSERT_NE(nullptr, pSprite) << sprite.strFile;
                    ExpectWorn(Census(pSprite), nPlayer, sprite.bClothes, sprite.strFile);
                    pSprite->Release();
                    ++nSprites;
                }
                EXPECT_GT(nSprites, 3);
                CSurface* pHead = Held<CSurface>(game, "Data/Surfaces/UI/Head.tga");
                ASSERT_NE(nullptr, pHead);
                std::map<uint32_t, int> head;
                AddCensus(pHead, head);
                ExpectWorn(head, nPlayer, 1, "the portrait");
                EXPECT_GT(head[CPlayerColours::StaticGet(nPlayer).nShirt], 100)
                    << "the portrait shows too little of the shirt to tell whose turn it is";
                pHead->Release();
            }),
    });
}

INSTANTIATE_TEST_SUITE_P(EverySport, PartyColoursTest,
                         ::testing::Range(0, static_cast<int>(SPORT_INDEX_COUNT)));
