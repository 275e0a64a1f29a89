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
#include "engine/platform/Window.h"
#include "tests/graphics/GraphicsTestUtil.h"
#include "tests/graphics/ScenePainter.h"
#include "tests/graphics/TestData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
const int kScreenW = 1280, kScreenH = 800;
const uint32_t kMarker = 0xFF12FE34;

class CXvfb
{
public:
    CXvfb()
    {
        for (int n = 90 + getpid() % 50; n < 200 && m_nDisplay < 0; ++n)
        {
            std::string sSocket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string sLock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(sSocket.c_str(), &st) == 0 || stat(sLock.c_str(), &st) == 0)
                continue;
            std::string sName = ":" + std::to_string(n);
            std::string sScreen = std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
            const char* apszArgs[] = {"Xvfb",          sName.c_str(), "-screen", "0",
                                      sScreen.c_str(), "-nolisten",   "tcp",     nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            int nResult = posix_spawnp(&m_nPid, "Xvfb", &actions, nullptr,
                                       const_cast<char**>(apszArgs), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (nResult != 0)
                return;
            for (int i = 0; i < 100; ++i)
            {
                if (stat(sSocket.c_str(), &st) == 0)
                {
                    m_nDisplay = n;
                    break;
                }
                int nStatus;
                if (waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid)
                {
                    m_nPid = -1;
                    break;
                }
                usleep(50000);
            }
            if (m_nDisplay < 0)
                Stop();
        }
    }
    ~CXvfb() { Stop(); }
    int IsRunning() const { return m_nDisplay >= 0; }
    std::string Name() const { return ":" + std::to_string(m_nDisplay); }

private:
    void Stop()
    {
        if (m_nPid > 0)
        {
            kill(m_nPid, SIGTERM);
            waitpid(m_nPid, nullptr, 0);
            m_nPid = -1;
        }
    }
    pid_t m_nPid = -1;
    int m_nDisplay = -1;
};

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
} // namespace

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
    PLAT_WINDOW* pWindow = Plat_CreateWindow("SceneWnd", "Trotters \x96 scene", 100, 60, nullptr);
    ASSERT_NE(pWindow, nullptr);
    CRenderDeviceDX6* pDevice = static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
    CTextOutCapture log;
    ASSERT_TRUE(pDevice->Init(pWindow, 800, 600, 32, 0, 0, &log)) << log.m_sText;
    PresentFor(pDevice, scene, 15);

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
    int nWrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            nWrong += ScreenPixel(aScreen, at.first + x, at.second + y) !=
                      (BackPixel(pDevice, x, y) | 0xFF000000u);
    EXPECT_EQ(nWrong, 0) << "every pixel of the back buffer is shown as it is";

    const char* pszShot = getenv("TROTTERS_SCREENSHOT");
    if (pszShot && *pszShot)
    {
        std::string sCommand = "import -display " + xvfb.Name() + " -window root -crop 800x600+" +
                               std::to_string(at.first) + "+" + std::to_string(at.second) +
                               " +repage '" + pszShot + "'";
        EXPECT_EQ(system(sCommand.c_str()), 0);
    }

    // A wider window keeps the picture's aspect: bars left and right.
    Plat_SetWindowClientSize(pWindow, 1000, 600);
    PresentFor(pDevice, scene, 15);
    int nClientW = 0, nClientH = 0;
    Plat_GetWindowClientSize(pWindow, &nClientW, &nClientH);
    if (nClientW == 1000 && nClientH == 600)
    {
        aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
        std::pair<int, int> wide = FindMarker(aScreen);
        ASSERT_GE(wide.first, 100) << "the picture moved right by the bar";
        EXPECT_EQ(ScreenPixel(aScreen, wide.first - 50, wide.second + 300), 0xFF000000u)
            << "black bar on the left";
        EXPECT_EQ(ScreenPixel(aScreen, wide.first + 850, wide.second + 300), 0xFF000000u)
            << "black bar on the right";
        int px, py;
        Plat_WindowToPicture(pWindow, 100 + 400, 300, &px, &py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(400, 300))
            << "the mouse maps into the picture through the bar";
    }

    // Desktop full screen (Alt+Return): the picture is scaled up with its
    // aspect kept, bars at the sides of the 16:10 screen. Only a window
    // manager makes the window cover the screen; on a bare Xvfb the window
    // keeps its size and this part has nothing to check.
    Plat_SetWindowClientSize(pWindow, 800, 600);
    ASSERT_TRUE(Plat_SetWindowFullScreen(pWindow, 1));
    PresentFor(pDevice, scene, 15);
    Plat_GetWindowClientSize(pWindow, &nClientW, &nClientH);
    if (nClientW == kScreenW && nClientH == kScreenH)
    {
        aScreen = GrabScreen(xvfb.Name(), TROTTERS_BINARY_DIR);
        ASSERT_FALSE(aScreen.empty());
        // 800 x 600 scaled by 4/3 is 1067 x 800, bars of 106 on each side.
        EXPECT_EQ(ScreenPixel(aScreen, 50, 400), 0xFF000000u) << "black bar on the left";
        EXPECT_EQ(ScreenPixel(aScreen, kScreenW - 50, 400), 0xFF000000u) << "and on the right";
        EXPECT_EQ(ScreenPixel(aScreen, 640, 20), BackPixel(pDevice, 400, 15) | 0xFF000000u)
            << "the sky of the picture at the top in the middle";
        int px, py;
        Plat_WindowToPicture(pWindow, 640, 400, &px, &py);
        EXPECT_EQ(std::make_pair(px, py), std::make_pair(400, 300));
        Plat_WindowToPicture(pWindow, 10, 400, &px, &py);
        EXPECT_EQ(px, 0) << "over the bar the mouse clamps to the picture's edge";
    }
    EXPECT_TRUE(Plat_SetWindowFullScreen(pWindow, 0));

    pDevice->Exit();
    delete pDevice;
    Plat_DestroyWindow(pWindow);
}
