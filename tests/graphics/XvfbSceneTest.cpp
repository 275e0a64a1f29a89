// A real window on a real X server: the test scene (a tile map, a sprite and
// text in two fonts) drawn through CRenderDeviceDX6 is presented into a
// window on Xvfb and read back from the screen with ImageMagick's import.
// Skipped, with a message, where Xvfb or import cannot run.
//
// With TROTTERS_SCREENSHOT=<file.png> in the environment the presented
// picture is also saved there (how docs/screens/scene.png is made).

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextBox.h"
#include "engine/graphics/TileMap.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "tests/graphics/GraphicsTestUtil.h"
#include "tests/graphics/ScenePainter.h"
#include "tests/graphics/TestData.h"
#include "tests/support/Xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using xvfb::CXvfb;
using xvfb::kScreenH;
using xvfb::kScreenW;
const uint32_t kMarker = 0xFF12FE34;

// The screen as 8-bit RGB triples, read with import; empty when it fails.
std::vector<uint8_t> GrabScreen(const std::string& sDisplay, const std::string& sDir)
{
    std::string sFile = sDir + "/screen.rgb";
    std::string sCommand = "import -display " + sDisplay + " -window root -depth 8 rgb:'" + sFile +
                           "' >/dev/null 2>&1";
    if (system(sCommand.c_str()) != 0)
        return {};
    std::ifstream file(sFile, std::ios::binary);
    std::vector<uint8_t> a((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (a.size() != static_cast<size_t>(kScreenW) * kScreenH * 3)
        return {};
    return a;
}

uint32_t ScreenPixel(const std::vector<uint8_t>& a, int x, int y)
{
    const uint8_t* p = &a[(static_cast<size_t>(y) * kScreenW + x) * 3];
    return 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
}

// The top left corner of the marker block, or (-1, -1).
std::pair<int, int> FindMarker(const std::vector<uint8_t>& a)
{
    for (int y = 0; y + 4 <= kScreenH; ++y)
        for (int x = 0; x + 4 <= kScreenW; ++x)
            if (ScreenPixel(a, x, y) == kMarker && ScreenPixel(a, x + 3, y + 3) == kMarker &&
                (x == 0 || ScreenPixel(a, x - 1, y) != kMarker) &&
                (y == 0 || ScreenPixel(a, x, y - 1) != kMarker))
                return {x, y};
    return {-1, -1};
}

struct SCENE
{
    CSprite* pTiles = nullptr;
    CTileMap* pTrack = nullptr;
    CSprite* pPig = nullptr;
    CFont* pPlain = nullptr;
    CFont* pBold = nullptr;

    int Load(CFileSystem* pFileSys)
    {
        pTiles = static_cast<CSprite*>(CResource::StaticConstructResource(
            CSprite::StaticGetClass(), pFileSys, "tiles.spr", nullptr));
        pTrack = static_cast<CTileMap*>(CResource::StaticConstructResource(
            CTileMap::StaticGetClass(), pFileSys, "track.tlm", nullptr));
        pPig = static_cast<CSprite*>(CResource::StaticConstructResource(
            CSprite::StaticGetClass(), pFileSys, "pig.spr", nullptr));
        pPlain = static_cast<CFont*>(CResource::StaticConstructResource(
            CFont::StaticGetClass(), pFileSys, "plain.fnt", nullptr));
        pBold = static_cast<CFont*>(CResource::StaticConstructResource(
            CFont::StaticGetClass(), pFileSys, "bold.fnt", nullptr));
        return pTiles && pTrack && pPig && pPlain && pBold;
    }
    ~SCENE()
    {
        for (CResource* p : std::vector<CResource*>{pTiles, pTrack, pPig, pPlain, pBold})
            if (p)
                p->Release();
    }
    void Draw(CRenderDevice* pDevice)
    {
        unsigned long nKey = pDevice->ColorToBBColor(ScenePainter::kKey);
        pTiles->SetColorKey(nKey);
        pPig->SetColorKey(nKey);
        pPlain->SetColorKey(nKey);
        pBold->SetColorKey(nKey);
        pDevice->Clear(0, pDevice->ColorToBBColor(0xFF87CEEB), 1.0f, 0);
        pDevice->BeginScene();
        pDevice->DrawTileMap(pTrack, pTiles, -60, 430, 1, 68, -34, nullptr);
        const POINT aAnchors[] = {{330, 420}, {560, 360}};
        for (int i = 0; i < 2; ++i)
        {
            const CSprite::Frame* pFrame = pPig->GetFrame(static_cast<unsigned>(i));
            pDevice->DrawSurface(aAnchors[i].x - pFrame->x, aAnchors[i].y - pFrame->y,
                                 pPig->GetSurface(pFrame->nSurface), 1, &pFrame->rcSource);
        }
        RECT title = {0, 30, 800, 100};
        DrawTextBox(pDevice, "TROTTERS", 8, pBold, &title, 0x42, nullptr);
        RECT left = {20, 560, 400, 590};
        DrawTextBox(pDevice, "SPRINT 12.50", 12, pPlain, &left, 0x49, nullptr);
        RECT right = {400, 560, 780, 590};
        DrawTextBox(pDevice, "POINTS: 250", 11, pPlain, &right, 0x44, nullptr);
        pDevice->DrawRect(0, 0, 4, 4, pDevice->ColorToBBColor(kMarker));
        pDevice->EndScene();
    }
};

intptr_t SceneWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                         intptr_t lParam)
{
    return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
}

void PresentFor(CRenderDevice* pDevice, SCENE& scene, int nFrames)
{
    for (int i = 0; i < nFrames; ++i)
    {
        Plat_PumpWindowEvents();
        scene.Draw(pDevice);
        pDevice->Present();
        usleep(20000);
    }
}

// A window manager answers a resize or full screen when it gets to it:
// present until the window has the size (at most about 4 s), then a few
// frames more so that the picture on the screen is one of the new size.
int PresentUntilClientSize(PLAT_WINDOW* pWindow, CRenderDevice* pDevice, SCENE& scene, int nWidth,
                           int nHeight)
{
    for (int i = 0; i < 200; ++i)
    {
        int w = 0, h = 0;
        Plat_GetWindowClientSize(pWindow, &w, &h);
        if (w == nWidth && h == nHeight)
        {
            PresentFor(pDevice, scene, 10);
            return 1;
        }
        PresentFor(pDevice, scene, 1);
    }
    return 0;
}

// Pixels of the 800 x 600 picture at `at` on the screen that differ from
// the back buffer.
int WrongPixels(const std::vector<uint8_t>& aScreen, std::pair<int, int> at,
                CRenderDeviceDX6* pDevice)
{
    int nWrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            nWrong += ScreenPixel(aScreen, at.first + x, at.second + y) !=
                      (BackPixel(pDevice, x, y) | 0xFF000000u);
    return nWrong;
}

// The scene in an 800 x 600 window, then widened, then full screen by
// Alt+Return and back. Without a window manager nothing makes a full-screen
// window cover the screen (SDL reports the screen's size, but the window
// stays where it was), so the screen is checked there only with one.
// On the window-surface path the back buffer lives in the window surface
// while the window has the picture's size, unless bDirect is 0 (the copy).
void CheckScene(CXvfb& xvfb, SCENE& scene, int bWindowManager, PLAT_PRESENTPATH ePath, int bDirect)
{
    PLAT_WINDOW* pWindow = Plat_CreateWindow("SceneWnd", "Trotters \x96 scene", 100, 60, nullptr);
    ASSERT_NE(pWindow, nullptr);
    CRenderDeviceDX6* pDevice = static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
    CTextOutCapture log;
    Plat_SetPresentPath(ePath);
    ASSERT_TRUE(pDevice->Init(pWindow, 800, 600, 32, 0, 0, &log)) << log.m_sText;
    Plat_SetPresentPath(PLAT_PRESENT_AUTO);
    // renderinfo names the path; forced acceleration falls back to the
    // window surface where no renderer can be made.
    CTextOutCapture info;
    pDevice->OnCmdRenderinfo(nullptr, &info);
    const char* apszPaths[] = {"through the window surface", "through renderer ",
                               "through renderer software", "through the window surface"};
    EXPECT_TRUE(
        info.m_sText.find(apszPaths[ePath]) != std::string::npos ||
        (ePath == PLAT_PRESENT_ACCELERATED && info.m_sText.find(apszPaths[0]) != std::string::npos))
        << info.m_sText;
    // Xvfb tells no refresh rate: whatever presenting waits for there, the
    // loop is held to the assumed rate on every path.
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate == 0)
    {
        EXPECT_NE(info.m_sText.find("paced by the display"), std::string::npos) << info.m_sText;
    }
    Plat_SetDirectDrawing(bDirect);
    PresentFor(pDevice, scene, 15);
    if (bWindowManager)
    {
        EXPECT_TRUE(PresentUntilClientSize(pWindow, pDevice, scene, 800, 600));
    }
    const int bSurfacePath = Plat_GetPresentPath(pDevice->GetDisplay()) == PLAT_PRESENT_SURFACE;
    EXPECT_EQ(Plat_IsDrawingDirect(pDevice->GetDisplay()), bSurfacePath && bDirect);

    std::vector<uint8_t> aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
    if (aScreen.empty())
    {
        pDevice->Exit();
        delete pDevice;
        Plat_DestroyWindow(pWindow);
        GTEST_SKIP() << "ImageMagick's import could not read the screen";
    }
    std::pair<int, int> at = FindMarker(aScreen);
    ASSERT_GE(at.first, 0) << "the presented picture is on the screen";
    ASSERT_LE(at.first + 800, kScreenW);
    ASSERT_LE(at.second + 600, kScreenH);
    EXPECT_EQ(WrongPixels(aScreen, at, pDevice), 0)
        << "every pixel of the back buffer is shown as it is";

    const char* pszShot = getenv("TROTTERS_SCREENSHOT");
    if (pszShot && *pszShot && !bWindowManager)
    {
        std::string sCommand = "import -display " + xvfb.Name() + " -window root -crop 800x600+" +
                               std::to_string(at.first) + "+" + std::to_string(at.second) +
                               " +repage '" + pszShot + "'";
        EXPECT_EQ(system(sCommand.c_str()), 0);
    }

    // A wider window keeps the picture's aspect: bars left and right.
    Plat_SetWindowClientSize(pWindow, 1000, 600);
    PresentFor(pDevice, scene, 15);
    int bWide = PresentUntilClientSize(pWindow, pDevice, scene, 1000, 600);
    if (bWindowManager)
    {
        EXPECT_TRUE(bWide) << "the window manager made the window 1000 x 600";
    }
    if (bWide)
    {
        aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
        std::pair<int, int> wide = FindMarker(aScreen);
        ASSERT_GE(wide.first, 100) << "the picture moved right by the bar";
        EXPECT_EQ(ScreenPixel(aScreen, wide.first - 50, wide.second + 300), 0xFF000000u)
            << "black bar on the left";
        EXPECT_EQ(ScreenPixel(aScreen, wide.first + 850, wide.second + 300), 0xFF000000u)
            << "black bar on the right";
        EXPECT_EQ(WrongPixels(aScreen, wide, pDevice), 0) << "unscaled between the bars";
        EXPECT_FALSE(Plat_IsDrawingDirect(pDevice->GetDisplay())) << "bars need the copy";
        int px, py;
        Plat_WindowToPicture(pWindow, 100 + 400, 300, &px, &py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(400, 300))
            << "the mouse maps into the picture through the bar";
    }

    // Desktop full screen by Alt+Return, as a player does it: the picture is
    // scaled up with its aspect kept, bars at the sides of the 16:10 screen.
    Plat_SetWindowClientSize(pWindow, 800, 600);
    PresentUntilClientSize(pWindow, pDevice, scene, 800, 600);
    const int RETURN = 40;
    Plat_SimulateKey(pWindow, RETURN, 1, 1);
    Plat_SimulateKey(pWindow, RETURN, 0, 1);
    PresentFor(pDevice, scene, 5);
    EXPECT_TRUE(Plat_IsWindowFullScreen(pWindow));
    if (bWindowManager)
    {
        EXPECT_TRUE(PresentUntilClientSize(pWindow, pDevice, scene, kScreenW, kScreenH))
            << "the window manager made the window cover the screen";
        aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
        ASSERT_FALSE(aScreen.empty());
        // 800 x 600 scaled by 4/3 is 1067 x 800, bars of 106 and 107.
        EXPECT_EQ(ScreenPixel(aScreen, 50, 400), 0xFF000000u) << "black bar on the left";
        EXPECT_EQ(ScreenPixel(aScreen, 105, 2), 0xFF000000u) << "up to the picture's edge";
        EXPECT_EQ(ScreenPixel(aScreen, 107, 2), kMarker) << "the picture's top left corner";
        EXPECT_EQ(ScreenPixel(aScreen, kScreenW - 50, 400), 0xFF000000u) << "and on the right";
        EXPECT_EQ(ScreenPixel(aScreen, 640, 20), BackPixel(pDevice, 400, 15) | 0xFF000000u)
            << "the sky of the picture at the top in the middle";
        int px, py;
        Plat_WindowToPicture(pWindow, 640, 400, &px, &py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(400, 300));
        Plat_WindowToPicture(pWindow, 10, 400, &px, &py);
        EXPECT_EQ(px, 0) << "over the bar the mouse clamps to the picture's edge";
        Plat_WindowToPicture(pWindow, kScreenW - 1, kScreenH - 1, &px, &py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(799, 599));
    }

    // Alt+Return again: the window comes back at its size, unscaled.
    Plat_SimulateKey(pWindow, RETURN, 1, 1);
    Plat_SimulateKey(pWindow, RETURN, 0, 1);
    PresentFor(pDevice, scene, 5);
    EXPECT_FALSE(Plat_IsWindowFullScreen(pWindow));
    if (bWindowManager)
    {
        EXPECT_TRUE(PresentUntilClientSize(pWindow, pDevice, scene, 800, 600))
            << "the window manager gave the window its size back";
        aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
        std::pair<int, int> back = FindMarker(aScreen);
        ASSERT_GE(back.first, 0);
        ASSERT_LE(back.first + 800, kScreenW);
        ASSERT_LE(back.second + 600, kScreenH);
        EXPECT_EQ(WrongPixels(aScreen, back, pDevice), 0) << "pixel for pixel again";
        EXPECT_EQ(Plat_IsDrawingDirect(pDevice->GetDisplay()), bSurfacePath && bDirect);
    }

    Plat_SetDirectDrawing(1);
    pDevice->Exit();
    delete pDevice;
    Plat_DestroyWindow(pWindow);
}
} // namespace

