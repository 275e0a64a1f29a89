// The software display's copies against their fastest peers, on the same
// pictures and destinations, in 32 and 16 bits:
//   - the colour-keyed fast copy against SDL_BlitSurface with a colour key
//     and RLE acceleration, for a diamond tile, a large sprite and a glyph;
//   - the opaque copy of a background against memcpy of the same bytes;
//   - a whole contest-like frame drawn through CRenderDeviceDX6, against one
//     memcpy of the 800 x 600 x 4 frame, with and without presenting it, and
//     against a memcpy of the bytes it really stores, timed in turns.

#include "engine/core/Class.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/Blit.h"
#include "engine/platform/Display.h"
#include "engine/platform/Surface.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Positions takes remainders by these sizes less the picture's, so a picture placed by it must be
// smaller than the screen in both directions.
const int kScreenW = 800, kScreenH = 600;
const uint32_t kKey32 = 0x0000FF00;
// The same green as kKey32 in 5-6-5 form: To565(0x0000FF00) also gives 0x07E0, all six green bits
// and nothing else.
const uint16_t kKey16 = 0x07E0;

enum SHAPE
{
    SHAPE_DIAMOND, // 136 x 68, about 40% key
    SHAPE_SPRITE,  // 200 x 200, a disc: about 50% key
    SHAPE_GLYPH,   // 16 x 24, strokes: about 60% key
};

// Pixels lie row by row without padding, so (x, y) is at y * nWidth + x. Both contestants and the
// stored-pixel count read them that way.
struct PICTURE
{
    int nWidth, nHeight;
    std::vector<uint32_t> aPixels; // 0xAARRGGBB, kKey32 where transparent
};

PICTURE MakePicture(SHAPE eShape)
{
    PICTURE p;
    p.nWidth = eShape == SHAPE_DIAMOND ? 136 : eShape == SHAPE_SPRITE ? 200 : 16;
    p.nHeight = eShape == SHAPE_DIAMOND ? 68 : eShape == SHAPE_SPRITE ? 200 : 24;
    p.aPixels.resize(static_cast<size_t>(p.nWidth) * p.nHeight);
    for (int y = 0; y < p.nHeight; ++y)
    {
        for (int x = 0; x < p.nWidth; ++x)
        {
            bool bOpaque;
            if (eShape == SHAPE_DIAMOND)
            {
                // A diamond widened by a margin, as drawn tiles overlap.
                double dx = std::fabs(x + 0.5 - 68) / 68, dy = std::fabs(y + 0.5 - 34) / 34;
                // Row 0 has dy = 33.5 / 34 = 0.985, which leaves dx at most 0.115: columns 60 to
                // 75, 16 pixels. Near the middle rows the sum stays under 1.1 across the full
                // width.
                bOpaque = dx + dy <= 1.1;
            }
            else if (eShape == SHAPE_SPRITE)
            {
                double dx = x + 0.5 - 100, dy = y + 0.5 - 100;
                // A radius of 80 in a 200 x 200 square covers about 20100 of 40000 pixels, hence
                // the half that is key.
                bOpaque = dx * dx + dy * dy <= 80.0 * 80.0;
            }
            else
            {
                // Two vertical strokes and a bar: a letter-like glyph.
                bOpaque = (x >= 2 && x < 5 && y >= 3 && y < 21) ||
                          (x >= 11 && x < 14 && y >= 3 && y < 21) ||
                          (y >= 10 && y < 13 && x >= 2 && x < 14) ||
                          (y >= 3 && y < 5 && x >= 2 && x < 14);
            }
            // The blue byte is 0x40 in every opaque pixel, so none can equal the key, whose blue
            // is 0, in 32 bits or after To565. From y = 52 on, y * 5 passes 255 and spills into
            // red, which changes the colour but leaves blue alone.
            p.aPixels[y * p.nWidth + x] =
                bOpaque ? 0xFF000000u | static_cast<uint32_t>((x * 7) << 16 | (y * 5) << 8 | 0x40)
                        : kKey32;
        }
    }
    return p;
}

uint16_t To565(uint32_t v)
{
    // Keeps the top five bits of red, six of green and five of blue, and drops alpha. 0xFF336699
    // gives 0x3000 | 0x0320 | 0x0013 = 0x3333.
    return static_cast<uint16_t>(((v >> 8) & 0xF800) | ((v >> 5) & 0x07E0) | ((v >> 3) & 0x1F));
}

