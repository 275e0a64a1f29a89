/*
 * Turns the platform's queue of raw input into the event list and polled state of one tick. Update
 * empties the queue through TakeRawEvent, which records the live state of keys and buttons at once
 * and files each input as a waiting item. UpdateKeyboard and UpdateMouse then turn the oldest
 * items into events and copy the live state to where the Is and Get queries read it. The polled
 * state can therefore be ahead of the events when more items wait than one tick reads. Losing the
 * focus discards the waiting items and the live state together.
 */
#include "engine/input/InputDeviceDX6.h"

#include "engine/core/TextOutDevice.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputPad.h"
#include "engine/platform/Window.h"

#include <cstring>

IMPLEMENT_CLASS(CInputDeviceDX6, CInputDevice);

namespace
{
// The three axes must stay below MOUSE_BUTTON0: AddMouseAxis and UpdateMouse tell movement from
// buttons by that comparison alone.
const int MOUSE_X = 0;
const int MOUSE_Y = 4;
const int MOUSE_WHEEL = 8;
const int MOUSE_BUTTON0 = 12;
const unsigned char DOWN = 0x80;
} // namespace

// A repeat key of -1 means that no key repeats. The device counts as active until the queue
// reports that the focus is lost. Times are in microseconds.
CInputDeviceDX6::CInputDeviceDX6()
    : m_hWnd(nullptr), m_bKeyboard(0), m_bMouse(0), m_nRepeatKey(-1), m_nRepeatTime(0),
      m_nRepeatCount(0), m_nRepeatInterval(33000), m_nRepeatDelay(500000), m_MouseState(),
      m_nDoubleClickTime(333333), m_nRepeatChars(0), m_bActive(1), m_nLiveX(0), m_nLiveY(0),
      m_nKeyItems(0), m_nMouseItems(0), m_nClockNowUs(0)
{
    memset(m_Keys, 0, sizeof(m_Keys));
    memset(m_anLastClick, 0, sizeof(m_anLastClick));
    memset(m_anRepeatChars, 0, sizeof(m_anRepeatChars));
    memset(m_abLiveKeys, 0, sizeof(m_abLiveKeys));
    memset(m_abLiveButtons, 0, sizeof(m_abLiveButtons));
}

CInputDeviceDX6::~CInputDeviceDX6() {}

// Succeeds even when neither device is present. The two flags then make TakeRawEvent ignore that
// device's input and Update skip its half.
int CInputDeviceDX6::Init(void* hWnd)
{
    m_hWnd = hWnd;
    PLAT_INPUTDEVICES devices;
    Plat_GetInputDevices(&devices);
    m_bKeyboard = devices.bKeyboard ? 1 : 0;
    m_bMouse = devices.bMouse ? 1 : 0;
    // Gamepads are extra keys; a machine without them plays as well.
    Plat_OpenGamepads();
    return 1;
}

void CInputDeviceDX6::Exit()
{
    m_bKeyboard = 0;
    m_bMouse = 0;
    Plat_CloseGamepads();
    ForgetInput();
}

int CInputDeviceDX6::IsKeyPressed(unsigned int nKey)
{
    if (nKey >= 256)
        return 0;
    // A key that is down gives -128 here, not 1, so callers may only test for nonzero.
    return static_cast<signed char>(m_Keys[nKey]);
}

int CInputDeviceDX6::IsMouseButtonPressed(unsigned int nButton)
{
    if (nButton >= 4)
        return 0;
    return m_MouseState.abButtons[nButton] == DOWN ? 1 : 0;
}

POINT CInputDeviceDX6::GetMousePosition()
{
    POINT point = {m_MouseState.lX, m_MouseState.lY};
    return point;
}

