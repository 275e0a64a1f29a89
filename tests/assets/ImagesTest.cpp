// Pictures, sprites, tile maps and fonts of the generated data.
#include "DataTree.h"
#include "game/contests/ContestRules.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace
{
// Lists the files of the archive folder by suffix, with names relative to that folder. The
// comparison heeds letter case, and a name must be longer than the suffix, so a file called just
// ".spr" is left out.
std::vector<std::string> FilesEndingIn(const char* pszEnd)
{
    std::vector<std::string> out;
    std::string strEnd = pszEnd;
    for (const std::string& s : ListFiles(DataTreeDir()))
        if (s.size() > strEnd.size() &&
            s.compare(s.size() - strEnd.size(), strEnd.size(), strEnd) == 0)
            out.push_back(s);
    return out;
}

// Finds pixels that look like the colour key but are not equal to it. The key 0x00FF00 itself
// gives false, (40, 220, 30) gives true, and (80, 255, 0) is far enough away to give false. Such a
// near miss would be drawn and show as a green edge.
bool NearGreen(const unsigned char* p)
{
    if (p[0] == 0 && p[1] == 255 && p[2] == 0)
        return false;
    return p[0] <= 64 && p[1] >= 192 && p[2] <= 64;
}

// The same test around black: (0, 0, 0) gives false, (5, 5, 5) gives true, and one channel of 10
// or more gives false.
bool NearBlack(const unsigned char* p)
{
    if (p[0] == 0 && p[1] == 0 && p[2] == 0)
        return false;
    return p[0] < 10 && p[1] < 10 && p[2] < 10;
}
} // namespace

TEST(Sprites, EveryFrameLiesInsideItsPicture)
{
    std::vector<std::string> sprites = FilesEndingIn(".spr");
    // A lower limit, so that an empty or half-built tree cannot pass by giving the loop nothing to
    // check.
    ASSERT_GE(sprites.size(), 146u);
    // Sprites may share a picture, so each picture is read once and kept under its name.
    std::map<std::string, STga> pictures;
    for (const std::string& strName : sprites)
    {
        SSprite s;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + strName, &s)) << strName;
        EXPECT_FALSE(s.frames.empty()) << strName;
        EXPECT_GT(s.fFps, 0) << strName;
        for (const std::string& strSurface : s.surfaces)
        {
            if (!pictures.count(strSurface))
            {
                ASSERT_TRUE(ReadTga(DataTreeDir() + "/" + strSurface, &pictures[strSurface]))
                    << strName << " names " << strSurface;
            }
        }
        for (size_t i = 0; i < s.frames.size(); ++i)
        {
            const SSpriteFrame& f = s.frames[i];
            // A frame names its picture by an index into the surface list of its own sprite.
            const STga& t = pictures[s.surfaces[f.nSurface]];
            // The right and bottom edges are exclusive: in a picture 64 wide, a frame at 48 with
            // width 16 just fits. An empty frame fails.
            EXPECT_TRUE(f.nLeft >= 0 && f.nTop >= 0 && f.nWidth > 0 && f.nHeight > 0 &&
                        f.nLeft + f.nWidth <= t.nWidth && f.nTop + f.nHeight <= t.nHeight)
                << strName << " frame " << i;
        }
    }
}

