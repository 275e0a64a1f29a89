/*
 * Checks what the contest screen shows by playing scripted games on the real render device and
 * looking at where each glyph was drawn. A device subclass writes every DrawSurface call into one
 * shared list, and GlyphAt finds a character in it by its surface and its place in the font
 * picture. Play takes the steps of a test in order: set the game up, let frames pass, then examine
 * the list. Since the list only grows by itself, a step has to clear it before the frame that the
 * next step examines.
 */
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/TextBox.h"
#include "game/contests/Contest.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

using namespace gametest;

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The contest display's texts where they belong on the screen: the real
// render device, recording where each picture went.
namespace
{
struct Draw
{
    // Screen position as handed to DrawSurface, before the device does anything with it.
    int x;
    int y;
    CSurface* pSurface;
    // All zeros when the caller passed no source rectangle.
    RECT rcSource;
};
std::vector<Draw> g_aDraws;

class CRecordingRenderDevice : public CRenderDeviceDX6
{
    DECLARE_CLASS(CRecordingRenderDevice)
public:
    using CRenderDeviceDX6::DrawSurface;
    void DrawSurface(int x, int y, CSurface* pSurface, unsigned int nFlags,
                     const RECT* pSource) override
    {
        // The source rectangle is copied by value, because the list is read long after the
        // caller's pointer may have gone.
        Draw draw = {x, y, pSurface, pSource ? *pSource : RECT{0, 0, 0, 0}};
        g_aDraws.push_back(draw);
        // The call is passed on, so the game still draws as it does without the recording.
        CRenderDeviceDX6::DrawSurface(x, y, pSurface, nFlags, pSource);
    }
};
IMPLEMENT_CLASS(CRecordingRenderDevice, CRenderDeviceDX6);

// Where the first glyph of the character went, drawn with the font: the
// leftmost such draw at or below nMinY; x -1 when none.
POINT GlyphAt(CFont* pFont, char c, int nMinY, int nMinX = 0)
{
    CFont::FindChar glyph;
    // A negative x marks "nothing found yet"; with nMinX at 0 or more no accepted draw can be
    // mistaken for it.
    POINT pt = {-1, -1};
    if (!pFont->FindCharacter(static_cast<unsigned char>(c), &glyph))
        return pt;
    for (const Draw& draw : g_aDraws)
    {
        // The smaller y wins and x only breaks ties. A character drawn on two lines is therefore
        // found on the upper one, which is why callers raise nMinY or nMinX to skip texts they do
        // not mean.
        if (draw.pSurface == glyph.pSurface && draw.rcSource.left == glyph.rcSource.left &&
            draw.rcSource.top == glyph.rcSource.top && draw.y >= nMinY && draw.x >= nMinX &&
            (pt.x < 0 || draw.y < pt.y || (draw.y == pt.y && draw.x < pt.x)))
            pt = {draw.x, draw.y};
    }
    return pt;
}

class ContestDisplayTest : public GameFlowTest
{
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // again here.
        if (IsSkipped())
            return;
        ASSERT_TRUE(ReplaceDeviceClass("CRenderDeviceDX6", "CRecordingRenderDevice"));
    }
};

