/*
 * Checks the arithmetic behind the HUD: the race clock, the finish time and pulse texts, the
 * segments of the power bar and the swing of long names. The tests call the layout functions
 * directly with times, levels or widths and compare the text or numbers that come back. They share
 * no state, so their order does not matter.
 */
#include "game/contests/HudLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
TEST(HudLayoutTest, RaceClock)
{
    // Times are in microseconds: 5998999999 holds 5998 whole seconds, which is 99 minutes and 58
    // seconds.
    const struct
    {
        int64_t nTime;
        const char* pszClock;
    } aCases[] = {
        {-3, "00:00"}, // before the start
        {0, "00:00"},
        {999999, "00:00"}, // seconds are truncated
        {59999999, "00:59"},
        {60000000, "01:00"},
        {5998999999LL, "99:58"},
        {5999000000LL, "99:59"}, // 99 minutes 59 seconds
        {6000000000LL, "99:59"}, // and beyond
        {86400000000LL, "99:59"},
    };
    for (auto& c : aCases)
    {
        char sz[16];
        HudFormatClock(c.nTime, sz, sizeof(sz));
        EXPECT_STREQ(c.pszClock, sz) << "race clock " << c.nTime;
    }
}

TEST(HudLayoutTest, FinishTimeWithHundredths)
{
    // Minutes, seconds and hundredths, with the rest cut off: 12345678 microseconds are 12.345678
    // seconds and give 00:12:34.
    const struct
    {
        int64_t nTime;
        const char* pszTime;
    } aCases[] = {
        {12345678, "00:12:34"}, {0, "00:00:00"},        {9999, "00:00:00"},
        {10000, "00:00:01"},    {61990000, "01:01:99"},
    };
    for (auto& c : aCases)
    {
        char sz[16];
        HudFormatFinishTime(c.nTime, sz, sizeof(sz));
        EXPECT_STREQ(c.pszTime, sz) << "race clock " << c.nTime;
    }
    char sz[8];
    // A beat spans two phase units, so 2.5 x 60 / 2 = 75, padded to three digits.
    HudFormatPulse(2.5f, sz, sizeof(sz));
    EXPECT_STREQ("075", sz) << "2.5 phase units a second are 75 beats a minute";
}

// Joins the segments into x:frame pairs, so one string comparison checks their count, places and
// frames together.
std::string Bar(unsigned int nLevel, int nTapLevel)
{
    HudSegment a[HUD_SEGMENTS_MAX];
    int n = HudPowerBar(nLevel, nTapLevel, a);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::to_string(a[i].x) + ":" + std::to_string(a[i].nFrame) + " ";
    return s;
}

TEST(HudLayoutTest, PowerBarSegments)
{
    EXPECT_EQ("", Bar(0, 0));
    EXPECT_EQ("247:0 277:0 307:0 ", Bar(3, 2)) << "dim segments only beyond the level";
    EXPECT_EQ("247:0 277:3 307:3 ", Bar(1, 3)) << "the rate ahead of the level shows dim";
    EXPECT_EQ("247:0 277:0 307:0 337:0 367:1 397:1 427:1 457:1 487:2 517:2 547:2 577:2 ",
              Bar(12, 12))
        << "three colours four segments each";
    // Segment i stands at 247 + 30 x i with frame i / 4, plus 3 when it lies beyond the level.
    // Here segment 5 is at 397 and gets 5 / 4 + 3 = 4.
    EXPECT_EQ("247:0 277:0 307:0 337:0 367:1 397:4 427:4 457:4 487:5 517:5 547:5 577:5 ",
              Bar(5, 12));
    HudSegment a[HUD_SEGMENTS_MAX];
    EXPECT_EQ(12, HudPowerBar(99, 99, a));
}

TEST(HudLayoutTest, LongNamesSwing)
{
    EXPECT_EQ(0, HudNameOffset(140, 1.0)) << "a name of 140 pixels stands still";
    EXPECT_EQ(0, HudNameOffset(20, 4.0));
    // 200 pixels: 30 pixels either way of the middle.
    EXPECT_EQ(-30, HudNameOffset(200, 0.0));
    // Half the excess width is (200 - 140) >> 1 = 30, and the offset is -30 - 30 x sin(phase), so
    // it runs between -60 and 0.
    EXPECT_EQ(-60, HudNameOffset(200, M_PI / 2));
    EXPECT_EQ(0, HudNameOffset(200, 3 * M_PI / 2));
    EXPECT_EQ(HudNameOffset(200, 1.0), HudNameOffset(200, 1.0 + 2 * M_PI)) << "period 2 pi";
    EXPECT_EQ(0, HudNameOffset(141, 1.0)) << "(141 - 140) >> 1 is 0";
}
} // namespace
