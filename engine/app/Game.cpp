#include "engine/app/Game.h"

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Window.h"
#include "engine/sound/SoundDevice.h"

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

// The window's icon, drawn here: a pink disc with two darker nostrils.
void SetIcon(PLAT_WINDOW* pWindow)
{
    const int n = 32;
    uint32_t aPixels[n * n];
    for (int y = 0; y < n; ++y)
    {
        for (int x = 0; x < n; ++x)
        {
            int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
            uint32_t v = 0;
            if (dx * dx + dy * dy <= (n - 2) * (n - 2))
                v = 0xFFF4A6B8;
            int ex = dx < 0 ? dx + 9 : dx - 9, ey = dy - 4;
            if (ex * ex + ey * ey <= 16)
                v = 0xFFB0566E;
            aPixels[y * n + x] = v;
        }
    }
    Plat_SetWindowIcon(pWindow, aPixels, n, n);
}
} // namespace

CGame::CGame()
    : m_hWnd(nullptr), m_fTickDuration(0.02f), m_pInputDevice(nullptr), m_pRenderDevice(nullptr),
      m_pSoundDevice(nullptr), m_fUnticked(0.0f)
{
}

CGame::~CGame() {}

int CGame::GetVarInt(const char* pszName) const
{
    const char* pszValue = m_pConfig ? m_pConfig->GetVarString(pszName) : nullptr;
    return pszValue ? atoi(pszValue) : 0;
}

int CGame::Init()
{
    CTextOutDevice* pOut = GetTextOut();
    if (!Plat_IsWindowClassRegistered(WINDOW_CLASS) &&
        !Plat_RegisterWindowClass(WINDOW_CLASS, &StaticWindowProc))
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_ERROR, "Could not register window class (%d).\n",
                       Plat_GetLastError());
        return 0;
    }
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
    m_pRenderDevice->OnCmdRenderinfo(nullptr, pOut);
    if (!InitInputDevice())
        return 0;
    m_pInputDevice->OnCmdInputinfo(nullptr, pOut);
    if (!InitSoundDevice())
        return 0;
    m_pSoundDevice->OnCmdSoundinfo(nullptr, pOut);
    return 1;
}

int CGame::InitRenderDevice()
{
    CTextOutDevice* pOut = GetTextOut();
    struct SAVEDLIGHT
    {
        int bUsed;
        int bEnabled;
        CRenderDevice::LIGHT light;
    };
    CTArray<SAVEDLIGHT> aLights;
    if (m_pRenderDevice)
    {
        int nLights = m_pRenderDevice->GetLightCount();
        for (int i = 0; i < nLights; ++i)
        {
            SAVEDLIGHT saved;
            memset(&saved, 0, sizeof(saved));
            saved.bUsed = m_pRenderDevice->IsLightUsed(i);
            if (saved.bUsed)
            {
                m_pRenderDevice->GetLight(i, &saved.light);
                saved.bEnabled = m_pRenderDevice->GetLightEnable(i);
            }
            aLights.Add(saved);
        }
        m_pRenderDevice->Exit();
        delete m_pRenderDevice;
        m_pRenderDevice = nullptr;
    }

    const char* pszName = m_pConfig ? m_pConfig->GetVarString("g_RenderDevice") : nullptr;
    if (pszName == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR,
                      "Render device not specified (declare variable \"g_RenderDevice\").\n");
        return 0;
    }
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_INFO, "Creating render device \"%s\"...\n", pszName);
    CClass* pClass = CClass::StaticFindClass(pszName);
    if (pClass == nullptr || !pClass->IsA(CRenderDevice::StaticGetClass()))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not find valid render device class.\n");
        return 0;
    }
    m_pRenderDevice = static_cast<CRenderDevice*>(CObject::StaticConstructObject(pClass));
    if (m_pRenderDevice == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not construct render device object.\n");
        return 0;
    }
    // The device gets the log, so that a failing step says which and why.
    if (!m_pRenderDevice->Init(m_hWnd, static_cast<unsigned int>(GetVarInt("r_Width")),
                               static_cast<unsigned int>(GetVarInt("r_Height")),
                               static_cast<unsigned int>(GetVarInt("r_BitDepth")),
                               GetVarInt("r_FullScreen"), GetVarInt("r_3D"), pOut))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not initialize render device.\n");
        return 0;
    }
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
    CTextOutDevice* pOut = GetTextOut();
    if (m_pInputDevice)
    {
        m_pInputDevice->Exit();
        delete m_pInputDevice;
        m_pInputDevice = nullptr;
    }
    const char* pszName = m_pConfig ? m_pConfig->GetVarString("g_InputDevice") : nullptr;
    if (pszName == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR,
                      "Input device not specified (declare variable \"g_InputDevice\").\n");
        return 0;
    }
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_INFO, "Creating input device \"%s\"...\n", pszName);
    CClass* pClass = CClass::StaticFindClass(pszName);
    if (pClass == nullptr || !pClass->IsA(CInputDevice::StaticGetClass()))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not find valid input device class.\n");
        return 0;
    }
    m_pInputDevice = static_cast<CInputDevice*>(CObject::StaticConstructObject(pClass));
    if (m_pInputDevice == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not construct input device object.\n");
        return 0;
    }
    if (!m_pInputDevice->Init(m_hWnd))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not initialize input device.\n");
        return 0;
    }
    return 1;
}

