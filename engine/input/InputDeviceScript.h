#pragma once

// An input device that plays a script instead of reading a keyboard: key,
// character and mouse events, each due at a time on the device's own clock.
// The clock is the game's tick clock: every Update is one tick and moves it
// by the tick length (20 ms unless told otherwise), whatever the time given
// to Update, so a script plays the same however many ticks a drawn frame
// holds and however fast the machine runs them.
//
// A player object may be attached: it is asked once per tick, before the
// events due in that tick are taken, and may add events at that time or
// later. This is how a strategy watches the game and answers it; the events
// then reach the game as a keyboard's would, through the event list and the
// state queries, so the key bindings turn them into commands.
//
// A real device can be watched while the script plays (a demo on the real
// game): its input is read every tick but not passed on, only noticed, so
// that the owner can end the script when someone touches a key or a button.
//
// Registered as "CInputDeviceScript"; "g_InputDevice" chooses it by name.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/input/InputDevice.h"

#include <cstdint>
#include <vector>

class ENGINE_API CInputDeviceScript : public CInputDevice
{
    DECLARE_CLASS(CInputDeviceScript)
public:
    // Asked once per tick with the device clock, before that tick's events.
    class Player
    {
    public:
        virtual ~Player() {}
        virtual void OnTick(CInputDeviceScript& device, int64_t nNow) = 0;
    };

    static const int64_t DEFAULT_TICK = 20000;

    CInputDeviceScript();
    ~CInputDeviceScript() override;

    int Init(void* hWnd) override;
    // Forgets the script, releases every key and button, and exits and
    // deletes a watched device.
    void Exit() override;
    void Update(const int64_t& nTime) override;
    int IsKeyboardPresent() override { return 1; }
    int IsKeyPressed(unsigned int nKey) override;
    int IsMousePresent() override { return 1; }
    int IsMouseButtonPressed(unsigned int nButton) override;
    POINT GetMousePosition() override { return m_ptMouse; }
    unsigned int GetMouseButtonCount() override { return 4; }

    // The script. Events due at the same time play in the order added; an
    // event due in the past plays at the next tick.
    void AddKey(int64_t nAt, unsigned int nKey, int bDown);
    // A press at nAt and its release nHold later.
    void AddKeyPress(int64_t nAt, unsigned int nKey, int64_t nHold);
    void AddChar(int64_t nAt, unsigned int nChar);
    void AddMouseButton(int64_t nAt, unsigned int nButton, int bDown);
    // Moves the cursor to (x, y) in the picture's coordinates, with the
    // movement events that a mouse would report.
    void AddMouseMove(int64_t nAt, int x, int y);
    // Drops the events not yet played; keys and buttons that are down stay
    // down until released.
    void ClearScript();
    // Releases every key and button at the next tick.
    void ReleaseAll();
    int GetPendingCount() const { return static_cast<int>(m_aScript.size()); }

    // Not owned; null for none.
    void SetPlayer(Player* pPlayer) { m_pPlayer = pPlayer; }
    int64_t GetTime() const { return m_nNow; }
    void SetTickLength(int64_t nTick) { m_nTick = nTick; }
    int64_t GetTickLength() const { return m_nTick; }

    // Takes ownership of a real, initialised device to watch; an earlier one
    // is exited and deleted.
    void Watch(CInputDevice* pDevice);
    // Gives the watched device back to the caller (null when none).
    CInputDevice* Unwatch();
    // Whether a key or a mouse button went down on the watched device in
    // this tick.
    int HasWatchedInput() const { return m_bWatchedInput; }

private:
    struct ScriptEvent
    {
        int64_t nAt;
        int nType;
        int nCode;
        int x;
        int y;
    };
    void Add(int64_t nAt, int nType, int nCode, int x = 0, int y = 0);
    void Play(const ScriptEvent& e);
    void UpdateWatched(const int64_t& nTime);

    int64_t m_nNow;
    int64_t m_nTick;
    Player* m_pPlayer;
    // Sorted by time; equal times in the order added.
    std::vector<ScriptEvent> m_aScript;
    unsigned char m_abKeys[256];
    unsigned char m_abButtons[4];
    POINT m_ptMouse;
    CInputDevice* m_pWatched;
    int m_bWatchedInput;
};