void CInputDeviceDX6::OnCmdInputinfo(Tokenizer* pTokenizer, CTextOutDevice* pOut)
{
    CInputDevice::OnCmdInputinfo(pTokenizer, pOut);
    if (pOut == nullptr)
        return;
    PLAT_INPUTDEVICES devices;
    Plat_GetInputDevices(&devices);
    // Presence is what Init found, while the counts are asked for anew. A keyboard whose key count
    // is not above zero gets no line.
    if (!m_bKeyboard)
        pOut->Logf("Keyboard:     not connected\n");
    else if (devices.nKeyboardKeys > 0)
        pOut->Logf("Keyboard:     %d keys\n", devices.nKeyboardKeys);
    if (!m_bMouse)
        pOut->Logf("Mouse:        not connected\n");
    else if (devices.bMouseCapsKnown)
        pOut->Logf("Mouse:        %d buttons, %d axes\n", devices.nMouseButtons,
                   devices.nMouseAxes);
    int nPads = Plat_GetGamepadCount();
    if (nPads == 0)
        pOut->Logf("Gamepads:     none connected\n");
    for (int i = 0; i < nPads; ++i)
        pOut->Logf("Gamepad %d:    %s\n", i + 1, Plat_GetGamepadName(i));
}

// The repeating key is not reset here. The next UpdateKeyboard finds it up in the cleared live
// state and stops the repeat, unless it has been pressed again by then.
void CInputDeviceDX6::ForgetInput()
{
    m_nKeyItems = 0;
    m_nMouseItems = 0;
    memset(m_abLiveKeys, 0, sizeof(m_abLiveKeys));
    memset(m_abLiveButtons, 0, sizeof(m_abLiveButtons));
}

void CInputDeviceDX6::AddKeyItem(const KEYITEM& item)
{
    // When the buffer is full the newest item is lost, but TakeRawEvent has already updated the
    // live state, so polling stays right.
    if (m_nKeyItems < PENDING_ITEMS)
        m_aKeyItems[m_nKeyItems++] = item;
}

void CInputDeviceDX6::AddMouseItem(const MOUSEITEM& item)
{
    if (m_nMouseItems < PENDING_ITEMS)
        m_aMouseItems[m_nMouseItems++] = item;
}

// Movement since the last button item is summed per axis, so that a burst of
// motion takes at most three items and never pushes a press out of the buffer.
void CInputDeviceDX6::AddMouseAxis(int nOffset, int nData)
{
    if (nData == 0)
        return;
    // The search stops at the latest button item, so movement before a click is not mixed with
    // movement after it. Moves of x 3, y 1 and x 2 leave two items, x 5 and y 1.
    for (int i = m_nMouseItems - 1; i >= 0 && m_aMouseItems[i].nOffset < MOUSE_BUTTON0; --i)
    {
        if (m_aMouseItems[i].nOffset == nOffset)
        {
            m_aMouseItems[i].nData += nData;
            return;
        }
    }
    // Movement carries no stamp, as only button presses are timed.
    MOUSEITEM item = {nOffset, nData, 0};
    AddMouseItem(item);
}

