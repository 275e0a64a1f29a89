#pragma once

// The game frame: the application with a window, the render, input and sound
// devices (created by the class names in g_RenderDevice, g_InputDevice and
// g_SoundDevice) and a fixed tick inside the variable-rate frame loop.
//
// Every frame adds its elapsed time to the unticked time and runs as many
// ticks of m_fTickDuration as fit: each updates the input device with the
// frame's time, then calls OnTick. Then the frame is drawn once with OnDraw.
// A slow frame is followed by as many ticks as its time holds, a fast one by
// none, so the game advances in fixed steps whatever the frame rate.
//
// The command chain: the application's commands and the configuration's,
// then "renderrestart", then the input, render and sound devices' own.

#include "engine/Export.h"
#include "engine/app/Application.h"
#include "engine/core/Class.h"

#include <cstdint>

class CInputDevice;
class CRenderDevice;
class CSoundDevice;
struct PLAT_WINDOW;

class ENGINE_API CGame : public CApplication
{
    DECLARE_CLASS(CGame)
public:
    CGame();
    ~CGame() override;

    // The window and the three devices; 1 when all succeeded.
    int Init() override;
    // The devices (sound, render, input), then the window.
    void Exit() override;
    void FrameFunc(const Frame& frame) override;
    virtual void OnDraw(const Frame& frame) = 0;
    virtual void OnTick() = 0;
    // The main window's procedure: the destroy message ends the run, the rest
    // goes to the platform's default. Derived games handle more and call this.
    virtual intptr_t WindowProc(unsigned int nMessage, uintptr_t wParam, intptr_t lParam);

    // Runs the down command of every key pressed and the up command of every
    // key released in this tick; auto-repeats run nothing.
    void ExecuteBindings();

    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;

    CInputDevice* GetInputDevice() const { return m_pInputDevice; }
    CRenderDevice* GetRenderDevice() const { return m_pRenderDevice; }
    CSoundDevice* GetSoundDevice() const { return m_pSoundDevice; }
    float GetTickDuration() const { return m_fTickDuration; }
    PLAT_WINDOW* GetWindow() const { return m_hWnd; }
    // Desktop full screen on or off at once (the picture is scaled), kept in
    // "r_FullScreen" for the next start; 1 on success.
    int SetFullScreen(int bFullScreen);
    int IsFullScreen() const;

    // The window class every game window belongs to.
    static const char* const WINDOW_CLASS;

protected:
    // Windows-1252 text.
    void SetTitle(const char* pszTitle);
    void OnCmdRenderrestart(const Tokenizer& tok, CTextOutDevice* pOut);
    int InitRenderDevice();
    int InitInputDevice();
    int InitSoundDevice();
    void RestoreWindowSize();
    void RememberWindow();

    PLAT_WINDOW* m_hWnd;
    float m_fTickDuration;
    CInputDevice* m_pInputDevice;
    CRenderDevice* m_pRenderDevice;
    CSoundDevice* m_pSoundDevice;

private:
    // F12 saves the picture (the render device's "screenshot").
    void TakeScreenshots();
    static intptr_t StaticWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                     intptr_t lParam);
    // Reads a configuration variable as the C library's text-to-int does.
    int GetVarInt(const char* pszName) const;
    // The class named by the variable, checked against pBase and constructed;
    // each failing step is logged with the kind of device ("render", "input",
    // "sound"). Null on failure.
    CObject* ConstructDevice(const char* pszVariable, const char* pszKind, CClass* pBase);
    // The one way a device is made: the old one released, the new one
    // constructed (ConstructDevice) and started with fnInit(device).
    template <class DEVICE, class INIT>
    int MakeDevice(DEVICE*& pDevice, const char* pszVariable, const char* pszKind, INIT fnInit);

    float m_fUnticked;
};
