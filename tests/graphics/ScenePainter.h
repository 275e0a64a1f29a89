/*
 * Paints the pictures pixel by pixel into an in-memory canvas, encodes them as TGA and writes them
 * beside the scripts that cut them into frames, tiles and glyphs. The canvas starts out filled
 * with the colour key, so whatever a shape doesn't cover is transparent once that key is set. The
 * numbers in the scripts repeat the sizes used by the painting code, and the two must change
 * together. WriteScene produces the full set and has to run before the data tree is mounted, since
 * mounting packs what has been written so far.
 */
#pragma once

// Pictures for the scene tests, drawn here in code: diamond track tiles, a
// running pig in two frames, and two small bitmap fonts (a plain 5 x 7 one
// and a bold one at twice the size). Everything is written as TGA files and
// scripts into a CTestData tree.

#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ScenePainter
{
const uint32_t kKey = 0x0000FF00; // alpha-0 green, as 24-bit images decode

// A canvas of A8R8G8B8 values, stored row by row from the top. All drawing goes through Set, which
// ignores points outside, so shapes may overhang the edges.
struct IMAGE
{
    int nWidth, nHeight;
    std::vector<uint32_t> a;
    IMAGE(int w, int h) : nWidth(w), nHeight(h), a(static_cast<size_t>(w) * h, kKey) {}
    void Set(int x, int y, uint32_t v)
    {
        if (x >= 0 && y >= 0 && x < nWidth && y < nHeight)
            a[static_cast<size_t>(y) * nWidth + x] = v;
    }
    // A pixel is filled when its centre lies within the ellipse, hence the 0.5. With centre (95,
    // 32) and radii 2, pixel (93, 31) gives 0.5625 + 0.0625 and is set, while (93, 30) gives 1.125
    // and is not. The radii are divisors and must not be 0.
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t v)
    {
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
            {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    Set(x, y, v);
            }
    }
    // x1 and y1 are excluded, so the width is x1 - x0, and a box with x1 <= x0 draws nothing.
    void Box(int x0, int y0, int x1, int y1, uint32_t v)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, v);
    }
    // 24 bits: every pixel decodes to alpha 0, as the game's images do.
    std::vector<uint8_t> Tga24() const
    {
        TgaBuilder tga(2, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight), 24);
        // TGA stores the bottom row first by default, so the rows are written in reverse.
        for (int y = nHeight - 1; y >= 0; --y)
            for (int x = 0; x < nWidth; ++x)
            {
                uint32_t v = a[static_cast<size_t>(y) * nWidth + x];
                // The file order is blue, green, red: 0xFF48AA44 is written as 44 AA 48 and its
                // alpha is dropped.
                tga.Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF});
            }
        return tga.aBytes;
    }
    // Keeps the alpha byte, so font ink stays opaque while the key around it has alpha 0.
    std::vector<uint8_t> Tga() const
    {
        TgaBuilder tga(2, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight), 32);
        for (int y = nHeight - 1; y >= 0; --y)
            for (int x = 0; x < nWidth; ++x)
                tga.Argb(a[static_cast<size_t>(y) * nWidth + x]);
        return tga.aBytes;
    }
};

// Two diamond tiles of 136 x 68: grass and running track.
inline IMAGE Tiles()
{
    IMAGE img(272, 68);
    for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 68; ++y)
            for (int x = 0; x < 136; ++x)
            {
                // Distances from the tile's centre, scaled so that each corner of the diamond lies
                // at 1. In row 0 dy is 33.5 / 34, which leaves room for just the two middle
                // pixels, 67 and 68; row 33 reaches from 1 to 134.
                double dx = std::fabs(x + 0.5 - 68) / 68, dy = std::fabs(y + 0.5 - 34) / 34;
                if (dx + dy > 1.0)
                    continue;
                // Grass is a chequer of 8-pixel squares in two greens. The track gets a pale
                // border where the sum exceeds 0.9, close to the diamond's edge.
                uint32_t v = t == 0 ? ((x / 8 + y / 8) % 2 ? 0xFF3C9A3Cu : 0xFF48AA44u)
                                    : (dx + dy > 0.9 ? 0xFFF0F0F0u : 0xFFC8553Cu);
                img.Set(t * 136 + x, y, v);
            }
    return img;
}