void CInputDeviceDX6::TakeRawEvent(const PLAT_INPUTEVENT& raw)
{
    // Focus changes are handled ahead of the m_bActive test; otherwise an inactive device could
    // never become active again.
    if (raw.eType == PLAT_INPUTEVENT::FOCUS_LOST)
    {
        // What was typed before the switch but not yet read is lost, as with
        // a device that is taken away from the window.
        m_bActive = 0;
        ForgetInput();
        return;
    }
    if (raw.eType == PLAT_INPUTEVENT::FOCUS_GAINED)
    {
        m_bActive = 1;
        return;
    }
    if (!m_bActive)
        return;

    switch (raw.eType)
    {
    case PLAT_INPUTEVENT::KEY_DOWN:
    case PLAT_INPUTEVENT::KEY_UP:
    {
        // The range check also keeps the code a valid index into m_abLiveKeys.
        if (!m_bKeyboard || raw.nCode <= 0 || raw.nCode > 255)
            return;
        int bDown = raw.eType == PLAT_INPUTEVENT::KEY_DOWN;
        m_abLiveKeys[raw.nCode] = bDown ? DOWN : 0;
        KEYITEM item = {raw.nCode, bDown, 0, {}, raw.nTimeUs};
        AddKeyItem(item);
        return;
    }
    case PLAT_INPUTEVENT::CHARACTER:
    {
        if (!m_bKeyboard)
            return;
        // The text of a press follows the press; anything else stands alone.
        KEYITEM* pLast = m_nKeyItems > 0 ? &m_aKeyItems[m_nKeyItems - 1] : nullptr;
        // An item made for a lone character has bDown 0, so the next lone character does not join
        // it but takes an item of its own.
        if (pLast == nullptr || !pLast->bDown || pLast->nChars == MAX_ITEM_CHARS)
        {
            // Checked here because AddKeyItem drops silently, and pLast would then point at an
            // older item that may have no room left.
            if (m_nKeyItems == PENDING_ITEMS)
                return;
            KEYITEM item = {-1, 0, 0, {}, raw.nTimeUs};
            AddKeyItem(item);
            pLast = &m_aKeyItems[m_nKeyItems - 1];
        }
        pLast->anChars[pLast->nChars++] = static_cast<unsigned char>(raw.nCode);
        return;
    }
    case PLAT_INPUTEVENT::MOUSE_MOVE:
        if (!m_bMouse)
            return;
        m_nLiveX = raw.nX;
        m_nLiveY = raw.nY;
        AddMouseAxis(MOUSE_X, raw.nDeltaX);
        AddMouseAxis(MOUSE_Y, raw.nDeltaY);
        return;
    case PLAT_INPUTEVENT::MOUSE_WHEEL:
        if (m_bMouse)
            AddMouseAxis(MOUSE_WHEEL, raw.nCode);
        return;
    case PLAT_INPUTEVENT::MOUSE_DOWN:
    case PLAT_INPUTEVENT::MOUSE_UP:
    {
        if (!m_bMouse || raw.nCode < 0 || raw.nCode > 3)
            return;
        int bDown = raw.eType == PLAT_INPUTEVENT::MOUSE_DOWN;
        m_nLiveX = raw.nX;
        m_nLiveY = raw.nY;
        m_abLiveButtons[raw.nCode] = bDown ? DOWN : 0;
        // Button 2 becomes offset 14, and UpdateMouse subtracts the 12 again.
        MOUSEITEM item = {MOUSE_BUTTON0 + raw.nCode, bDown ? DOWN : 0, raw.nTimeUs};
        AddMouseItem(item);
        return;
    }
    default:
        return;
    }
}

void CInputDeviceDX6::AddEvent(int nType, int nCode, int nRepeat)
{
    Event event = {nType, nCode, nRepeat};
    m_Events.AddTail(event);
}

// The device's time of an item: the tick's time less how long ago the item
// happened. Items without a stamp, or stamped after this Update began,
// happened at the tick.
int64_t CInputDeviceDX6::ItemTime(int64_t nStampUs, int64_t nTime) const
{
    // With a tick time of 5000000 and a clock of 900000, a stamp of 888000 gives 4988000, 12 ms
    // before the tick.
    if (nStampUs <= 0 || nStampUs >= m_nClockNowUs)
        return nTime;
    return nTime - (m_nClockNowUs - nStampUs);
}

void CInputDeviceDX6::UpdateKeyboard(int64_t nTime)
{
    // With 11 items waiting, 8 are read now and the other 3 move to the front for the next tick.
    int nRead = m_nKeyItems < BUFFER_ITEMS ? m_nKeyItems : BUFFER_ITEMS;
    for (int i = 0; i < nRead; ++i)
    {
        const KEYITEM& item = m_aKeyItems[i];
        if (item.nKey >= 0)
        {
            AddEvent(item.bDown ? EVENT_KEYDOWN : EVENT_KEYUP, item.nKey, 0);
            if (item.bDown)
            {
                // A newer press takes over the repeat with its own characters. Releases need no
                // handling here, because the live state checked below ends the repeat.
                m_nRepeatKey = item.nKey;
                m_nRepeatTime = ItemTime(item.nStampUs, nTime);
                m_nRepeatCount = 0;
                m_nRepeatChars = item.nChars;
                memcpy(m_anRepeatChars, item.anChars, sizeof(m_anRepeatChars));
            }
        }
        for (int c = 0; c < item.nChars; ++c)
            AddEvent(EVENT_CHAR, item.anChars[c], 0);
    }
    memmove(m_aKeyItems, m_aKeyItems + nRead, sizeof(KEYITEM) * (m_nKeyItems - nRead));
    m_nKeyItems -= nRead;

    // Must come before the repeat check, which reads m_Keys. A key pressed and released between
    // two ticks gives both events but reads as up.
    memcpy(m_Keys, m_abLiveKeys, sizeof(m_Keys));

    if (m_nRepeatKey == -1)
        return;
    if (!(m_Keys[m_nRepeatKey] & DOWN))
    {
        m_nRepeatKey = -1;
        return;
    }
    int64_t nWait = m_nRepeatCount != 0 ? m_nRepeatInterval : m_nRepeatDelay;
    // For a press at 1000000, a tick at 1510000 sends repeat 1 and moves the due time to 1500000,
    // so the next repeat comes after 1533000. Had that tick come at 1600000, the 100000 left over
    // would exceed the interval and the count would restart from 1600000.
    if (nTime - m_nRepeatTime > nWait)
    {
        ++m_nRepeatCount;
        AddEvent(EVENT_KEYDOWN, m_nRepeatKey, m_nRepeatCount);
        for (int c = 0; c < m_nRepeatChars; ++c)
            AddEvent(EVENT_CHAR, m_anRepeatChars[c], m_nRepeatCount);
        // Due times, not tick times: a tick that comes late does not delay
        // the next repeat. After a stall the repeats start afresh instead of
        // catching up one per tick.
        m_nRepeatTime += nWait;
        if (nTime - m_nRepeatTime > m_nRepeatInterval)
            m_nRepeatTime = nTime;
    }
}

