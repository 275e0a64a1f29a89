/*
 * Builds a window and its render, input and sound devices from configuration variables, then turns
 * variable frame times into fixed ticks. The base class's run calls Init, then FrameFunc on each
 * pass, then Exit, which also releases what a failed Init left behind. Window messages arrive
 * through a static procedure that finds the game object in the window's user data. Text commands
 * go down a chain from the base class to the devices. The configuration links runs: window size
 * and full screen are read at the start and stored when they change and at the end.
 */
#include "engine/app/Game.h"

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "engine/sound/SoundDevice.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_ABSTRACT_CLASS(CGame, CApplication);

const char* const CGame::WINDOW_CLASS = "BriskEngineWnd";

namespace
{
const CCommandExec::COMMAND kCommands[] = {
    {"renderrestart", 1, "USAGE: renderrestart\n"},
};

const unsigned int kSampleRate = 44100;
const unsigned int kDefaultChannels = 8;
// Both ends are allowed: a stored 320 by 240 is used, while 319 in width rejects the whole pair.
const int kMinWindowWidth = 320;
const int kMinWindowHeight = 240;
const int kMaxWindowSide = 16384;

// The window's icon, drawn here: a pink disc with two darker nostrils.
void SetIcon(PLAT_WINDOW* pWindow)
{
    const int n = 32;
    uint32_t aPixels[n * n];
    for (int y = 0; y < n; ++y)
    {
        for (int x = 0; x < n; ++x)
        {
            // Coordinates are doubled so that the centre can lie between pixels 15 and 16: x runs
            // from -31 to 31 in odd steps. The disc's radius of 30 is thus 15 pixels. At y = 15, x
            // = 0 gives 961 + 1 > 900 and stays 0, while x = 1 gives 841 + 1 and is filled.
            int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
            uint32_t v = 0;
            if (dx * dx + dy * dy <= (n - 2) * (n - 2))
                v = 0xFFF4A6B8;
            // Mirroring about dx = 0 lets one test draw both nostrils, centred 9 half-pixels to
            // each side with radius 4. For x = 20, y = 18: ex = 0, ey = 1, so the pixel is inside.
            int ex = dx < 0 ? dx + 9 : dx - 9, ey = dy - 4;
            if (ex * ex + ey * ey <= 16)
                v = 0xFFB0566E;
            aPixels[y * n + x] = v;
        }
    }
    Plat_SetWindowIcon(pWindow, aPixels, n, n);
}

// How frames reach the window, if the player chose ("r_PresentPath"): the
// machine's own choice otherwise, and for a name it does not know.
void ChoosePresentPath(CConfig* pConfig, CTextOutDevice* pOut)
{
    const char* pszPath = pConfig ? pConfig->GetVarString("r_PresentPath") : nullptr;
    // A variable that is not set keeps this value and gives no warning.
    PLAT_PRESENTPATH ePath = PLAT_PRESENT_AUTO;
    if (pszPath && !Plat_ParsePresentPath(pszPath, &ePath) && pOut)
        pOut->Logf(CTextOutDevice::FORMAT_WARNING,
                   "Unknown r_PresentPath \"%s\" (auto, accelerated, software or surface): "
                   "choosing by itself.\n",
                   pszPath);
    Plat_SetPresentPath(ePath);
}

// Takes the pointer by reference and clears it, so a repeated call does nothing. Exit runs before
// the delete even for a device whose Init failed, since MakeDevice leaves such a device in its
// field.
template <class DEVICE> void DestroyDevice(DEVICE*& pDevice)
{
    if (pDevice == nullptr)
        return;
    pDevice->Exit();
    delete pDevice;
    pDevice = nullptr;
}
} // namespace

// A tick of 0.02 seconds gives 50 ticks a second.
CGame::CGame()
    : m_hWnd(nullptr), m_fTickDuration(0.02f), m_pInputDevice(nullptr), m_pRenderDevice(nullptr),
      m_pSoundDevice(nullptr), m_fUnticked(0.0f)
{
}

