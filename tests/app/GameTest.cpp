/*
 * Runs a small CGame with fake or real devices and checks its ticks, device start-up, key bindings
 * and presenting path. The fixture writes a game.cfg that names the device classes, Run makes the
 * devices from it, and the log tells what happened. The test cannot reach a device before Run
 * creates it, so the fakes take their script and leave their records in static members. CTestGame
 * ends a run by asking for its window to be closed after a set number of frames.
 */
#include "engine/app/Game.h"

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "engine/sound/SoundDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Stand-ins for the real devices, made by class name like them. The input
// device hands out one scripted list of events per update.
class CFakeInputDevice : public CInputDevice
{
    DECLARE_CLASS(CFakeInputDevice)
public:
    int Init(void*) override { return 1; }
    void Exit() override {}
    void Update(const int64_t&) override
    {
        // The events of the last update are dropped first, so each one is seen in a single update.
        // Once the script is used up, the list stays empty.
        m_Events.RemoveAll();
        if (ms_nNext < ms_aTicks.size())
            for (const Event& e : ms_aTicks[ms_nNext++])
                m_Events.AddTail(e);
        ++ms_nUpdates;
    }
    int IsKeyboardPresent() override { return 1; }
    int IsKeyPressed(unsigned int) override { return 0; }
    int IsMousePresent() override { return 1; }
    int IsMouseButtonPressed(unsigned int) override { return 0; }
    POINT GetMousePosition() override { return POINT{0, 0}; }
    unsigned int GetMouseButtonCount() override { return 3; }

    static std::vector<std::vector<Event>> ms_aTicks;
    static size_t ms_nNext;
    static int ms_nUpdates;
};
std::vector<std::vector<CInputDevice::Event>> CFakeInputDevice::ms_aTicks;
size_t CFakeInputDevice::ms_nNext = 0;
int CFakeInputDevice::ms_nUpdates = 0;

class CFakeSoundDevice : public CSoundDevice
{
    DECLARE_CLASS(CFakeSoundDevice)
public:
    int Init(void*, unsigned int nRate, unsigned int nChannels) override
    {
        // Kept in statics so that the test can read them after the run, when the device may be
        // gone.
        ms_nRate = nRate;
        ms_nChannels = nChannels;
        return 1;
    }
    void Exit() override {}
    int PreCacheSound(int, CSound*) override { return 0; }
    int PlaySoundA(int, CSound*, unsigned int) override { return -1; }
    int StopSound(int, int) override { return 0; }
    int SetFrequency(int, int) override { return 0; }
    int SetPan(int, int) override { return 0; }
    int SetVolume(int, int) override { return 0; }
    int IsPlaying(int) override { return 0; }
    int IsPlaying(CSound*) override { return 0; }
    Stream* OpenStream(CSound*, unsigned int) override { return nullptr; }
    int CloseStream(Stream*) override { return 0; }
    int PlayStream(int, Stream*, unsigned int) override { return -1; }
    int StopStream(Stream*, int) override { return 0; }

    static unsigned int ms_nRate;
    static unsigned int ms_nChannels;
};
unsigned int CFakeSoundDevice::ms_nRate = 0;
unsigned int CFakeSoundDevice::ms_nChannels = 0;

// Counts ticks per frame, runs the bindings each tick and leaves by closing
// its window after the frames it was given.
class CTestGame : public CGame
{
    DECLARE_CLASS(CTestGame)
public:
    void OnTick() override
    {
        // Counted here and turned into ticks per frame by OnDraw.
        ++m_nTicks;
        ExecuteBindings();
    }
    void OnDraw(const Frame&) override
    {
        if (m_bRestartInFirstFrame && m_nFrames == 0)
        {
            // The range of 42 marks this light, so the check after the restart can tell it from a
            // default one. Slot 1 is never filled and must still be unused afterwards.
            CRenderDevice::LIGHT light = {};
            light.fRange = 42.0f;
            GetRenderDevice()->AddLight(&light, 2);
            GetRenderDevice()->LightEnable(2, 1);
            m_nRestartResult = Execute("RenderRestart", GetTextOut(), nullptr);
            CRenderDevice::LIGHT after = {};
            // The device is fetched anew for every call, because the restart replaces it and a
            // pointer kept from before would name the old one.
            m_bLightKept = GetRenderDevice()->IsLightUsed(2) &&
                           GetRenderDevice()->GetLightEnable(2) &&
                           GetRenderDevice()->GetLight(2, &after) && after.fRange == 42.0f &&
                           !GetRenderDevice()->IsLightUsed(1);
        }
        // The difference from the count at the last draw is the number of ticks run since then.
        m_anTicksPerFrame.push_back(m_nTicks - m_nTicksBefore);
        m_nTicksBefore = m_nTicks;
        // The equality makes the request go out once, although more frames may follow before the
        // window's message is taken.
        if (++m_nFrames == m_nCloseAfter)
            Plat_RequestWindowClose(GetWindow());
        Plat_AdvanceFakeClock(m_nStepNs);
    }
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override
    {
        // Lines that begin with "+" or "-" are recorded and reported as handled. Completion
        // requests and other commands, such as renderinfo, go on to the engine.
        if (plCompletion == nullptr && pszLine && (pszLine[0] == '+' || pszLine[0] == '-'))
        {
            m_asRun.push_back(pszLine);
            return 1;
        }
        return CGame::Execute(pszLine, pOut, plCompletion);
    }
    using CGame::OnCmdRenderrestart;