// Frame counts that the events' sound and release rules count on.
TEST(Sprites, FrameCountsSuitTheEvents)
{
    struct SCase
    {
        const char* pszName;
        int nMin, nMax;
    };
    // The minimum is one more than the highest frame that an event waits for, since frames count
    // from 0: a sound at 14 needs 15 frames. Where minimum and maximum are equal, the count must
    // match exactly. A shorter animation would never reach the frame of its sound or release.
    const SCase kCases[] = {
        {"Data/Surfaces/Sprint/SP_Run_Cycle.spr", 9, 40}, // steps at 1 and 8
        {"Data/Surfaces/Hurdle/HR_Run_Cycle.spr", 9, 40},
        {"Data/Surfaces/Jump/JU_Run_Cycle.spr", 9, 40},
        {"Data/Surfaces/Javelin/JA_Run_Cycle.spr", 9, 40},
        {"Data/Surfaces/Rope/RS_Rope_Cycle.spr", 15, 40},   // sounds at 4 and 14
        {"Data/Surfaces/Rope/RS_Rope_Fast.spr", 2, 40},     // sounds at 1
        {"Data/Surfaces/Rope/RS_Rope_Fall.spr", 9, 60},     // sounds at 1 and 8
        {"Data/Surfaces/Rope/RS_BLess_Cycle.spr", 3, 40},   // panting at 2
        {"Data/Surfaces/Hammer/HA_Cycle.spr", 9, 40},       // swish at 4, release after 8
        {"Data/Surfaces/Hammer/HA_Fall.spr", 30, 80},       // the bump at 29
        {"Data/Surfaces/Hammer/HA_Hammer_Land.spr", 4, 40}, // the thud at 3
        {"Data/Surfaces/UI/Display_TB.spr", 54, 54},
        {"Data/Surfaces/UI/Display_TB-K.spr", 54, 54},
        {"Data/Surfaces/UI/Powerbar.spr", 6, 6},
        {"Data/Surfaces/UI/Hearts.spr", 2, 2},
        {"Data/Surfaces/Loading/Loading.spr", 2, 2},
        {"Data/Surfaces/Loading/Bottle.spr", 2, 40},
        {"Data/Surfaces/UI/GAME_Btn_NM.spr", 3, 3},
        {"Data/Surfaces/UI/SPORTS_Btn_NM.spr", 7, 7},
        {"Data/Surfaces/Versions/Kip/END_Btn_NM.spr", 3, 3},
        {"Data/Surfaces/UI/ALL_Btn_NM.spr", 401, 401},
    };
    for (const SCase& c : kCases)
    {
        SSprite s;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + c.pszName, &s)) << c.pszName;
        EXPECT_GE((int)s.frames.size(), c.nMin) << c.pszName;
        EXPECT_LE((int)s.frames.size(), c.nMax) << c.pszName;
    }
}

// The three states of a button triple lie on the same rectangles.
TEST(Sprites, ButtonTriplesShareTheirLayout)
{
    const char* kTriples[] = {"Data/Surfaces/UI/ALL_Btn_", "Data/Surfaces/UI/GAME_Btn_",
                              "Data/Surfaces/UI/SPORTS_Btn_",
                              "Data/Surfaces/Versions/Kip/END_Btn_"};
    for (const char* pszBase : kTriples)
    {
        SSprite nm, mo, pr;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + pszBase + "NM.spr", &nm)) << pszBase;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + pszBase + "MO.spr", &mo)) << pszBase;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + pszBase + "PR.spr", &pr)) << pszBase;
        // Must stop the test on a mismatch, because the loop below indexes all three lists with
        // the count of the first.
        ASSERT_EQ(nm.frames.size(), mo.frames.size()) << pszBase;
        ASSERT_EQ(nm.frames.size(), pr.frames.size()) << pszBase;
        for (size_t i = 0; i < nm.frames.size(); ++i)
        {
            for (const SSprite* p : {&mo, &pr})
            {
                // Only the position and the size are compared. The place inside the picture
                // (nLeft, nTop) may differ, as each state can have its drawing elsewhere.
                EXPECT_EQ(nm.frames[i].nX, p->frames[i].nX) << pszBase << i;
                EXPECT_EQ(nm.frames[i].nY, p->frames[i].nY) << pszBase << i;
                EXPECT_EQ(nm.frames[i].nWidth, p->frames[i].nWidth) << pszBase << i;
                EXPECT_EQ(nm.frames[i].nHeight, p->frames[i].nHeight) << pszBase << i;
            }
        }
    }
}