TEST_F(ContestDisplayTest, TextsStandWhereTheDisplayPlacesThem)
{
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetSport(SPORT_SPRINT);
                game.StartRun();
                ASSERT_EQ(CHogathlon::STATE_CONTEST, game.GetState());
            }),
        Wait(5),
        Do([](CScriptedGame&) { g_aDraws.clear(); }),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                CFont* pScore = game.GetFontScore();
                POINT pt = GlyphAt(pScore, '0', 0);
                EXPECT_EQ(10, pt.x) << "the race clock 00:00 starts at the top bar's left";
                EXPECT_EQ(26, pt.y);
                // Without the 600 the search would stop at the clock's own zero at x 10 on the
                // same line.
                pt = GlyphAt(pScore, '0', 26, 600);
                EXPECT_EQ(605, pt.x) << "the score 000000 at x 605";
                EXPECT_EQ(26, pt.y);

                // The clock stops at 99:59.
                CContest* pContest = game.GetContest();
                // 6,000 seconds would read 100:00, one second more than the clock can show.
                pContest->m_RaceTime = 6000000000LL;
                g_aDraws.clear();
            }),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                POINT pt = GlyphAt(game.GetFontScore(), '9', 26);
                EXPECT_EQ(10, pt.x) << "99:59 from 99 minutes 59 seconds on";
                EXPECT_EQ(26, pt.y);

                // A finished race shows its time with hundredths, centred.
                CContest* pContest = game.GetContest();
                pContest->m_State = CONTEST_FINISHED;
                pContest->m_bActive = 0;
                // 12.345678 seconds: the message shows 00:12:34, with the hundredths cut off and
                // not rounded up to 35.
                pContest->m_RaceTime = 12345678;
                g_aDraws.clear();
            }),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                CContest* pContest = game.GetContest();
                CFont* pMsg = game.GetFontMsg();
                int nTimeY = static_cast<int>(pContest->m_TextY[TEXT_TIME]);
                int nWidth = TextWidth(pMsg, "00:12:34", 8);
                POINT pt = GlyphAt(pMsg, '0', nTimeY);
                EXPECT_EQ(nTimeY, pt.y) << "the finish time at the time line";
                EXPECT_NEAR((800 - nWidth) / 2, pt.x, 1) << "centred across the screen";
                // The 4 occurs once in 00:12:34, as its last character, so it must stand right of
                // the first zero.
                POINT ptFour = GlyphAt(pMsg, '4', nTimeY);
                EXPECT_EQ(nTimeY, ptFour.y) << "the hundredths 34 are drawn";
                EXPECT_GT(ptFour.x, pt.x);
                POINT ptClock = GlyphAt(game.GetFontScore(), '1', 26);
                EXPECT_EQ(26, ptClock.y) << "the top clock shows 00:12";
            }),
    });
}
} // namespace

namespace
{
// Counts, frame by frame for nFrames frames, whether the message font's
// glyph c stands on the prompt's line.
CScriptedGame::STEP CountPrompt(char c, int nFrames, int* pnOn)
{
    // The counter lives on the heap because the lambda's own captures are const; copies of the
    // step share it too.
    auto pnLeft = std::make_shared<int>(nFrames);
    return [=](CScriptedGame& game)
    {
        // The first call only clears the list, as its draws are from before the count. With
        // nFrames 2 the step runs three times and counts in the last two, ending when the counter
        // reaches -1.
        if (*pnLeft < nFrames)
            *pnOn += GlyphAt(game.GetFontMsg(), c, 480).y == 480;
        g_aDraws.clear();
        return --*pnLeft < 0;
    };
}

TEST_F(ContestDisplayTest, APromptBlinksWhereverTheEventWaitsForAKey)
{
    int nStart = 0, nEarly = 0, nNext = 0;
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetSport(SPORT_SPRINT);
                game.StartRun();
            }),
        Wait(5), CountPrompt('P', 100, &nStart), // "Press SPACE to start!"
        Do(
            [](CScriptedGame& game)
            {
                // The end is set by hand, so the wait before keys count begins here, and the next
                // 70 frames must show no prompt.
                CContest* pContest = game.GetContest();
                pContest->m_State = CONTEST_FINISHED;
                pContest->m_bActive = 0;
            }),
        CountPrompt('P', 70, &nEarly),           // keys do not count yet
        Wait(10), CountPrompt('P', 100, &nNext), // "Press a key to go on"
    });
    // Both prompts begin with P. More than half of the frames but not all of them tells a blinking
    // text from a steady or a missing one.
    EXPECT_GT(nStart, 50) << "the start prompt shows";
    EXPECT_LT(nStart, 100) << "and blinks";
    EXPECT_EQ(0, nEarly) << "no prompt while keys are still ignored";
    EXPECT_GT(nNext, 50) << "the prompt to go on once a key leaves";
    EXPECT_LT(nNext, 100);
}

TEST_F(ContestDisplayTest, KidsAreToldInTheirOwnWords)
{
    int nKids = 0;
    Play(
        {
            Wait(3),
            Do(
                [](CScriptedGame& game)
                {
                    game.SetSport(SPORT_SPRINT);
                    game.StartRun();
                }),
            Wait(5), CountPrompt('T', 50, &nKids), // "Tap SPACE and off you go!"
        },
        1);
    // The adult prompt has no capital T, so this glyph on the prompt's line points to the
    // children's wording.
    EXPECT_GT(nKids, 20);
}
} // namespace