    int m_nTicks = 0;
    int m_nTicksBefore = 0;
    int m_nFrames = 0;
    int m_nCloseAfter = 3;
    int m_bRestartInFirstFrame = 0;
    int m_nRestartResult = 0;
    int m_bLightKept = 0;
    uint64_t m_nStepNs = 20000000;
    std::vector<int> m_anTicksPerFrame;
    std::vector<std::string> m_asRun;
};

class GameRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sDir = m_Temp.Path();
        Plat_EnableFakeClock(1, 1);
        // The script is static and outlives each test, so both it and its position are reset.
        CFakeInputDevice::ms_aTicks.clear();
        CFakeInputDevice::ms_nNext = 0;
    }
    void TearDown() override { Plat_EnableFakeClock(0, 1); }
    void WriteConfig(const std::string& sExtra, int bSound = 1)
    {
        // sExtra comes after these lines, so a test can replace a default by setting the same
        // variable again. With bSound 0 the sound device is never named.
        std::string s = "set g_RenderDevice CRenderDeviceDX6\r\n"
                        "set g_InputDevice CFakeInputDevice\r\n"
                        "set r_Width 800\r\nset r_Height 600\r\nset r_BitDepth 32\r\n";
        if (bSound)
            s += "set g_SoundDevice CFakeSoundDevice\r\n";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Run reads it.
        std::ofstream(m_sDir + "/game.cfg", std::ios::binary) << s << sExtra;
    }
    CTempDir m_Temp;
    std::string m_sDir;
    CTextOutCapture m_Log;
};

CInputDevice::Event Key(int nType, int nCode, int nRepeat)
{
    return CInputDevice::Event{nType, nCode, nRepeat};
}
} // namespace

// The configuration chooses devices by class name, so these names must match the ones WriteConfig
// writes.
IMPLEMENT_CLASS(CFakeInputDevice, CInputDevice);
IMPLEMENT_CLASS(CFakeSoundDevice, CSoundDevice);
IMPLEMENT_CLASS(CTestGame, CGame);

TEST(GameTicks, FixedTicksInsideVariableFrames)
{
    CTestGame* pGame = new CTestGame;
    int nTotal = 0;
    for (int i = 0; i < 100; ++i)
    {
        // FrameFunc is called directly, without Run, so no device or configuration takes part. A
        // tick is 20 ms, so a frame of 50 ms is worth 2.5 ticks and runs 2 or 3, with the rest
        // carried over to the next frame.
        pGame->FrameFunc(CApplication::Frame{i * 50000, 0.05f});
        int n = pGame->m_anTicksPerFrame.back();
        EXPECT_TRUE(n == 2 || n == 3) << "frame " << i << " ran " << n << " ticks";
        nTotal += n;
    }
    // 100 frames of 0.05 s make 5 s. Rounding in the float sums may leave the last tick just short
    // of due, hence 249.
    EXPECT_GE(nTotal, 249) << "5 s of frames are 250 ticks, give or take the last";
    EXPECT_LE(nTotal, 250);
    // The frame time drops back to 0 here, yet 50 ticks are expected: they follow from the elapsed
    // seconds alone.
    pGame->FrameFunc(CApplication::Frame{0, 1.0f});
    EXPECT_GE(pGame->m_anTicksPerFrame.back(), 49) << "a stall of 1 s runs 50 ticks";
    EXPECT_LE(pGame->m_anTicksPerFrame.back(), 51);
    pGame->FrameFunc(CApplication::Frame{0, 0.001f});
    // The 100 frames of the loop, the stall and this last short one.
    EXPECT_EQ(pGame->m_nFrames, 102) << "every frame is drawn, with or without ticks";
    pGame->Release();
}