// A button chosen by the mouse or a key must stand out from its neighbours
// at a glance: a good share of its pixels changes strongly, not a shade.
TEST(Sprites, ChosenButtonsDifferClearlyFromNormalOnes)
{
    struct SCase
    {
        const char* pszBase;
        double fMinShare;
    };
    // The share is a part of the frame's area: with 0.10, a button of 100 by 40 pixels needs at
    // least 400 strongly changed ones.
    const SCase kCases[] = {
        {"Data/Surfaces/UI/ALL_Btn_", 0.10},
        {"Data/Surfaces/UI/GAME_Btn_", 0.06},
        {"Data/Surfaces/UI/SPORTS_Btn_", 0.06},
    };
    for (const SCase& c : kCases)
    {
        SSprite nm, mo;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + c.pszBase + "NM.spr", &nm)) << c.pszBase;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + c.pszBase + "MO.spr", &mo)) << c.pszBase;
        ASSERT_EQ(nm.frames.size(), mo.frames.size()) << c.pszBase;
        std::map<std::string, STga> pictures;
        for (const SSprite* p : {&nm, &mo})
        {
            for (const std::string& strSurface : p->surfaces)
            {
                if (!pictures.count(strSurface))
                {
                    ASSERT_TRUE(ReadTga(DataTreeDir() + "/" + strSurface, &pictures[strSurface]));
                }
            }
        }
        for (size_t i = 0; i < nm.frames.size(); ++i)
        {
            const SSpriteFrame &a = nm.frames[i], &b = mo.frames[i];
            // Both sides must be 1 or less to be skipped; a thin line of 1 by 20 is still
            // compared.
            if (a.nWidth <= 1 && a.nHeight <= 1)
                continue; // a spare
            const STga& ta = pictures[nm.surfaces[a.nSurface]];
            const STga& tb = pictures[mo.surfaces[b.nSurface]];
            int nChanged = 0;
            for (int y = 0; y < a.nHeight; ++y)
                for (int x = 0; x < a.nWidth; ++x)
                {
                    // Rows lie one after the other from the top, three bytes a pixel. Both frames
                    // are walked with the size of the normal one, which relies on equal sizes;
                    // ButtonTriplesShareTheirLayout checks that for these sprites.
                    const unsigned char* pa = &ta.rgb[3 * ((a.nTop + y) * ta.nWidth + a.nLeft + x)];
                    const unsigned char* pb = &tb.rgb[3 * ((b.nTop + y) * tb.nWidth + b.nLeft + x)];
                    int nMost = 0;
                    for (int k = 0; k < 3; ++k)
                        nMost = std::max(nMost, std::abs(pa[k] - pb[k]));
                    // A pixel counts when its most changed channel moves by 80 or more. From (200,
                    // 100, 50) to (200, 190, 60) the most is 90, so it counts; a shift of 79 in
                    // all three channels does not.
                    nChanged += nMost >= 80;
                }
            EXPECT_GE(nChanged, c.fMinShare * a.nWidth * a.nHeight)
                << c.pszBase << " frame " << i << ": " << nChanged << " of "
                << a.nWidth * a.nHeight;
        }
    }
}

TEST(Pictures, KeyedPicturesHaveNoNearGreenFringe)
{
    for (const std::string& strName : FilesEndingIn(".tga"))
    {
        STga t;
        ASSERT_TRUE(ReadTga(DataTreeDir() + "/" + strName, &t)) << strName;
        // The pictures of the IngScore font are checked for a fringe around black, all others for
        // one around green.
        bool bScore = strName.find("IngScore") != std::string::npos;
        int nBad = 0;
        // Counts every bad pixel instead of stopping at the first, so a failure tells how wide the
        // fringe is.
        for (size_t i = 0; i < t.rgb.size(); i += 3)
            nBad += bScore ? NearBlack(&t.rgb[i]) : NearGreen(&t.rgb[i]);
        EXPECT_EQ(nBad, 0) << strName;
    }
}

TEST(Pictures, SceneBackgroundsFillTheSpaceBetweenTheBars)
{
    const char* kBackgrounds[] = {
        "Data/Surfaces/Run/Track.tga",       "Data/Surfaces/Jump/Track.tga",
        "Data/Surfaces/Javelin/Track.tga",   "Data/Surfaces/Hammer/HA_Backgrd.tga",
        "Data/Surfaces/Rope/RS_Backgrd.tga", "Data/Surfaces/Weight/WL_Backgrd.tga"};
    for (const char* pszName : kBackgrounds)
    {
        STga t;
        ASSERT_TRUE(ReadTga(DataTreeDir() + "/" + pszName, &t)) << pszName;
        EXPECT_EQ(t.nWidth, 800) << pszName;
        // The bars leave the rows from 65 up to 535 free, so a background is 470 high.
        EXPECT_EQ(t.nHeight, 535 - 65) << pszName;
    }
}