CGame::~CGame() {}

int CGame::GetVarInt(const char* pszName) const
{
    const char* pszValue = m_pConfig ? m_pConfig->GetVarString(pszName) : nullptr;
    // A missing variable and text that does not start with a number both read as 0, so callers
    // can't tell them from a stored 0; "12abc" reads as 12.
    return pszValue ? atoi(pszValue) : 0;
}

// The window comes first because each device is started on its handle. A failing step returns at
// once and undoes nothing: RunEchoed answers a 0 by calling Exit, which skips whatever was not
// made.
int CGame::Init()
{
    CTextOutDevice* pOut = GetTextOut();
    // Exit leaves the class registered, so a second run in the same process must not need to
    // register it again.
    if (!Plat_IsWindowClassRegistered(WINDOW_CLASS) &&
        !Plat_RegisterWindowClass(WINDOW_CLASS, &StaticWindowProc))
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not register window class (%d).\n",
                       Plat_GetLastError());
        return 0;
    }
    // The last argument comes back as lParam of the create message, where StaticWindowProc stores
    // it.
    m_hWnd = Plat_CreateWindow(WINDOW_CLASS, "", 100, 60, this);
    if (m_hWnd == nullptr)
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not create window (%d).\n",
                       Plat_GetLastError());
        return 0;
    }
    SetIcon(m_hWnd);
    Plat_ShowWindow(m_hWnd, 1);

    if (!InitRenderDevice())
        return 0;
    // Done only at the start: "renderrestart" calls InitRenderDevice alone and does not apply the
    // stored size again.
    RestoreWindowSize();
    m_pRenderDevice->OnCmdRenderinfo(nullptr, pOut);
    if (!InitInputDevice())
        return 0;
    m_pInputDevice->OnCmdInputinfo(nullptr, pOut);
    if (!InitSoundDevice())
        return 0;
    m_pSoundDevice->OnCmdSoundinfo(nullptr, pOut);
    return 1;
}

CObject* CGame::ConstructDevice(const char* pszVariable, const char* pszKind, CClass* pBase)
{
    CTextOutDevice* pOut = GetTextOut();
    const char* pszName = m_pConfig ? m_pConfig->GetVarString(pszVariable) : nullptr;
    if (pszName == nullptr)
    {
        // Capitalizes the first letter of the kind: "render" is logged as "Render device not
        // specified".
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR,
                       "%c%s device not specified (declare variable \"%s\").\n",
                       toupper(static_cast<unsigned char>(pszKind[0])), pszKind + 1, pszVariable);
        return nullptr;
    }
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_INFO, "Creating %s device \"%s\"...\n", pszKind, pszName);
    CClass* pClass = CClass::StaticFindClass(pszName);
    // MakeDevice casts the result to the device type without a check of its own, so a class of
    // another kind must be refused here.
    if (pClass == nullptr || !pClass->IsA(pBase))
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not find valid %s device class.\n",
                       pszKind);
        return nullptr;
    }
    CObject* pDevice = CObject::StaticConstructObject(pClass);
    if (pDevice == nullptr && pOut)
        pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not construct %s device object.\n",
                   pszKind);
    return pDevice;
}

// The previous device goes first; a device whose Init fails stays in its
// field, for Exit to release.
template <class DEVICE, class INIT>
int CGame::MakeDevice(DEVICE*& pDevice, const char* pszVariable, const char* pszKind, INIT fnInit)
{
    // If the new device can't be constructed, the field is left null and the old device is already
    // gone.
    DestroyDevice(pDevice);
    pDevice = static_cast<DEVICE*>(ConstructDevice(pszVariable, pszKind, DEVICE::StaticGetClass()));
    if (pDevice == nullptr)
        return 0;
    if (!fnInit(pDevice))
    {
        if (GetTextOut())
            GetTextOut()->Logf(CTextOutDevice::FORMAT_ERROR, "Could not initialize %s device.\n",
                               pszKind);
        return 0;
    }
    return 1;
}