TEST_F(GameRun, WindowDevicesAndCloseEndTheRun)
{
    WriteConfig("set s_Channels 0\r\n");
    CTestGame* pGame = new CTestGame;
    EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 0) << m_Log.m_sText;
    // Window messages are taken one per pass, so the close request waits
    // behind those the window system sent first (shown, exposed, focus).
    EXPECT_GE(pGame->m_nFrames, 3) << "closing the window ends the run after its message";
    EXPECT_LE(pGame->m_nFrames, 40);
    // The window and the render device must be gone when Run returns, while the game object itself
    // lives until Release.
    EXPECT_EQ(pGame->GetWindow(), nullptr);
    EXPECT_EQ(pGame->GetRenderDevice(), nullptr);
    EXPECT_EQ(CFakeSoundDevice::ms_nRate, 44100u);
    // The configuration above asks for 0 channels, and the device must be given 8.
    EXPECT_EQ(CFakeSoundDevice::ms_nChannels, 8u) << "0 channels read as the default";
    const std::string& s = m_Log.m_sText;
    EXPECT_NE(s.find("Creating render device \"CRenderDeviceDX6\"...\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Render device: CRenderDeviceDX6\n"), std::string::npos);
    EXPECT_NE(s.find("Input device: CFakeInputDevice\n"), std::string::npos);
    EXPECT_NE(s.find("Sound device: CFakeSoundDevice\n"), std::string::npos) << s;
    pGame->Release();
}

TEST_F(GameRun, MissingSoundDeviceFailsAfterTheOthers)
{
    WriteConfig("", 0);
    CTestGame* pGame = new CTestGame;
    EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 1) << "the start-up failure box";
    const std::string& s = m_Log.m_sText;
    size_t nInput = s.find("Input device: CFakeInputDevice\n");
    size_t nSound = s.find("Sound device not specified (declare variable \"g_SoundDevice\").\n");
    // Both texts must be found before their positions are compared: npos is the largest size_t, so
    // a missing sound message would pass the comparison below.
    EXPECT_NE(nInput, std::string::npos) << s;
    EXPECT_NE(nSound, std::string::npos) << s;
    EXPECT_LT(nInput, nSound);
    EXPECT_EQ(pGame->m_nFrames, 0);
    pGame->Release();
}

TEST_F(GameRun, DeviceClassesMustDeriveFromTheirBase)
{
    struct
    {
        const char* pszConfig;
        const char* pszMessage;
    } aCases[] = {
        {"set g_InputDevice CRenderDeviceDX6\r\n", "Could not find valid input device class.\n"},
        {"set g_RenderDevice CRenderDevice\r\n", "Could not find valid render device class.\n"},
        {"set g_SoundDevice NoSuchDevice\r\n", "Could not find valid sound device class.\n"},
        {"set r_FullScreen 1\r\nset r_BitDepth 12\r\n",
         "CRenderDeviceDX6: The display mode could not be set (0x80DD0006).\n"
         "Could not initialize render device.\n"},
    };
    for (auto& c : aCases)
    {
        WriteConfig(c.pszConfig);
        // Emptied so that a message can only come from this case's run.
        m_Log.m_sText.clear();
        CTestGame* pGame = new CTestGame;
        EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 1);
        EXPECT_NE(m_Log.m_sText.find(c.pszMessage), std::string::npos) << m_Log.m_sText;
        pGame->Release();
    }
}

TEST_F(GameRun, BindingsRunOncePerPressAndRelease)
{
    WriteConfig("bind space +rhythm -rhythm\r\nbind return +action\r\nbind f1 renderinfo\r\n");
    const int SPACE = 57, RETURN = 28, F1 = 59;
    // One inner list is handed out per input update. Space goes down and runs "+rhythm", its
    // repeats and the character event run nothing, and its release runs "-rhythm". Return runs
    // "+action" on the press and has no command for the release. F1 runs renderinfo, which is not
    // recorded in m_asRun.
    CFakeInputDevice::ms_aTicks = {
        {Key(CInputDevice::EVENT_KEYDOWN, SPACE, 0), Key(CInputDevice::EVENT_CHAR, ' ', 0)},
        {Key(CInputDevice::EVENT_KEYDOWN, SPACE, 1), Key(CInputDevice::EVENT_KEYDOWN, SPACE, 2)},
        {Key(CInputDevice::EVENT_KEYUP, SPACE, 0), Key(CInputDevice::EVENT_KEYDOWN, RETURN, 0),
         Key(CInputDevice::EVENT_KEYUP, RETURN, 0), Key(CInputDevice::EVENT_KEYDOWN, F1, 0)},
    };
    CTestGame* pGame = new CTestGame;
    // Six frames of 20 ms leave time for all three lists before the window closes.
    pGame->m_nCloseAfter = 6;
    EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 0) << m_Log.m_sText;
    EXPECT_EQ(pGame->m_asRun, (std::vector<std::string>{"+rhythm", "-rhythm", "+action"}))
        << "repeats and the unbound key-up run nothing";
    // The line is printed once at start-up and must come again from F1. If the first were missing,
    // nFirst + 1 would wrap to 0 and the second search would fail as well.
    size_t nFirst = m_Log.m_sText.find("Render device: CRenderDeviceDX6\n");
    EXPECT_NE(m_Log.m_sText.find("Render device: CRenderDeviceDX6\n", nFirst + 1),
              std::string::npos)
        << "a bound device command reaches the device: " << m_Log.m_sText;
    pGame->Release();
}