int CGame::InitSoundDevice()
{
    CTextOutDevice* pOut = GetTextOut();
    if (m_pSoundDevice)
    {
        m_pSoundDevice->Exit();
        delete m_pSoundDevice;
        m_pSoundDevice = nullptr;
    }
    const char* pszName = m_pConfig ? m_pConfig->GetVarString("g_SoundDevice") : nullptr;
    if (pszName == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR,
                      "Sound device not specified (declare variable \"g_SoundDevice\").\n");
        return 0;
    }
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_INFO, "Creating sound device \"%s\"...\n", pszName);
    CClass* pClass = CClass::StaticFindClass(pszName);
    if (pClass == nullptr || !pClass->IsA(CSoundDevice::StaticGetClass()))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not find valid sound device class.\n");
        return 0;
    }
    m_pSoundDevice = static_cast<CSoundDevice*>(CObject::StaticConstructObject(pClass));
    if (m_pSoundDevice == nullptr)
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not construct sound device object.\n");
        return 0;
    }
    int nChannels = GetVarInt("s_Channels");
    if (!m_pSoundDevice->Init(m_hWnd, kSampleRate,
                              nChannels ? static_cast<unsigned int>(nChannels) : kDefaultChannels))
    {
        if (pOut)
            pOut->Log(CTextOutDevice::FORMAT_ERROR, "Could not initialize sound device.\n");
        return 0;
    }
    return 1;
}

void CGame::Exit()
{
    if (m_pSoundDevice)
    {
        m_pSoundDevice->Exit();
        delete m_pSoundDevice;
        m_pSoundDevice = nullptr;
    }
    if (m_pRenderDevice)
    {
        m_pRenderDevice->Exit();
        delete m_pRenderDevice;
        m_pRenderDevice = nullptr;
    }
    if (m_pInputDevice)
    {
        m_pInputDevice->Exit();
        delete m_pInputDevice;
        m_pInputDevice = nullptr;
    }
    if (m_hWnd)
    {
        Plat_DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

void CGame::FrameFunc(const Frame& frame)
{
    m_fUnticked += frame.fElapsed;
    // A tick of no length would never use the time up.
    while (m_fTickDuration > 0.0f && m_fUnticked >= m_fTickDuration)
    {
        if (m_pInputDevice)
        {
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
        if (it->nType == CInputDevice::EVENT_KEYDOWN && it->nRepeat == 0 &&
            static_cast<unsigned int>(it->nCode) == kKeyF12 && m_pRenderDevice)
            m_pRenderDevice->OnCmdScreenshot(nullptr, m_pTextOut);
    }
}

intptr_t CGame::StaticWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                 intptr_t lParam)
{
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
        m_bQuit = 1;
        return 0;
    }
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
        const char* pszCommand =
            m_pConfig->GetBinding(static_cast<unsigned char>(it->nCode), nSelector);
        if (pszCommand)
            Execute(pszCommand, GetTextOut(), nullptr);
    }
}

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
        if (CheckUsage(kCommands[0], tok, pOut))
            OnCmdRenderrestart(tok, pOut);
        return 1;
    }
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
    if (!InitRenderDevice())
        m_bQuit = 1;
}

void CGame::SetTitle(const char* pszTitle)
{
    Plat_SetWindowCaption(m_hWnd, pszTitle);
}