int CGame::InitRenderDevice()
{
    // A restart keeps the lights: what each slot held and whether it was on.
    struct SAVEDLIGHT
    {
        int bUsed;
        int bEnabled;
        CRenderDevice::LIGHT light;
    };
    // Copied out before MakeDevice destroys the old device. On the first start there is none, and
    // the list stays empty.
    CTArray<SAVEDLIGHT> aLights;
    for (int i = 0; m_pRenderDevice && i < m_pRenderDevice->GetLightCount(); ++i)
    {
        SAVEDLIGHT saved;
        memset(&saved, 0, sizeof(saved));
        saved.bUsed = m_pRenderDevice->IsLightUsed(i);
        if (saved.bUsed)
        {
            m_pRenderDevice->GetLight(i, &saved.light);
            saved.bEnabled = m_pRenderDevice->GetLightEnable(i);
        }
        // Unused slots are added too, so that the index in the list equals the slot number. With
        // slots 0 and 2 in use the list has an unused entry 1, and the third light still returns
        // to slot 2.
        aLights.Add(saved);
    }

    // The device gets the log, so that a failing step says which and why.
    CTextOutDevice* pOut = GetTextOut();
    // Chosen again before each creation, so a changed "r_PresentPath" is taken up by
    // "renderrestart".
    ChoosePresentPath(m_pConfig, pOut);
    if (!MakeDevice(m_pRenderDevice, "g_RenderDevice", "render",
                    [&](CRenderDevice* pDevice)
                    {
                        return pDevice->Init(m_hWnd,
                                             static_cast<unsigned int>(GetVarInt("r_Width")),
                                             static_cast<unsigned int>(GetVarInt("r_Height")),
                                             static_cast<unsigned int>(GetVarInt("r_BitDepth")),
                                             GetVarInt("r_FullScreen"), GetVarInt("r_3D"), pOut);
                    }))
        return 0;
    for (int i = 0; i < aLights.GetCount(); ++i)
    {
        if (!aLights[i].bUsed)
            continue;
        m_pRenderDevice->AddLight(&aLights[i].light, i);
        m_pRenderDevice->LightEnable(i, aLights[i].bEnabled);
    }
    return 1;
}

int CGame::InitInputDevice()
{
    return MakeDevice(m_pInputDevice, "g_InputDevice", "input",
                      [&](CInputDevice* pDevice) { return pDevice->Init(m_hWnd); });
}

int CGame::InitSoundDevice()
{
    // An unset or zero "s_Channels" means the default of 8.
    int nChannels = GetVarInt("s_Channels");
    return MakeDevice(m_pSoundDevice, "g_SoundDevice", "sound",
                      [&](CSoundDevice* pDevice)
                      {
                          return pDevice->Init(m_hWnd, kSampleRate,
                                               nChannels ? static_cast<unsigned int>(nChannels)
                                                         : kDefaultChannels);
                      });
}

// The size the player last gave the window, over the one the picture asks
// for; within limits, so a damaged file cannot make it vanish or explode.
// A game that starts in full screen gets it too: it is the size the window
// takes when the player leaves full screen, which would otherwise be the
// small window the start makes before its devices.
void CGame::RestoreWindowSize()
{
    if (m_hWnd == nullptr)
        return;
    int nWidth = GetVarInt("r_WindowWidth"), nHeight = GetVarInt("r_WindowHeight");
    if (nWidth < kMinWindowWidth || nHeight < kMinWindowHeight || nWidth > kMaxWindowSide ||
        nHeight > kMaxWindowSide)
    {
        // In a window the present size simply stays. In full screen the picture's size stands in,
        // and need only be positive: with nothing stored and a picture of 640 by 480, the window
        // gets 640 by 480.
        if (!Plat_IsWindowFullScreen(m_hWnd))
            return;
        nWidth = GetVarInt("r_Width");
        nHeight = GetVarInt("r_Height");
        if (nWidth <= 0 || nHeight <= 0)
            return;
    }
    Plat_SetWindowClientSize(m_hWnd, nWidth, nHeight);
}