// The bare server first, then the same with openbox on it. SDL keeps its
// connection to the server for the whole process, so both share one Xvfb.
TEST(XvfbScene, PresentedFrameReachesTheScreen)
{
    CXvfb xvfb;
    if (!xvfb.IsRunning())
        GTEST_SKIP() << "Xvfb could not be started here; the real-window test needs it";
    setenv("DISPLAY", xvfb.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    CTestData data;
    ScenePainter::WriteScene(data);
    SCENE scene;
    ASSERT_TRUE(scene.Load(data.Mount()));
    ASSERT_TRUE(Plat_RegisterWindowClass("SceneWnd", &SceneWindowProc));

    // Every way of presenting shows the same: the path chosen here (the
    // window surface where OpenGL is a software rasteriser), each forced, and
    // the window surface with a copy instead of drawing in it.
    struct WAY
    {
        PLAT_PRESENTPATH ePath;
        int bDirect;
    };
    const WAY aWays[] = {{PLAT_PRESENT_AUTO, 1},
                         {PLAT_PRESENT_SURFACE, 1},
                         {PLAT_PRESENT_SURFACE, 0},
                         {PLAT_PRESENT_SOFTWARE, 1},
                         {PLAT_PRESENT_ACCELERATED, 1}};
    for (const WAY& way : aWays)
    {
        SCOPED_TRACE("presenting path " + std::to_string(way.ePath) +
                     (way.bDirect ? "" : " (copy)") + ", no window manager");
        CheckScene(xvfb, scene, 0, way.ePath, way.bDirect);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
    if (!xvfb.StartWindowManager())
    {
        printf("note: openbox (or xprop) could not be started here: full screen under a "
               "window manager was not checked\n");
        return;
    }
    for (const WAY& way : aWays)
    {
        SCOPED_TRACE("presenting path " + std::to_string(way.ePath) +
                     (way.bDirect ? "" : " (copy)") + ", openbox");
        CheckScene(xvfb, scene, 1, way.ePath, way.bDirect);
        if (HasFatalFailure())
            return;
    }
}