// A pig running to the right, two frames of 120 x 100.
inline IMAGE Pig()
{
    IMAGE img(240, 100);
    for (int f = 0; f < 2; ++f)
    {
        int ox = f * 120;
        const uint32_t kPink = 0xFFF4A6B8, kDark = 0xFFB0566E, kWhite = 0xFFFFFFFF;
        // The legs swap their spread between the frames: in frame 0 they start at x = 40 and 60,
        // in frame 1 at 20 and 80.
        int nStride = f == 0 ? 10 : -10;
        // Legs come first so that the body covers their tops. They end at row 92, the y offset
        // that pig.spr gives for both frames.
        img.Box(ox + 30 + nStride, 60, ox + 40 + nStride, 92, kDark);
        img.Box(ox + 70 - nStride, 60, ox + 80 - nStride, 92, kDark);
        img.Ellipse(ox + 55, 55, 38, 24, kPink);
        img.Ellipse(ox + 92, 38, 20, 18, kPink);
        img.Ellipse(ox + 108, 42, 7, 6, kDark);
        img.Ellipse(ox + 94, 32, 4, 4, kWhite);
        img.Ellipse(ox + 95, 32, 2, 2, 0xFF202020);
        // The ear is a triangle pointing down, one row per step, narrowing from 10 pixels at the
        // top to 2 in the last row.
        for (int i = 0; i < 10; ++i)
            img.Box(ox + 84 + i / 2, 14 + i, ox + 94 - i / 2, 15 + i, kDark);
        img.Ellipse(ox + 16, 46, 5, 3, kDark);
    }
    return img;
}

// 5 x 7 glyphs of the characters the scene writes; '#' is ink.
struct GLYPHBITS
{
    char c;
    const char* apszRows[7];
};
// A glyph's place in this table is its cell in the font image, and the script is written from the
// same index, so entries can be added in any order. Each row needs five characters.
const GLYPHBITS kGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// A font image and its ".fnt" script: glyph cells of (5 + 1) x 7 pixels at
// the given scale, ink in the colour given, with a darker outline when bold.
inline void WriteFont(CTestData& data, const std::string& sName, int nScale, uint32_t nInk,
                      int bBold)
{
    // One column of space follows the five of ink, and bold adds a pixel on each side for the
    // outline. Scale 2 gives cells of 12 x 14, bold at scale 4 gives 26 x 30.
    int nCell = 6 * nScale + (bBold ? 2 : 0);
    int nHeight = 7 * nScale + (bBold ? 2 : 0);
    int nCount = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
    IMAGE img(nCell * nCount, nHeight);
    std::string sScript =
        "font " + sName + " " + std::to_string(nHeight) + "\n{\n  surface " + sName + ".tga\n  {\n";
    for (int g = 0; g < nCount; ++g)
    {
        // The outline of the whole glyph is drawn before any ink. In a single pass the outline of
        // one dot would paint over the ink of its neighbour.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
            {
                if (kGlyphs[g].apszRows[y][x] != '#')
                    continue;
                int px = g * nCell + x * nScale + (bBold ? 1 : 0);
                int py = y * nScale + (bBold ? 1 : 0);
                if (bBold)
                    img.Box(px - 1, py - 1, px + nScale + 1, py + nScale + 1, 0xFF402010);
            }
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (kGlyphs[g].apszRows[y][x] == '#')
                {
                    int px = g * nCell + x * nScale + (bBold ? 1 : 0);
                    int py = y * nScale + (bBold ? 1 : 0);
                    img.Box(px, py, px + nScale, py + nScale, nInk);
                }
        char sz[64];
        // Each line holds the character code in hex, then x, y and width. In the plain font 'R',
        // the second glyph, becomes "52 12 0 12". The cast keeps the code from turning negative.
        snprintf(sz, sizeof(sz), "    %x %d 0 %d\n", static_cast<unsigned char>(kGlyphs[g].c),
                 g * nCell, nCell);
        sScript += sz;
    }
    sScript += "  }\n}\n";
    data.Write(sName + ".tga", img.Tga());
    data.Write(sName + ".fnt", sScript);
}

// Everything the scene needs: "tiles.spr", "track.tlm", "pig.spr",
// "plain.fnt", "bold.fnt".
inline void WriteScene(CTestData& data)
{
    data.Write("tiles.tga", Tiles().Tga24());
    // Each frame is x, y, width, height and then the offset; the second tile starts at 136, where
    // Tiles paints the track.
    data.Write("tiles.spr", "sprite tiles 0 { surface tiles.tga { 0 0 136 68 0 0  136 0 136 68 "
                            "0 0 } }");
    std::string sMap = "tilemap track 8 4 { idlist {";
    // The IDs run row by row, eight to a row. Rows 1 and 2 get 1, the track, and the outer rows 0,
    // the grass.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            sMap += " id x " + std::to_string(r == 1 || r == 2 ? 1 : 0);
    data.Write("track.tlm", sMap + " } }");
    data.Write("pig.tga", Pig().Tga24());
    // The offset 60, 92 is the middle of the 120-pixel frame and the bottom of the legs.
    data.Write("pig.spr", "sprite pig 8 { surface pig.tga { 0 0 120 100 60 92  120 0 120 100 60 "
                          "92 } }");
    WriteFont(data, "plain", 2, 0xFFFFFFFF, 0);
    WriteFont(data, "bold", 4, 0xFFFFD040, 1);
}
} // namespace ScenePainter