int CGame::SetFullScreen(int bFullScreen)
{
    if (m_hWnd == nullptr || !Plat_SetWindowFullScreen(m_hWnd, bFullScreen))
        return 0;
    // Stored only after the switch succeeded, so the setting never records a mode that was
    // refused.
    if (m_pConfig)
        m_pConfig->SetVarString("r_FullScreen", bFullScreen ? "1" : "0", CConfig::VAR_PERSISTENT);
    return 1;
}

int CGame::IsFullScreen() const
{
    return m_hWnd ? Plat_IsWindowFullScreen(m_hWnd) : 0;
}

// Full screen and the window's size, as the player left them, for the next
// start; the size only from a window, not from a full screen.
void CGame::RememberWindow()
{
    if (m_hWnd == nullptr || m_pConfig == nullptr)
        return;
    // Room for the longest 32-bit number, 11 characters with its sign, and the terminator.
    char szValue[16];
    int bFullScreen = Plat_IsWindowFullScreen(m_hWnd);
    snprintf(szValue, sizeof(szValue), "%d", bFullScreen);
    m_pConfig->SetVarString("r_FullScreen", szValue, CConfig::VAR_PERSISTENT);
    if (bFullScreen)
        return;
    int nWidth = 0, nHeight = 0;
    Plat_GetWindowClientSize(m_hWnd, &nWidth, &nHeight);
    // An empty client area is not a size to come back to; the one stored before is kept.
    if (nWidth <= 0 || nHeight <= 0)
        return;
    snprintf(szValue, sizeof(szValue), "%d", nWidth);
    m_pConfig->SetVarString("r_WindowWidth", szValue, CConfig::VAR_PERSISTENT);
    snprintf(szValue, sizeof(szValue), "%d", nHeight);
    m_pConfig->SetVarString("r_WindowHeight", szValue, CConfig::VAR_PERSISTENT);
}

// The window must still exist when its state is read, and the devices must go before the window
// they were started on. RunEchoed calls this before it saves and deletes the configuration, so the
// values stored here reach the file.
void CGame::Exit()
{
    RememberWindow();
    DestroyDevice(m_pSoundDevice);
    DestroyDevice(m_pRenderDevice);
    DestroyDevice(m_pInputDevice);
    if (m_hWnd)
    {
        Plat_DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

void CGame::FrameFunc(const Frame& frame)
{
    // Time that fills no whole tick is carried over. With ticks of 0.02, a frame of 0.05 runs two
    // and leaves about 0.01; a next frame of 0.005 runs none and leaves about 0.015.
    m_fUnticked += frame.fElapsed;
    // A tick of no length would never use the time up.
    while (m_fTickDuration > 0.0f && m_fUnticked >= m_fTickDuration)
    {
        if (m_pInputDevice)
        {
            // Must precede TakeScreenshots and OnTick, so that both work on this tick's events.
            // Several ticks in one frame all pass the same time.
            m_pInputDevice->Update(frame.nTime);
            TakeScreenshots();
        }
        OnTick();
        m_fUnticked -= m_fTickDuration;
    }
    OnDraw(frame);
}

// The screenshot key works on every screen, menus included, where no binding
// runs; the game sees the key as usual.
void CGame::TakeScreenshots()
{
    const unsigned int kKeyF12 = 88;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        // Without the repeat test, holding the key down would save picture after picture.
        if (it->nType == CInputDevice::EVENT_KEYDOWN && it->nRepeat == 0 &&
            static_cast<unsigned int>(it->nCode) == kKeyF12 && m_pRenderDevice)
            m_pRenderDevice->OnCmdScreenshot(nullptr, m_pTextOut);
    }
}

intptr_t CGame::StaticWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                 intptr_t lParam)
{
    // Until the create message has stored the object, messages find no game and get the platform's
    // default handling.
    if (nMessage == PLAT_WM_CREATE)
        Plat_SetWindowUserData(pWindow, reinterpret_cast<void*>(lParam));
    CGame* pGame = static_cast<CGame*>(Plat_GetWindowUserData(pWindow));
    if (pGame == nullptr)
        return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
    return pGame->WindowProc(nMessage, wParam, lParam);
}