TEST(TileMaps, IdsNameFramesOfTheirTiles)
{
    struct SCase
    {
        const char* pszMap;
        const char* pszTiles;
    };
    const SCase kCases[] = {
        {"Data/Surfaces/Sprint/SP_Track.tlm", "Data/Surfaces/Sprint/SP_Track_Tiles.spr"},
        {"Data/Surfaces/Hurdle/HR_Track.tlm", "Data/Surfaces/Hurdle/HR_Track_Tiles.spr"}};
    for (const SCase& c : kCases)
    {
        SSprite tiles;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + c.pszTiles, &tiles));
        ASSERT_FALSE(tiles.frames.empty());
        EXPECT_EQ(tiles.frames[0].nWidth, 136);
        EXPECT_EQ(tiles.frames[0].nHeight, 68);
        std::string strText;
        ASSERT_TRUE(ReadWholeFile(DataTreeDir() + "/" + c.pszMap, &strText));
        std::vector<std::string> t = ScriptTokens(strText);
        // Guards the fixed positions read below: token 0 is the kind of file, tokens 2 and 3 are
        // the width and height in tiles.
        ASSERT_GE(t.size(), 7u);
        EXPECT_EQ(t[0], "tilemap");
        int nWidth = atoi(t[2].c_str()), nHeight = atoi(t[3].c_str());
        int nIds = 0;
        // The number stands two tokens after the word "id". The step of 2 together with the loop's
        // own ++i goes on right behind that number, and the bound keeps i + 2 inside the list.
        for (size_t i = 0; i + 2 < t.size(); ++i)
        {
            if (t[i] != "id")
                continue;
            int nId = atoi(t[i + 2].c_str());
            // Ids count from 0, so the highest one allowed is the number of frames less one.
            EXPECT_LT(nId, (int)tiles.frames.size()) << c.pszMap;
            ++nIds;
            i += 2;
        }
        // Each cell of the map needs exactly one id: a map of 10 by 7 must hold 70. A missing or
        // surplus entry fails here even if every id is valid.
        EXPECT_EQ(nIds, nWidth * nHeight) << c.pszMap;
    }
}

TEST(Fonts, EveryCharacterTheTextsUseHasAGlyphInsideThePicture)
{
    for (const char* pszFont : {"IngMsg", "IngNorm", "IngScore", "IngButton", "IngCard", "IngTitle",
                                "IngCry", "IngBanner"})
    {
        std::string strText;
        ASSERT_TRUE(ReadWholeFile(DataTreeDir() + "/Data/Fonts/" + pszFont + ".fnt", &strText));
        std::vector<std::string> t = ScriptTokens(strText);
        // Guards the header positions: the height at 2, the word "surface" at 4 and the picture's
        // name at 5. The glyph list starts at 7.
        ASSERT_GE(t.size(), 8u);
        EXPECT_EQ(t[0], "font");
        int nHeight = atoi(t[2].c_str());
        ASSERT_EQ(t[4], "surface");
        STga pic;
        ASSERT_TRUE(ReadTga(DataTreeDir() + "/" + t[5], &pic)) << t[5];
        std::map<unsigned, int> glyphs;
        // Each glyph takes four tokens: the code in hexadecimal, x, y and the width. The list ends
        // at the closing brace; an incomplete last group is not read.
        for (size_t i = 7; i + 3 < t.size() && t[i] != "}"; i += 4)
        {
            unsigned nCode = (unsigned)strtoul(t[i].c_str(), nullptr, 16);
            int x = atoi(t[i + 1].c_str()), y = atoi(t[i + 2].c_str()), w = atoi(t[i + 3].c_str());
            // A glyph has no height of its own, so the height of the font is used for the bottom
            // edge.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && x + w <= pic.nWidth &&
                        y + nHeight <= pic.nHeight)
                << pszFont << " " << t[i];
            // The code is the key, and the check below asks only whether it is there; a code given
            // twice does not fail.
            glyphs[nCode] = w;
        }
        // Every printable Windows-1252 character but the five unassigned
        // codes and the soft hyphen.
        for (unsigned c = 0x20; c <= 0xFF; ++c)
        {
            // 0x7F is left out as well, being a control character. Of the 224 codes from 0x20 to
            // 0xFF, 217 remain that each font must have.
            if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D &&
                c != 0xAD)
            {
                EXPECT_TRUE(glyphs.count(c)) << pszFont << " lacks " << std::hex << c;
            }
        }
    }
}

