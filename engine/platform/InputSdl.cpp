#include "engine/platform/InputEvents.h"
#include "engine/platform/InputText.h"
#include "engine/platform/Time.h"

#include <SDL2/SDL.h>

// SDL reports a key press, then the text it typed as a separate event; the
// layout, shift, AltGr and dead keys are already applied by the window system,
// so the text is what the player sees on the key cap. SDL sends no text for
// the editing keys, which the engine's edit fields and console expect as the
// control characters a Windows layout gives them.
namespace
{
const int PICTURE_WIDTH = 800;
const int PICTURE_HEIGHT = 600;
const int WHEEL_NOTCH = 120;

PLAT_PICTUREMAPPER s_pfnMapper = nullptr;
// Set by a key repeat of the window system: the text it types is dropped too.
int s_bInRepeat = 0;

int Clamp(int n, int nMin, int nMax)
{
    return n < nMin ? nMin : (n > nMax ? nMax : n);
}

void MapToPicture(int nWindowX, int nWindowY, int* pnX, int* pnY)
{
    int nX = nWindowX, nY = nWindowY;
    if (s_pfnMapper)
        s_pfnMapper(nWindowX, nWindowY, &nX, &nY);
    *pnX = Clamp(nX, 0, PICTURE_WIDTH - 1);
    *pnY = Clamp(nY, 0, PICTURE_HEIGHT - 1);
}

// SDL stamps events in milliseconds of its own clock; the stamp is moved to
// the input clock by its age, which is short (the pump runs every frame).
PLAT_INPUTEVENT MakeEvent(PLAT_INPUTEVENT::TYPE eType, int nCode, uint32_t nTimeMs)
{
    PLAT_INPUTEVENT event = {};
    event.eType = eType;
    event.nCode = nCode;
    uint32_t nAgeMs = SDL_GetTicks() - nTimeMs; // wraps like the stamps
    if (nAgeMs > 0x7FFFFFFFu)
        nAgeMs = 0; // an event stamped ahead of the clock happened now
    event.nTimeUs = Plat_InputClockNow() - static_cast<int64_t>(nAgeMs) * 1000;
    return event;
}

// The character a Windows layout gives the editing keys; 0 for the rest.
int ControlCharacter(SDL_Scancode eScancode)
{
    switch (eScancode)
    {
    case SDL_SCANCODE_BACKSPACE:
        return 8;
    case SDL_SCANCODE_TAB:
        return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return 13;
    case SDL_SCANCODE_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

// SDL's numbering is left, middle, right, side 1, side 2.
int ButtonIndex(Uint8 nButton)
{
    switch (nButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

void FeedKey(const SDL_KeyboardEvent& key)
{
    if (key.type == SDL_KEYDOWN && key.repeat)
    {
        s_bInRepeat = 1;
        return;
    }
    s_bInRepeat = 0;
    int nCode = Plat_InputKeyCodeFromScancode(key.keysym.scancode);
    if (nCode == 0)
        return;
    int bDown = key.type == SDL_KEYDOWN;
    Plat_PushInputEvent(MakeEvent(bDown ? PLAT_INPUTEVENT::KEY_DOWN : PLAT_INPUTEVENT::KEY_UP,
                                  nCode, key.timestamp));
    int nControl = bDown ? ControlCharacter(key.keysym.scancode) : 0;
    if (nControl)
        Plat_PushInputEvent(MakeEvent(PLAT_INPUTEVENT::CHARACTER, nControl, key.timestamp));
}

void FeedText(const SDL_TextInputEvent& text)
{
    if (s_bInRepeat)
        return;
    unsigned char abBytes[sizeof(text.text)];
    int nBytes = Plat_Utf8ToWindows1252(text.text, abBytes, static_cast<int>(sizeof(abBytes)));
    for (int i = 0; i < nBytes; ++i)
        Plat_PushInputEvent(MakeEvent(PLAT_INPUTEVENT::CHARACTER, abBytes[i], text.timestamp));
}

void FeedMotion(const SDL_MouseMotionEvent& motion)
{
    PLAT_INPUTEVENT event = MakeEvent(PLAT_INPUTEVENT::MOUSE_MOVE, 0, motion.timestamp);
    MapToPicture(motion.x, motion.y, &event.nX, &event.nY);
    event.nDeltaX = motion.xrel;
    event.nDeltaY = motion.yrel;
    Plat_PushInputEvent(event);
}

void FeedButton(const SDL_MouseButtonEvent& button)
{
    int nButton = ButtonIndex(button.button);
    if (nButton < 0)
        return;
    PLAT_INPUTEVENT event =
        MakeEvent(button.type == SDL_MOUSEBUTTONDOWN ? PLAT_INPUTEVENT::MOUSE_DOWN
                                                     : PLAT_INPUTEVENT::MOUSE_UP,
                  nButton, button.timestamp);
    MapToPicture(button.x, button.y, &event.nX, &event.nY);
    Plat_PushInputEvent(event);
}

void FeedWheel(const SDL_MouseWheelEvent& wheel)
{
    int nSteps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (nSteps == 0)
        return;
    Plat_PushInputEvent(
        MakeEvent(PLAT_INPUTEVENT::MOUSE_WHEEL, nSteps * WHEEL_NOTCH, wheel.timestamp));
}
} // namespace

void Plat_InputFeedSdlEvent(const void* pSdlEvent)
{
    if (pSdlEvent == nullptr)
        return;
    const SDL_Event& event = *static_cast<const SDL_Event*>(pSdlEvent);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        FeedKey(event.key);
        break;
    case SDL_TEXTINPUT:
        FeedText(event.text);
        break;
    case SDL_MOUSEMOTION:
        FeedMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        FeedButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        FeedWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Plat_PushInputEvent(
                MakeEvent(PLAT_INPUTEVENT::FOCUS_GAINED, 0, event.window.timestamp));
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Plat_PushInputEvent(MakeEvent(PLAT_INPUTEVENT::FOCUS_LOST, 0, event.window.timestamp));
        break;
    default:
        break;
    }
}

int64_t Plat_InputClockNow()
{
    uint64_t nFrequency = Plat_GetPerformanceFrequency();
    uint64_t nCounter = Plat_GetPerformanceCounter();
    return static_cast<int64_t>(nCounter / nFrequency * 1000000 +
                                nCounter % nFrequency * 1000000 / nFrequency);
}

void Plat_SetPictureMapper(PLAT_PICTUREMAPPER pfnMapper)
{
    s_pfnMapper = pfnMapper;
}