TEST_F(GameRun, RenderRestartKeepsTheLights)
{
    WriteConfig("");
    CTestGame* pGame = new CTestGame;
    pGame->m_bRestartInFirstFrame = 1;
    EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 0) << m_Log.m_sText;
    EXPECT_EQ(pGame->m_nRestartResult, 1);
    EXPECT_TRUE(pGame->m_bLightKept) << "light 2 used and on after the restart";
    size_t nFirst = m_Log.m_sText.find("Creating render device");
    EXPECT_NE(m_Log.m_sText.find("Creating render device", nFirst + 1), std::string::npos)
        << "a new device was made";
    pGame->Release();
}

TEST_F(GameRun, TheEngineDevicesStartUnderTheDummyDrivers)
{
    // Written by hand because WriteConfig would name the fake input and sound devices.
    std::ofstream(m_sDir + "/game.cfg", std::ios::binary)
        << "set g_RenderDevice CRenderDeviceDX6\r\nset g_InputDevice CInputDeviceDX6\r\n"
           "set g_SoundDevice CSoundDeviceDX6\r\nset r_Width 800\r\nset r_Height 600\r\n"
           "set r_BitDepth 32\r\n";
    CTestGame* pGame = new CTestGame;
    EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 0) << m_Log.m_sText;
    EXPECT_NE(m_Log.m_sText.find("Input device: CInputDeviceDX6\n"), std::string::npos)
        << m_Log.m_sText;
    // This device's line is padded with blanks, unlike the one expected for the fake sound device.
    EXPECT_NE(m_Log.m_sText.find("Sound device:           CSoundDeviceDX6\n"), std::string::npos);
    EXPECT_GE(pGame->m_nFrames, 3);
    pGame->Release();
}

// r_PresentPath chooses how frames reach the window; renderinfo in the log
// names the path. Under the dummy driver there is no OpenGL, so the
// automatic choice is the window surface.
TEST_F(GameRun, ThePlayerChoosesThePresentingPath)
{
    struct CASE
    {
        const char* pszSetting;
        const char* pszPath;
        int bWarned;
    };
    // "SURFACE" shows that case is ignored. "sideways" is no known path: the run goes on with the
    // automatic choice and the log must carry a warning.
    const CASE aCases[] = {
        {"software", "presented through renderer software", 0},
        {"SURFACE", "presented through the window surface", 0},
        {"auto", "presented through the window surface", 0},
        {"sideways", "presented through the window surface", 1},
    };
    for (const CASE& c : aCases)
    {
        std::ofstream(m_sDir + "/game.cfg", std::ios::binary)
            << "set g_RenderDevice CRenderDeviceDX6\r\nset g_InputDevice CInputDeviceDX6\r\n"
               "set g_SoundDevice CFakeSoundDevice\r\nset r_Width 800\r\nset r_Height 600\r\n"
               "set r_PresentPath "
            << c.pszSetting << "\r\n";
        // "SURFACE", "auto" and "sideways" expect the same text, so a log left from the case
        // before would let a later one pass.
        m_Log.m_sText.clear();
        CTestGame* pGame = new CTestGame;
        EXPECT_EQ(pGame->Run(&m_Log, m_sDir.c_str(), "game.cfg"), 0) << m_Log.m_sText;
        EXPECT_NE(m_Log.m_sText.find(c.pszPath), std::string::npos) << c.pszSetting << ":\n"
                                                                    << m_Log.m_sText;
        // Compares two truth values, so a warning that is missing and one that is not wanted both
        // fail.
        EXPECT_EQ(m_Log.m_sText.find("Unknown r_PresentPath") != std::string::npos, c.bWarned != 0)
            << c.pszSetting;
        pGame->Release();
    }
}