namespace
{
// The covered pixels of a sprite frame, as the key leaves them.
struct SMask
{
    int nX, nY, nW, nH; // hotspot and size
    // Row by row from the top, so pixel (x, y) is bit y * nW + x; true where the pixel is not the
    // key colour.
    std::vector<bool> bits;
};

// Any failure gives a mask without bits and with size 0: an unreadable sprite or picture, or a
// frame number out of range. Callers must check for that before they trust the mask.
SMask FrameMask(const std::string& strSprite, int nFrame)
{
    SMask m{};
    SSprite s;
    STga t;
    // The order matters: the frame number is tested before it is used to look up the frame's
    // picture.
    if (!ReadSprite(DataTreeDir() + "/" + strSprite, &s) || nFrame < 0 ||
        nFrame >= (int)s.frames.size() ||
        !ReadTga(DataTreeDir() + "/" + s.surfaces[s.frames[nFrame].nSurface], &t))
        return m;
    const SSpriteFrame& f = s.frames[nFrame];
    m.nX = f.nX;
    m.nY = f.nY;
    m.nW = f.nWidth;
    m.nH = f.nHeight;
    for (int y = 0; y < f.nHeight; ++y)
        for (int x = 0; x < f.nWidth; ++x)
        {
            const unsigned char* p = &t.rgb[((f.nTop + y) * t.nWidth + f.nLeft + x) * 3];
            // Only the exact key is see-through. A pixel one shade off counts as covered, just as
            // it would be drawn.
            m.bits.push_back(!(p[0] == 0 && p[1] == 255 && p[2] == 0));
        }
    return m;
}

// An unreadable sprite and one without frames both give 0, so one check for a count above 0
// catches either.
int FrameCount(const std::string& strSprite)
{
    SSprite s;
    return ReadSprite(DataTreeDir() + "/" + strSprite, &s) ? (int)s.frames.size() : 0;
}
} // namespace

// The game draws a running event's end animation over the figure it holds
// (the last stop frame in the sprint and the hurdles, the first start frame
// in the long jump and the javelin): the end frames must hide it.
TEST(Sprites, EndAnimationsCoverTheFigureUnderThem)
{
    struct SCase
    {
        const char* pszDir;
        const char* pszUnder;
        bool bLast;
    };
    const SCase kCases[] = {{"Data/Surfaces/Sprint/SP_", "Run_Stop", true},
                            {"Data/Surfaces/Hurdle/HR_", "Run_Stop", true},
                            {"Data/Surfaces/Jump/JU_", "Run_Start_S", false},
                            {"Data/Surfaces/Javelin/JA_", "Run_Start_S", false}};
    for (const SCase& c : kCases)
    {
        std::string strUnder = std::string(c.pszDir) + c.pszUnder + ".spr";
        // For a sprite that cannot be read the last frame becomes 0 - 1 = -1, which FrameMask
        // answers with an empty mask, and the check below reports it.
        SMask under = FrameMask(strUnder, c.bLast ? FrameCount(strUnder) - 1 : 0);
        ASSERT_FALSE(under.bits.empty()) << strUnder;
        for (const char* pszEnd :
             {"End_Happy", "End_Happy_Blink", "End_Unhappy", "End_Unhappy_Blink"})
        {
            std::string strEnd = std::string(c.pszDir) + pszEnd + ".spr";
            int nFrames = FrameCount(strEnd);
            ASSERT_GT(nFrames, 0) << strEnd;
            for (int i = 0; i < nFrames; ++i)
            {
                SMask over = FrameMask(strEnd, i);
                int nShowing = 0;
                for (int y = 0; y < under.nH; ++y)
                    for (int x = 0; x < under.nW; ++x)
                    {
                        // Where the lower figure is see-through there is nothing to hide.
                        if (!under.bits[y * under.nW + x])
                            continue;
                        // The same screen point in the end frame (a few edge pixels may
                        // differ where anti-aliased outlines meet the key).
                        int ox = x - under.nX + over.nX, oy = y - under.nY + over.nY;
                        // The two frames are lined up by their hotspots: with hotspot x 30 below
                        // and 50 above, column 10 of the lower frame is column 30 of the upper
                        // one. The bounds are tested before the bit is read, and a point outside
                        // the upper frame counts as showing.
                        bool bCovered = ox >= 0 && oy >= 0 && ox < over.nW && oy < over.nH &&
                                        over.bits[oy * over.nW + ox];
                        nShowing += !bCovered;
                    }
                // The 4 pixels are the allowance for the whole frame, not for a row or an edge.
                EXPECT_LE(nShowing, 4)
                    << strEnd << " frame " << i << " leaves the figure under it showing";
            }
        }
    }
}

