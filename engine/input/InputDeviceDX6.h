#pragma once

// The engine's input device on the platform's raw input queue. Each device
// (keyboard, mouse) keeps a buffer of items the way a buffered input device
// does: at most BUFFER_ITEMS are turned into events per tick, the rest wait
// for the next one. Auto-repeat and double clicks run on the device's own
// clock (the time given to Update), never on the window system's repeats:
// only the most recently pressed key repeats, at most once per tick, the
// first repeat due 0.5 s after the press and each next one 33 ms after the
// previous one was due, so the rate does not depend on when ticks come. A
// press or click counts from when it happened (the event's stamp, moved onto
// the device's clock), not from the tick that reads it.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/input/InputDevice.h"

#include <cstdint>

struct PLAT_INPUTEVENT;

class ENGINE_API CInputDeviceDX6 : public CInputDevice
{
    DECLARE_CLASS(CInputDeviceDX6)
public:
    enum
    {
        BUFFER_ITEMS = 8,
        // Items kept waiting beyond what one tick reads; more are dropped.
        PENDING_ITEMS = 64,
        MAX_ITEM_CHARS = 4,
    };

    CInputDeviceDX6();
    ~CInputDeviceDX6() override;

    int Init(void* hWnd) override;
    void Exit() override;
    void Update(const int64_t& nTime) override;
    int IsKeyboardPresent() override { return m_bKeyboard; }
    int IsKeyPressed(unsigned int nKey) override;
    int IsMousePresent() override { return m_bMouse; }
    int IsMouseButtonPressed(unsigned int nButton) override;
    POINT GetMousePosition() override;
    unsigned int GetMouseButtonCount() override { return 0; }
    void OnCmdInputinfo(Tokenizer* pTokenizer, CTextOutDevice* pOut) override;

private:
    // One buffered keyboard item: a key going down or up with the characters
    // it typed, or (nKey -1) characters that came without a key.
    struct KEYITEM
    {
        int nKey;
        int bDown;
        int nChars;
        unsigned char anChars[MAX_ITEM_CHARS];
        int64_t nStampUs; // Plat_InputClockNow's time of the event, 0 unknown
    };
    // One buffered mouse item, by offset in the mouse record: 0 x, 4 y,
    // 8 wheel (nData the signed movement), 12 to 15 buttons (nData 0x80 down).
    struct MOUSEITEM
    {
        int nOffset;
        int nData;
        int64_t nStampUs;
    };
    struct MOUSESTATE
    {
        int32_t lX;
        int32_t lY;
        int32_t lZ;
        unsigned char abButtons[4];
    };

    void TakeRawEvent(const PLAT_INPUTEVENT& raw);
    void AddKeyItem(const KEYITEM& item);
    void AddMouseAxis(int nOffset, int nData);
    void AddMouseItem(const MOUSEITEM& item);
    void ForgetInput();
    void UpdateKeyboard(int64_t nTime);
    void UpdateMouse(int64_t nTime);
    void AddEvent(int nType, int nCode, int nRepeat);
    int64_t ItemTime(int64_t nStampUs, int64_t nTime) const;

    void* m_hWnd;
    int m_bKeyboard;
    int m_bMouse;
    unsigned char m_Keys[256];
    int m_nRepeatKey;
    int64_t m_nRepeatTime;
    int m_nRepeatCount;
    int64_t m_nRepeatInterval;
    int64_t m_nRepeatDelay;
    MOUSESTATE m_MouseState;
    int64_t m_anLastClick[4];
    int64_t m_nDoubleClickTime;

    // The characters of the press that repeats.
    int m_nRepeatChars;
    unsigned char m_anRepeatChars[MAX_ITEM_CHARS];
    // The window's focus, as the queue last reported it.
    int m_bActive;
    // What the devices are doing right now, ahead of the items not yet read.
    unsigned char m_abLiveKeys[256];
    unsigned char m_abLiveButtons[4];
    int m_nLiveX;
    int m_nLiveY;
    KEYITEM m_aKeyItems[PENDING_ITEMS];
    int m_nKeyItems;
    MOUSEITEM m_aMouseItems[PENDING_ITEMS];
    int m_nMouseItems;
    // Plat_InputClockNow at the start of this Update.
    int64_t m_nClockNowUs;
};