// Destinations spread over the screen, the same for both contestants.
std::vector<std::pair<int, int>> Positions(int nWidth, int nHeight)
{
    std::vector<std::pair<int, int>> a;
    // The callers step through the list with i & 63, so the count must stay 64. The remainders
    // keep the picture wholly on the screen: for the 136 x 68 diamond, i = 7 gives x = 679 % 664 =
    // 15 and y = 427. A picture as wide or as high as the screen would divide by zero.
    for (int i = 0; i < 64; ++i)
        a.push_back({(i * 97) % (kScreenW - nWidth), (i * 61) % (kScreenH - nHeight)});
    return a;
}

// The engine's side of the keyed contest: a display to draw into and a source surface filled with
// the picture. It owns both, and building it stays outside the timed loop.
struct OURS
{
    PLAT_DISPLAY* pDisplay = nullptr;
    PLAT_SURFACE* pSource = nullptr;
    OURS(const PICTURE& p, int nBits)
    {
        pDisplay = Plat_CreateDisplay(nullptr, kScreenW, kScreenH, nBits, nBits == 16, nullptr);
        pSource = Plat_CreateSurface(pDisplay, p.nWidth, p.nHeight, PLAT_MEMORY_SYSTEM, nullptr);
        PLAT_LOCK lock;
        Plat_LockSurface(pSource, &lock);
        for (int y = 0; y < p.nHeight; ++y)
        {
            // Rows are stepped by the pitch, in bytes, because a surface's row may be longer than
            // its pixels.
            uint8_t* pRow = static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch;
            for (int x = 0; x < p.nWidth; ++x)
            {
                uint32_t v = p.aPixels[y * p.nWidth + x];
                if (nBits == 32)
                    memcpy(pRow + x * 4, &v, 4);
                else
                {
                    // The key is mapped by name, so transparent pixels match the 16-bit key set
                    // below even if one of the two constants changes.
                    uint16_t w = v == kKey32 ? kKey16 : To565(v);
                    memcpy(pRow + x * 2, &w, 2);
                }
            }
        }
        Plat_UnlockSurface(pSource);
        Plat_SetSurfaceColorKey(pSource, nBits == 32 ? kKey32 : kKey16);
    }
    ~OURS()
    {
        // The source was created from the display, so it goes first.
        Plat_ReleaseSurface(pSource);
        Plat_DestroyDisplay(pDisplay);
    }
};

// SDL's side, filled with the same pixel values as OURS so that both copy the same runs of opaque
// and transparent pixels. It owns both surfaces.
struct THEIRS
{
    SDL_Surface* pDest = nullptr;
    SDL_Surface* pSource = nullptr;
    THEIRS(const PICTURE& p, int nBits, int bKeyed)
    {
        // These layouts match aPixels and To565, so pixels are stored as they are, and source and
        // destination share a format: the blit has no conversion to do.
        uint32_t nFormat = nBits == 32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565;
        pDest = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, nBits, nFormat);
        pSource = SDL_CreateRGBSurfaceWithFormat(0, p.nWidth, p.nHeight, nBits, nFormat);
        SDL_LockSurface(pSource);
        for (int y = 0; y < p.nHeight; ++y)
        {
            uint8_t* pRow = static_cast<uint8_t*>(pSource->pixels) + y * pSource->pitch;
            for (int x = 0; x < p.nWidth; ++x)
            {
                uint32_t v = p.aPixels[y * p.nWidth + x];
                if (nBits == 32)
                    memcpy(pRow + x * 4, &v, 4);
                else
                {
                    uint16_t w = v == kKey32 ? kKey16 : To565(v);
                    memcpy(pRow + x * 2, &w, 2);
                }
            }
        }
        SDL_UnlockSurface(pSource);
        // SDL gives a surface with an alpha channel blending by default. Without this the 32-bit
        // case would time alpha blending instead of a keyed copy.
        SDL_SetSurfaceBlendMode(pSource, SDL_BLENDMODE_NONE);
        if (bKeyed)
        {
            SDL_SetColorKey(pSource, SDL_TRUE, nBits == 32 ? kKey32 : kKey16);
            // Only asks for the encoding; SDL makes it at the first blit, so that cost falls in
            // the first pass of the loop.
            SDL_SetSurfaceRLE(pSource, 1);
        }
    }
    ~THEIRS()
    {
        SDL_FreeSurface(pSource);
        SDL_FreeSurface(pDest);
    }
};