// The landed javelin and hammer are drawn further left the higher the level
// of the throw (20 pixels a level from x 120, at y 65; the javelin without its
// frame's position, the hammer with it): at every level every frame must stay
// on the screen between the two bars.
TEST(Sprites, LandedThrowsStayInThePictureAtEveryLevel)
{
    struct SCase
    {
        const char* pszName;
        // Whether the frame's own position is added to the place where the throw is drawn.
        bool bFramePosition;
    };
    const SCase kCases[] = {{"Data/Surfaces/Javelin/JA_Javelin_Land.spr", false},
                            {"Data/Surfaces/Hammer/HA_Hammer_Land.spr", true}};
    for (const SCase& c : kCases)
    {
        int nFrames = FrameCount(c.pszName);
        ASSERT_GT(nFrames, 0) << c.pszName;
        for (int i = 0; i < nFrames; ++i)
        {
            SMask m = FrameMask(c.pszName, i);
            // Starts as an inverted box: the minimums at the size of the frame, the maximums at
            // -1. The first visible pixel sets all four, and a frame without one keeps x1 at -1.
            int x0 = m.nW, y0 = m.nH, x1 = -1, y1 = -1; // what the key leaves showing
            for (int y = 0; y < m.nH; ++y)
                for (int x = 0; x < m.nW; ++x)
                    if (m.bits[y * m.nW + x])
                    {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            // Also catches a picture that could not be read, since its mask has no pixels at all.
            ASSERT_GE(x1, 0) << c.pszName << " frame " << i << " shows nothing";
            // The highest level is included, as it is the one drawn furthest left.
            for (int nLevel = 0; nLevel <= LEVEL_MAX; ++nLevel)
            {
                // At level 3 the left edge is 120 - 60 = 60; a hammer frame with x position 15
                // then starts at 75.
                int nLeft = 120 - 20 * nLevel + (c.bFramePosition ? m.nX : 0);
                int nTop = 65 + (c.bFramePosition ? m.nY : 0);
                // Only visible pixels count, so a see-through margin may reach over an edge. x1
                // and y1 are the last visible column and row themselves, which is why they must be
                // less than 800 and 535: 799 and 534 still pass.
                EXPECT_TRUE(nLeft + x0 >= 0 && nLeft + x1 < 800 && nTop + y0 >= 65 &&
                            nTop + y1 < 535)
                    << c.pszName << " frame " << i << " at level " << nLevel << " shows from ("
                    << nLeft + x0 << ", " << nTop + y0 << ") to (" << nLeft + x1 << ", "
                    << nTop + y1 << ")";
            }
        }
    }
}

// The pig of the rope, the weights and the hammer is drawn at its frames' own
// screen positions. Its pictures are cut at the display bars and the
// screen's edges, so a frame that reaches one of them has lost what lay
// beyond (a bar over the head, a rope high up, the thrown hammer).
TEST(Sprites, SceneFiguresStayClearOfTheBarsAndTheEdges)
{
    // Counts the sprites that were really checked, so that a renamed folder cannot turn the test
    // into one that passes with nothing done.
    int nChecked = 0;
    for (const std::string& strName : FilesEndingIn(".spr"))
    {
        bool bScene = strName.find("/Rope/") != std::string::npos ||
                      strName.find("/Weight/") != std::string::npos ||
                      strName.find("/Hammer/") != std::string::npos;
        // The key displays are left out, and so are the landing sprites, whose place on the screen
        // depends on the level.
        if (!bScene || strName.find("_Keys") != std::string::npos ||
            strName.find("_Land") != std::string::npos)
            continue;
        SSprite s;
        ASSERT_TRUE(ReadSprite(DataTreeDir() + "/" + strName, &s)) << strName;
        for (size_t i = 0; i < s.frames.size(); ++i)
        {
            const SSpriteFrame& f = s.frames[i];
            // Stricter than lying on the screen: even touching a limit fails, since a cut picture
            // ends exactly there. A frame must start at x 1 and y 66 or later, and its exclusive
            // ends may reach 799 and 534. The whole rectangle is measured, not just its visible
            // pixels.
            EXPECT_TRUE(f.nX > 0 && f.nY > 65 && f.nX + f.nWidth < 800 && f.nY + f.nHeight < 535)
                << strName << " frame " << i << " covers (" << f.nX << ", " << f.nY << ") to ("
                << f.nX + f.nWidth << ", " << f.nY + f.nHeight << ")";
        }
        ++nChecked;
    }
    EXPECT_GT(nChecked, 0);
}
