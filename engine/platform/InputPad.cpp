#include "engine/platform/InputPad.h"

#include "engine/platform/InputEvents.h"

#include <SDL.h>

#include <vector>

namespace
{
// A stick or trigger counts as pressed beyond the first value and as let go
// below the second: the gap keeps a shaky thumb from typing a burst of keys.
const int AXIS_PRESS = 16000;
const int AXIS_RELEASE = 12000;

enum SOURCE
{
    SOURCE_BUTTON,        // index: an SDL_GameControllerButton
    SOURCE_AXIS_NEGATIVE, // index: an SDL_GameControllerAxis, below zero
    SOURCE_AXIS_POSITIVE, // above zero
};

struct PAD
{
    SDL_GameController* pController;
    SDL_JoystickID nId;
    // Every key this pad holds, once per source holding it.
    std::vector<int> anHeld;
    // The axes as pressed keys: per axis, -1, 0 or 1.
    int anAxisState[SDL_CONTROLLER_AXIS_MAX];
};

std::vector<PAD> g_aPads;
int g_bStarted = 0;
// How many sources of all pads hold each key code.
int g_anHolds[256];

int KeyOfButton(int nButton)
{
    switch (nButton)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return PLAT_PADKEY_A;
    case SDL_CONTROLLER_BUTTON_B:
        return PLAT_PADKEY_B;
    case SDL_CONTROLLER_BUTTON_X:
        return PLAT_PADKEY_X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PLAT_PADKEY_Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PLAT_PADKEY_BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PLAT_PADKEY_GUIDE;
    case SDL_CONTROLLER_BUTTON_START:
        return PLAT_PADKEY_START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PLAT_PADKEY_LSTICK;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PLAT_PADKEY_RSTICK;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PLAT_PADKEY_LSHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PLAT_PADKEY_RSHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PLAT_PADKEY_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PLAT_PADKEY_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PLAT_PADKEY_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PLAT_PADKEY_RIGHT;
    case SDL_CONTROLLER_BUTTON_MISC1:
        return PLAT_PADKEY_MISC;
    default:
        return 0;
    }
}

// The key of an axis pushed to one side; the left stick moves as the d-pad.
int KeyOfAxis(int nAxis, int nSide)
{
    switch (nAxis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return nSide < 0 ? PLAT_PADKEY_LEFT : PLAT_PADKEY_RIGHT;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return nSide < 0 ? PLAT_PADKEY_UP : PLAT_PADKEY_DOWN;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return nSide > 0 ? PLAT_PADKEY_LTRIGGER : 0;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return nSide > 0 ? PLAT_PADKEY_RTRIGGER : 0;
    default:
        return 0;
    }
}

void PushKey(int nKey, int bDown, uint32_t nTimeMs)
{
    PLAT_INPUTEVENT event = {};
    event.eType = bDown ? PLAT_INPUTEVENT::KEY_DOWN : PLAT_INPUTEVENT::KEY_UP;
    event.nCode = nKey;
    // SDL's stamp moved to the input clock by its age, as for the keyboard.
    uint32_t nAgeMs = SDL_GetTicks() - nTimeMs;
    event.nTimeUs =
        Plat_InputClockNow() - (nAgeMs > 0x7FFFFFFFu ? 0 : static_cast<int64_t>(nAgeMs) * 1000);
    Plat_PushInputEvent(event);
}

void Hold(PAD& pad, int nKey, uint32_t nTimeMs)
{
    if (nKey <= 0)
        return;
    pad.anHeld.push_back(nKey);
    if (g_anHolds[nKey]++ == 0)
        PushKey(nKey, 1, nTimeMs);
}

void LetGo(PAD& pad, int nKey, uint32_t nTimeMs)
{
    for (size_t i = 0; i < pad.anHeld.size(); ++i)
    {
        if (pad.anHeld[i] != nKey)
            continue;
        pad.anHeld.erase(pad.anHeld.begin() + static_cast<long>(i));
        if (--g_anHolds[nKey] == 0)
            PushKey(nKey, 0, nTimeMs);
        return;
    }
}