intptr_t CGame::WindowProc(unsigned int nMessage, uintptr_t wParam, intptr_t lParam)
{
    if (nMessage == PLAT_WM_DESTROY)
    {
        // Only sets the flag: the run loop finishes its pass, then leaves and calls Exit.
        m_bQuit = 1;
        return 0;
    }
    // The size the player drags the window to is a setting like any other,
    // kept from the moment it changes.
    if (nMessage == PLAT_WM_SIZE)
        RememberWindow();
    return Plat_DefWindowProc(m_hWnd, nMessage, wParam, lParam);
}

void CGame::ExecuteBindings()
{
    if (m_pInputDevice == nullptr || m_pConfig == nullptr)
        return;
    for (CTList<CInputDevice::Event>::Iterator it = m_pInputDevice->BeginEvents(); !it.IsEnd();
         ++it)
    {
        if (it->nRepeat != 0)
            continue;
        int nSelector;
        if (it->nType == CInputDevice::EVENT_KEYDOWN)
            nSelector = 0;
        else if (it->nType == CInputDevice::EVENT_KEYUP)
            nSelector = 1;
        else
            continue;
        // The cast keeps the key code within 0 to 255. Selector 0 asks for the down command, 1 for
        // the up command.
        const char* pszCommand =
            m_pConfig->GetBinding(static_cast<unsigned char>(it->nCode), nSelector);
        // The call is virtual, so a derived game's own commands can be bound too. A bound
        // "renderrestart" replaces only the render device, not the input device whose events are
        // being walked.
        if (pszCommand)
            Execute(pszCommand, GetTextOut(), nullptr);
    }
}

// With a completion list no link ends the chain: each is asked in turn and the result is 0.
// Without one, the first link that takes the line ends it with 1.
int CGame::Execute(const char* pszLine, CTextOutDevice* pOut, CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    if (plCompletion == nullptr && tok.GetArgumentCount() == 0)
        return 0;
    if (CApplication::Execute(pszLine, pOut, plCompletion) && plCompletion == nullptr)
        return 1;
    int nCommand = MatchCommand(kCommands, 1, tok, plCompletion);
    if (plCompletion == nullptr && nCommand == 0)
    {
        // A wrong usage still counts as handled, so the devices are not offered the line.
        if (CheckUsage(kCommands[0], tok, pOut))
            OnCmdRenderrestart(tok, pOut);
        return 1;
    }
    // Devices that are not there, as before Init or after Exit, are skipped.
    CCommandExec* apDevices[] = {m_pInputDevice, m_pRenderDevice, m_pSoundDevice};
    for (CCommandExec* pDevice : apDevices)
    {
        if (pDevice && pDevice->Execute(pszLine, pOut, plCompletion) && plCompletion == nullptr)
            return 1;
    }
    return 0;
}

void CGame::OnCmdRenderrestart(const Tokenizer&, CTextOutDevice*)
{
    // The old device is gone by now, so a failed restart leaves nothing to draw with and the run
    // ends.
    if (!InitRenderDevice())
        m_bQuit = 1;
}

void CGame::SetTitle(const char* pszTitle)
{
    Plat_SetWindowCaption(m_hWnd, pszTitle);
}