// The arguments are the shape and the bits, in the order ShapeArgs gives them. One item is one
// blit, so the item rate compares directly with BM_SdlKeyedRleBlit.
void BM_KeyedFastCopy(benchmark::State& state)
{
    PICTURE p = MakePicture(static_cast<SHAPE>(state.range(0)));
    OURS ours(p, static_cast<int>(state.range(1)));
    auto aPositions = Positions(p.nWidth, p.nHeight);
    size_t i = 0;
    for (auto _ : state)
    {
        auto& xy = aPositions[i++ & 63];
        // The last argument asks for the keyed copy; BM_OpaqueCopy passes 0 there.
        Plat_BltFast(Plat_GetBackBuffer(ours.pDisplay), xy.first, xy.second, ours.pSource, nullptr,
                     1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SdlKeyedRleBlit(benchmark::State& state)
{
    PICTURE p = MakePicture(static_cast<SHAPE>(state.range(0)));
    THEIRS theirs(p, static_cast<int>(state.range(1)), 1);
    auto aPositions = Positions(p.nWidth, p.nHeight);
    size_t i = 0;
    for (auto _ : state)
    {
        auto& xy = aPositions[i++ & 63];
        // Built anew for each blit because SDL_BlitSurface writes the clipped rectangle back into
        // it.
        SDL_Rect d = {xy.first, xy.second, p.nWidth, p.nHeight};
        SDL_BlitSurface(theirs.pSource, nullptr, theirs.pDest, &d);
    }
    state.SetItemsProcessed(state.iterations());
}

void ShapeArgs(benchmark::internal::Benchmark* b)
{
    for (int nShape : {SHAPE_DIAMOND, SHAPE_SPRITE, SHAPE_GLYPH})
        for (int nBits : {32, 16})
            b->Args({nShape, nBits});
}

// The background: an 800 x 470 opaque copy.
void BM_OpaqueCopy(benchmark::State& state)
{
    int nBits = static_cast<int>(state.range(0));
    PLAT_DISPLAY* pDisplay =
        Plat_CreateDisplay(nullptr, kScreenW, kScreenH, nBits, nBits == 16, nullptr);
    PLAT_SURFACE* pSource = Plat_CreateSurface(pDisplay, 800, 470, PLAT_MEMORY_SYSTEM, nullptr);
    Plat_ColorFill(pSource, nullptr, 0x12345678);
    for (auto _ : state)
        Plat_BltFast(Plat_GetBackBuffer(pDisplay), 0, 65, pSource, nullptr, 0);
    // 1504000 bytes a pass in 32 bits and 752000 in 16, the same sizes BM_Memcpy is given, so the
    // byte rates can be set side by side.
    state.SetBytesProcessed(state.iterations() * 800 * 470 * (nBits / 8));
    Plat_ReleaseSurface(pSource);
    Plat_DestroyDisplay(pDisplay);
}

void BM_Memcpy(benchmark::State& state)
{
    size_t nBytes = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> aFrom(nBytes, 1), aTo(nBytes + 64 * 600);
    for (auto _ : state)
    {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        // Nothing reads aTo, so the compiler must be told that memory is in use or it could drop
        // the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nBytes));
}

// A surface whose picture is made here instead of read from a file.
class CBenchSurface : public CSurface
{
    DECLARE_CLASS(CBenchSurface)
protected:
    // pParam is the CBitmap that MakeSurface built on its stack. It is copied because that one is
    // gone when MakeSurface returns.
    int Init(CFileSystem*, const char*, void* pParam) override
    {
        m_pBitmap = new CBitmap(*static_cast<CBitmap*>(pParam));
        m_Format = m_pBitmap->GetFormat();
        return 1;
    }
};

CSurface* MakeSurface(const char* pszName, const PICTURE& p)
{
    CBitmap b;
    b.Init(p.nWidth, p.nHeight, CBitmap::FORMAT_A8R8G8B8);
    // One block copy works because both sides are taken as 32-bit rows with no padding between
    // them.
    memcpy(b.GetPixels(), p.aPixels.data(), p.aPixels.size() * 4);
    return static_cast<CSurface*>(
        CResource::StaticConstructResource(CBenchSurface::StaticGetClass(), nullptr, pszName, &b));
}

PICTURE Solid(int w, int h)
{
    PICTURE p;
    p.nWidth = w;
    p.nHeight = h;
    p.aPixels.assign(static_cast<size_t>(w) * h, 0xFF336699);
    return p;
}

// Takes every fifth pixel of every fifth row of the 200 x 200 disc, which gives 40 x 40 with the
// same share of key. Pixel (1, 1) comes from index 5 * 200 + 5 = 1005.
PICTURE Hud()
{
    PICTURE p = MakePicture(SHAPE_SPRITE);
    PICTURE q;
    q.nWidth = q.nHeight = 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            q.aPixels.push_back(p.aPixels[(y * 5) * 200 + x * 5]);
    return q;
}

// The values index ContestPictures and CONTEST::apPieces, so the order must match there.
// PIECE_RECT has no picture and must stay last: it serves as the number of pictures.
enum PIECE
{
    PIECE_BACKGROUND,
    PIECE_TILE,
    PIECE_SPRITE,
    PIECE_HUD,
    PIECE_GLYPH,
    PIECE_RECT, // a 100 x 12 rectangle
};

// The frame's drawing, piece by piece and in order: fn(piece, x, y).
template <class FN> void ForEachPiece(int nFrame, FN fn)
{
    fn(PIECE_BACKGROUND, 0, 65);
    // Six rows of ten tiles, odd ones 17 lower. The scroll repeats after 68 frames, and the first
    // column starts at x = -34 in frame 0 and -101 in frame 67, so clipping at the left edge is
    // part of the work.
    for (int i = 0; i < 60; ++i)
        fn(PIECE_TILE, ((i % 10) * 68 - nFrame % 68) - 34, 200 + (i / 10) * 34 + (i % 2) * 17);
    for (int i = 0; i < 12; ++i)
        fn(PIECE_SPRITE, (i * 61) % 600, 150 + (i * 37) % 250);
    for (int i = 0; i < 55; ++i)
        fn(PIECE_HUD, (i % 11) * 70 + 10, (i / 11) * 45 + 5);
    for (int i = 0; i < 60; ++i)
        fn(PIECE_GLYPH, 20 + (i % 30) * 18, 520 + (i / 30) * 28);
    for (int i = 0; i < 5; ++i)
        fn(PIECE_RECT, 100 + i * 120, 480);
}

void DrawContestFrame(CRenderDeviceDX6* pDevice, CSurface* const* apPieces, int nFrame)
{
    pDevice->BeginScene();
    ForEachPiece(nFrame,
                 [&](PIECE e, int x, int y)
                 {
                     // Rectangles have no surface, and apPieces[PIECE_RECT] would lie past the end
                     // of the array.
                     if (e == PIECE_RECT)
                         pDevice->DrawRect(x, y, 100, 12, 0xFFC40109);
                     else
                         pDevice->DrawSurface(x, y, apPieces[e], e != PIECE_BACKGROUND, nullptr);
                 });
    pDevice->EndScene();
}

// The pixels the frame really changes, averaged over the 68 frames of the
// tiles' scrolling: the pictures' pixels that are not the key and lie on the
// screen, the rectangles, overdraw counted each time.
double StoredPixelsPerFrame(const std::vector<PICTURE>& aPictures)
{
    uint64_t nPixels = 0;
    for (int nFrame = 0; nFrame < 68; ++nFrame)
        ForEachPiece(nFrame,
                     [&](PIECE e, int x0, int y0)
                     {
                         if (e == PIECE_RECT)
                         {
                             nPixels += 100 * 12;
                             return;
                         }
                         const PICTURE& p = aPictures[e];
                         for (int y = 0; y < p.nHeight; ++y)
                             for (int x = 0; x < p.nWidth; ++x)
                                 nPixels += x0 + x >= 0 && x0 + x < kScreenW && y0 + y >= 0 &&
                                            y0 + y < kScreenH &&
                                            (e == PIECE_BACKGROUND ||
                                             p.aPixels[y * p.nWidth + x] != kKey32);
                     });
    return nPixels / 68.0;
}

// In the order of PIECE.
std::vector<PICTURE> ContestPictures()
{
    return {Solid(800, 470), MakePicture(SHAPE_DIAMOND), MakePicture(SHAPE_SPRITE), Hud(),
            MakePicture(SHAPE_GLYPH)};
}

// The render device and the surfaces of one contest frame, with a window if asked for. A failed
// start is left in bReady, which the benchmarks check before drawing.
struct CONTEST
{
    PLAT_WINDOW* pWindow = nullptr;
    CRenderDeviceDX6* pDevice = nullptr;
    int bReady = 0;
    CSurface* apPieces[PIECE_RECT] = {};
    // In a window the back buffer is 32 bits; 16 bits is the full-screen
    // back buffer that r_BitDepth 16 chooses.
    CONTEST(int bWindow, unsigned int nBits)
    {
        if (bWindow)
        {
            Plat_RegisterWindowClass("BenchWnd", nullptr);
            pWindow = Plat_CreateWindow("BenchWnd", "bench", 800, 600, nullptr);
        }
        pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        bReady = pDevice->Init(pWindow, kScreenW, kScreenH, nBits, nBits == 16, 0, nullptr);
        // Keeps resource names apart between set-ups: piece 1 is "piece1-w32" in a window and
        // "piece132" without one.
        const std::string sTag = std::string(bWindow ? "-w" : "") + std::to_string(nBits);
        std::vector<PICTURE> aPictures = ContestPictures();
        for (int i = 0; i < PIECE_RECT; ++i)
        {
            apPieces[i] = MakeSurface(("piece" + std::to_string(i) + sTag).c_str(), aPictures[i]);
            // The key is turned into the back buffer's form, so this has to follow the device's
            // Init.
            apPieces[i]->SetColorKey(pDevice->ColorToBBColor(kKey32));
        }
    }
    ~CONTEST()
    {
        // Taken down in reverse: the surfaces first, then the device, then the window it was
        // started on.
        for (CSurface* p : apPieces)
            p->Release();
        pDevice->Exit();
        delete pDevice;
        Plat_DestroyWindow(pWindow);
    }
};

void BM_ContestFrame(benchmark::State& state)
{
    CONTEST contest(0, static_cast<unsigned int>(state.range(0)));
    // Once an error is set, the benchmark loop below makes no passes, so nothing is drawn on a
    // device that did not start.
    if (!contest.bReady)
        state.SkipWithError("the render device did not start");
    int nFrame = 0;
    for (auto _ : state)
        DrawContestFrame(contest.pDevice, contest.apPieces, nFrame++);
    state.SetItemsProcessed(state.iterations());
}

// The frame against a memcpy of the bytes it really stores, in the same
// loop: blocks of eight frames and eight copies take turns, so that both see
// the same machine, and the counter memcpys is the ratio of their times.
void BM_ContestFrameVsMemcpy(benchmark::State& state)
{
    const unsigned int nBits = static_cast<unsigned int>(state.range(0));
    CONTEST contest(0, nBits);
    if (!contest.bReady)
        state.SkipWithError("the render device did not start");
    // Average pixels times 4 or 2 bytes, with 0.5 added to round to the nearest byte.
    const size_t nBytes =
        static_cast<size_t>(StoredPixelsPerFrame(ContestPictures()) * (nBits / 8) + 0.5);
    std::vector<uint8_t> aFrom(nBytes, 1), aTo(nBytes);
    using Clock = std::chrono::steady_clock;
    // The braces start both sums at zero; a plain duration would hold no defined value.
    Clock::duration frames{}, copies{};
    int nFrame = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        for (int i = 0; i < 8; ++i)
            DrawContestFrame(contest.pDevice, contest.apPieces, nFrame++);
        // One reading ends the frames' time and starts the copies', so no time falls between the
        // two.
        auto t1 = Clock::now();
        for (int i = 0; i < 8; ++i)
        {
            memcpy(aTo.data(), aFrom.data(), nBytes);
            benchmark::ClobberMemory();
        }
        frames += t1 - t0;
        copies += Clock::now() - t1;
    }
    state.counters["stored_MB"] = nBytes / 1e6;
    // Both sums cover eight rounds per pass, so their ratio is also that of one frame to one copy:
    // 24 ms against 12 ms gives 2. The cast keeps the division from being a whole-number one.
    state.counters["memcpys"] = static_cast<double>(frames.count()) / copies.count();
}

void BM_ContestFramePresented(benchmark::State& state)
{
    Plat_SetPresentPacing(0);
    CONTEST contest(1, 32);
    if (!contest.bReady)
        state.SkipWithError("the render device did not start");
    int nFrame = 0;
    for (auto _ : state)
    {
        DrawContestFrame(contest.pDevice, contest.apPieces, nFrame++);
        contest.pDevice->Present();
    }
    state.SetItemsProcessed(state.iterations());
    // SDL returns null when no video driver is running, and a label cannot be made from null.
    state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video");
}
} // namespace

IMPLEMENT_CLASS(CBenchSurface, CSurface);

BENCHMARK(BM_KeyedFastCopy)->Apply(ShapeArgs);
BENCHMARK(BM_SdlKeyedRleBlit)->Apply(ShapeArgs);
BENCHMARK(BM_OpaqueCopy)->Arg(32)->Arg(16);
// The background's bytes in 32 and 16 bits, then the whole 32-bit frame.
BENCHMARK(BM_Memcpy)->Arg(800 * 470 * 4)->Arg(800 * 470 * 2)->Arg(800 * 600 * 4);
BENCHMARK(BM_ContestFrame)->Arg(32)->Arg(16);
BENCHMARK(BM_ContestFrameVsMemcpy)->Arg(32)->Arg(16);
BENCHMARK(BM_ContestFramePresented);

BENCHMARK_MAIN();