PAD* FindPad(SDL_JoystickID nId)
{
    for (PAD& pad : g_aPads)
    {
        if (pad.nId == nId)
            return &pad;
    }
    return nullptr;
}

void OpenPad(int nDeviceIndex)
{
    if (!SDL_IsGameController(nDeviceIndex))
        return;
    SDL_JoystickID nId = SDL_JoystickGetDeviceInstanceID(nDeviceIndex);
    if (nId < 0 || FindPad(nId))
        return;
    SDL_GameController* pController = SDL_GameControllerOpen(nDeviceIndex);
    if (pController == nullptr)
        return;
    PAD pad = {};
    pad.pController = pController;
    pad.nId = nId;
    g_aPads.push_back(pad);
}

void ClosePad(SDL_JoystickID nId, uint32_t nTimeMs)
{
    for (size_t i = 0; i < g_aPads.size(); ++i)
    {
        PAD& pad = g_aPads[i];
        if (pad.nId != nId)
            continue;
        while (!pad.anHeld.empty())
            LetGo(pad, pad.anHeld.back(), nTimeMs);
        SDL_GameControllerClose(pad.pController);
        g_aPads.erase(g_aPads.begin() + static_cast<long>(i));
        return;
    }
}

void MoveAxis(PAD& pad, int nAxis, int nValue, uint32_t nTimeMs)
{
    if (nAxis < 0 || nAxis >= SDL_CONTROLLER_AXIS_MAX)
        return;
    int& nState = pad.anAxisState[nAxis];
    int nNew = nState;
    if (nState == 0 || (nState < 0 ? nValue > -AXIS_RELEASE : nValue < AXIS_RELEASE))
        nNew = nValue >= AXIS_PRESS ? 1 : nValue <= -AXIS_PRESS ? -1 : 0;
    if (nNew == nState)
        return;
    if (nState != 0)
        LetGo(pad, KeyOfAxis(nAxis, nState), nTimeMs);
    nState = nNew;
    if (nState != 0)
        Hold(pad, KeyOfAxis(nAxis, nState), nTimeMs);
}
} // namespace

int Plat_OpenGamepads()
{
    if (!g_bStarted)
    {
        // The input device drops everything while the window is not the
        // active one, so the pads may report all the time; that also lets a
        // pad play where the window system has no notion of focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return 0;
        g_bStarted = 1;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenPad(i);
    return 1;
}

void Plat_CloseGamepads()
{
    while (!g_aPads.empty())
        ClosePad(g_aPads.back().nId, SDL_GetTicks());
    if (g_bStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_bStarted = 0;
}

int Plat_GetGamepadCount()
{
    return static_cast<int>(g_aPads.size());
}

const char* Plat_GetGamepadName(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(g_aPads.size()))
        return nullptr;
    const char* pszName = SDL_GameControllerName(g_aPads[static_cast<size_t>(nIndex)].pController);
    return pszName ? pszName : "gamepad";
}

void Plat_InputFeedPadEvent(const void* pSdlEvent)
{
    if (pSdlEvent == nullptr || !g_bStarted)
        return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(pSdlEvent);
    switch (e.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which); // a device index here
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which, e.cdevice.timestamp); // an instance id here
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (PAD* pPad = FindPad(e.cbutton.which))
        {
            int nKey = KeyOfButton(e.cbutton.button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                Hold(*pPad, nKey, e.cbutton.timestamp);
            else
                LetGo(*pPad, nKey, e.cbutton.timestamp);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (PAD* pPad = FindPad(e.caxis.which))
            MoveAxis(*pPad, e.caxis.axis, e.caxis.value, e.caxis.timestamp);
        break;
    default:
        break;
    }
}
