#pragma once

// The abstract keyboard and mouse. The game frame creates the concrete device
// by class name, initialises it with the game window and calls Update once
// per game tick. Update replaces the event list with the input of that tick
// and refreshes the key and mouse state; between two updates neither changes.
// Consumers walk the list (BeginEvents) or poll the state. While the window
// is not the active one, a tick has no events, every key and button reads as
// up and the mouse sits at (0, 0).
//
// Key codes are 8-bit keyboard scan codes; the key names table (KeyNames.h)
// maps them to the names used in configuration files and back.

#include "engine/Export.h"
#include "engine/command/CommandExec.h"
#include "engine/command/KeyNames.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/TList.h"

#include <cstdint>

class CTextOutDevice;

class ENGINE_API CInputDevice : public CObject, public CCommandExec
{
    DECLARE_CLASS(CInputDevice)
public:
    enum EVENTTYPE : int
    {
        EVENT_KEYDOWN = 0,    // nCode key code; nRepeat 0 for a press, 1, 2, ... for its repeats
        EVENT_KEYUP = 1,      // nCode key code
        EVENT_CHAR = 2,       // nCode the character; nRepeat that of the key event it follows
        EVENT_MOUSEDOWN = 3,  // nCode button 0 to 3
        EVENT_MOUSEUP = 4,    // nCode button
        EVENT_DBLCLICK = 5,   // nCode button; directly after its EVENT_MOUSEDOWN
        EVENT_MOUSEMOVEX = 6, // nCode signed movement, right is positive
        EVENT_MOUSEMOVEY = 7, // nCode signed movement, down is positive
        EVENT_MOUSEWHEEL = 8, // nCode signed movement
    };

    struct Event
    {
        int32_t nType; // an EVENTTYPE
        int32_t nCode;
        int32_t nRepeat; // 0 marks a real press or release
    };

    CInputDevice();
    ~CInputDevice() override;

    // Opens the keyboard and the mouse for the window; nonzero on success.
    virtual int Init(void* hWnd) = 0;
    virtual void Exit() = 0;
    // Builds the event list of this tick; nTime in microseconds.
    virtual void Update(const int64_t& nTime) = 0;
    virtual int IsKeyboardPresent() = 0;
    // Nonzero while the key is down; key codes below 256.
    virtual int IsKeyPressed(unsigned int nKey) = 0;
    virtual int IsMousePresent() = 0;
    // Nonzero while the button (0 to 3) is down.
    virtual int IsMouseButtonPressed(unsigned int nButton) = 0;
    // The cursor in the picture's coordinates at the last Update.
    virtual POINT GetMousePosition() = 0;
    virtual unsigned int GetMouseButtonCount() = 0;
    // The "inputinfo" command; the base names the device's class.
    virtual void OnCmdInputinfo(Tokenizer* pTokenizer, CTextOutDevice* pOut);

    // The first event of this tick, or an end iterator; valid until the next
    // Update.
    CTList<Event>::Iterator BeginEvents() { return m_Events.Begin(); }

    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;

    // The key names table (CKeyNames), offered where the keys are.
    static unsigned char StaticGetKeyCode(const char* pszName)
    {
        return CKeyNames::StaticGetKeyCode(pszName);
    }
    static const char* StaticGetKeyName(unsigned int nCode)
    {
        return CKeyNames::StaticGetKeyName(nCode);
    }

    // The keyboard key that a gamepad key stands for on the menu screens: A
    // and Start are Return, B and Back are Escape, the d-pad (and the left
    // stick) the cursor keys. Every other code is itself.
    static unsigned int StaticGetMenuKey(unsigned int nCode);
    // 1 for the codes of a gamepad's buttons, stick and triggers, which come
    // after every keyboard key.
    static int StaticIsPadKey(unsigned int nCode);

protected:
    // The events of the current tick in arrival order; nodes in blocks of 8.
    CTList<Event> m_Events;
};