void CInputDeviceDX6::UpdateMouse(int64_t nTime)
{
    int nRead = m_nMouseItems < BUFFER_ITEMS ? m_nMouseItems : BUFFER_ITEMS;
    for (int i = 0; i < nRead; ++i)
    {
        const MOUSEITEM& item = m_aMouseItems[i];
        if (item.nOffset < MOUSE_BUTTON0)
        {
            int nType = item.nOffset == MOUSE_X   ? EVENT_MOUSEMOVEX
                        : item.nOffset == MOUSE_Y ? EVENT_MOUSEMOVEY
                                                  : EVENT_MOUSEWHEEL;
            AddEvent(nType, item.nData, 0);
            if (item.nOffset == MOUSE_WHEEL)
                m_MouseState.lZ += item.nData;
            continue;
        }
        int nButton = item.nOffset - MOUSE_BUTTON0;
        if (!(item.nData & DOWN))
        {
            AddEvent(EVENT_MOUSEUP, nButton, 0);
            continue;
        }
        AddEvent(EVENT_MOUSEDOWN, nButton, 0);
        int64_t nClick = ItemTime(item.nStampUs, nTime);
        // Each press is compared with the one before it on the same button, so three quick clicks
        // give two double clicks.
        if (nClick - m_anLastClick[nButton] < m_nDoubleClickTime)
            AddEvent(EVENT_DBLCLICK, nButton, 0);
        m_anLastClick[nButton] = nClick;
    }
    memmove(m_aMouseItems, m_aMouseItems + nRead, sizeof(MOUSEITEM) * (m_nMouseItems - nRead));
    m_nMouseItems -= nRead;

    memcpy(m_MouseState.abButtons, m_abLiveButtons, sizeof(m_MouseState.abButtons));
    // The cursor where it is now, as a click right after the window appeared
    // or changed its size must see it; the events' positions only where the
    // window system cannot be asked.
    int nX, nY;
    // nX and nY are used only when the call succeeds; otherwise the position from the last mouse
    // event stands.
    if (Plat_GetCursorPicturePosition(&nX, &nY))
    {
        m_nLiveX = nX;
        m_nLiveY = nY;
    }
    m_MouseState.lX = m_nLiveX;
    m_MouseState.lY = m_nLiveY;
}

void CInputDeviceDX6::Update(const int64_t& nTime)
{
    // Clearing everything first is what makes an inactive tick read as no events, all keys up and
    // the cursor at (0, 0), since the return below leaves it so.
    m_Events.RemoveAll();
    memset(m_Keys, 0, sizeof(m_Keys));
    m_MouseState = MOUSESTATE();

    // Read before the queue is emptied, so an event arriving meanwhile can carry a later stamp;
    // ItemTime puts it at the tick.
    m_nClockNowUs = Plat_InputClockNow();
    PLAT_INPUTEVENT raw;
    // The queue is emptied even while inactive, so that the return of the focus is noticed and
    // input meant for other windows does not pile up.
    while (Plat_PopInputEvent(&raw))
        TakeRawEvent(raw);
    if (!m_bActive)
        return;

    if (m_bKeyboard)
        UpdateKeyboard(nTime);
    if (m_bMouse)
        UpdateMouse(nTime);
}
