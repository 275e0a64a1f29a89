/*
 * Plays timed events from a sorted script as if they came from a keyboard and mouse. Each Update
 * moves the device's own clock on by one tick, lets the player add events, then plays and removes
 * those that are due. Play changes the polled state and the event list together, so both tell the
 * same story. A watched device is updated in the same call, but only the fact that something was
 * pressed is kept.
 */
#include "engine/input/InputDeviceScript.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(CInputDeviceScript, CInputDevice);

namespace
{
// The pseudo event type of a cursor move: it becomes the two axis events.
const int MOVE_TO = -1;
} // namespace

CInputDeviceScript::CInputDeviceScript()
    : m_nNow(0), m_nTick(DEFAULT_TICK), m_pPlayer(nullptr), m_ptMouse(), m_pWatched(nullptr),
      m_bWatchedInput(0)
{
    memset(m_abKeys, 0, sizeof(m_abKeys));
    memset(m_abButtons, 0, sizeof(m_abButtons));
}

CInputDeviceScript::~CInputDeviceScript()
{
    delete m_pWatched;
}

int CInputDeviceScript::Init(void*)
{
    return 1;
}

// The clock, the cursor position and the player are left as they are.
void CInputDeviceScript::Exit()
{
    m_aScript.clear();
    memset(m_abKeys, 0, sizeof(m_abKeys));
    memset(m_abButtons, 0, sizeof(m_abButtons));
    m_Events.RemoveAll();
    if (m_pWatched)
    {
        m_pWatched->Exit();
        delete m_pWatched;
        m_pWatched = nullptr;
    }
}

void CInputDeviceScript::Update(const int64_t& nTime)
{
    m_Events.RemoveAll();
    // The given time serves only the watched device; the script runs on m_nNow.
    UpdateWatched(nTime);
    m_nNow += m_nTick;
    if (m_pPlayer)
        m_pPlayer->OnTick(*this, m_nNow);
    size_t nDue = 0;
    // The script is sorted, so the first event not yet due ends the search. When the clock moves
    // from 40000 to 60000, an event at 60000 still plays in this tick.
    while (nDue < m_aScript.size() && m_aScript[nDue].nAt <= m_nNow)
        ++nDue;
    // Playing may not add to the script, so the due events can be taken
    // in one go.
    for (size_t i = 0; i < nDue; ++i)
        Play(m_aScript[i]);
    m_aScript.erase(m_aScript.begin(), m_aScript.begin() + static_cast<ptrdiff_t>(nDue));
}

void CInputDeviceScript::UpdateWatched(const int64_t& nTime)
{
    m_bWatchedInput = 0;
    if (m_pWatched == nullptr)
        return;
    m_pWatched->Update(nTime);
    // Repeats of a held key count too, as they are also EVENT_KEYDOWN. Releases and movement do
    // not.
    for (CTList<Event>::Iterator it = m_pWatched->BeginEvents(); !it.IsEnd(); ++it)
        if (it->nType == EVENT_KEYDOWN || it->nType == EVENT_MOUSEDOWN)
            m_bWatchedInput = 1;
}

void CInputDeviceScript::Play(const ScriptEvent& e)
{
    switch (e.nType)
    {
    case EVENT_KEYDOWN:
    case EVENT_KEYUP:
        // A code out of range is dropped whole, with neither a state change nor an event.
        if (e.nCode < 0 || e.nCode >= 256)
            return;
        m_abKeys[e.nCode] = e.nType == EVENT_KEYDOWN ? 0x80 : 0;
        break;
    case EVENT_MOUSEDOWN:
    case EVENT_MOUSEUP:
        if (e.nCode < 0 || e.nCode >= 4)
            return;
        m_abButtons[e.nCode] = e.nType == EVENT_MOUSEDOWN ? 0x80 : 0;
        break;
    case MOVE_TO:
        // Going from (100, 50) to (130, 50) gives a single x event of 30. The case returns because
        // MOVE_TO itself must not reach the event list.
        if (e.x != m_ptMouse.x)
            m_Events.AddTail({EVENT_MOUSEMOVEX, e.x - m_ptMouse.x, 0});
        if (e.y != m_ptMouse.y)
            m_Events.AddTail({EVENT_MOUSEMOVEY, e.y - m_ptMouse.y, 0});
        m_ptMouse.x = e.x;
        m_ptMouse.y = e.y;
        return;
    default:
        break;
    }
    m_Events.AddTail({e.nType, e.nCode, 0});
}

void CInputDeviceScript::Add(int64_t nAt, int nType, int nCode, int x, int y)
{
    ScriptEvent e = {nAt, nType, nCode, x, y};
    // upper_bound finds the place after entries of equal time, which keeps them in the order
    // added.
    auto it =
        std::upper_bound(m_aScript.begin(), m_aScript.end(), e,
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.nAt < b.nAt; });
    m_aScript.insert(it, e);
}

void CInputDeviceScript::AddKey(int64_t nAt, unsigned int nKey, int bDown)
{
    Add(nAt, bDown ? EVENT_KEYDOWN : EVENT_KEYUP, static_cast<int>(nKey));
}

void CInputDeviceScript::AddKeyPress(int64_t nAt, unsigned int nKey, int64_t nHold)
{
    // The press is added first, so even with a hold of 0 it plays before its release.
    AddKey(nAt, nKey, 1);
    AddKey(nAt + nHold, nKey, 0);
}

void CInputDeviceScript::AddChar(int64_t nAt, unsigned int nChar)
{
    Add(nAt, EVENT_CHAR, static_cast<int>(nChar));
}

void CInputDeviceScript::AddMouseButton(int64_t nAt, unsigned int nButton, int bDown)
{
    Add(nAt, bDown ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, static_cast<int>(nButton));
}

void CInputDeviceScript::AddMouseMove(int64_t nAt, int x, int y)
{
    Add(nAt, MOVE_TO, 0, x, y);
}

void CInputDeviceScript::ClearScript()
{
    m_aScript.clear();
}

// Goes through the script so that the game also gets the release events. Calling ClearScript
// afterwards would drop them; call it before. When called from the player's OnTick, the releases
// play in that same tick, as the clock has already moved.
void CInputDeviceScript::ReleaseAll()
{
    for (int nKey = 0; nKey < 256; ++nKey)
        if (m_abKeys[nKey])
            AddKey(m_nNow, static_cast<unsigned int>(nKey), 0);
    for (int nButton = 0; nButton < 4; ++nButton)
        if (m_abButtons[nButton])
            AddMouseButton(m_nNow, static_cast<unsigned int>(nButton), 0);
}

int CInputDeviceScript::IsKeyPressed(unsigned int nKey)
{
    return nKey < 256 && m_abKeys[nKey] ? 1 : 0;
}

int CInputDeviceScript::IsMouseButtonPressed(unsigned int nButton)
{
    return nButton < 4 && m_abButtons[nButton] ? 1 : 0;
}

void CInputDeviceScript::Watch(CInputDevice* pDevice)
{
    // Watching the same device again must not delete it.
    if (m_pWatched && m_pWatched != pDevice)
    {
        m_pWatched->Exit();
        delete m_pWatched;
    }
    m_pWatched = pDevice;
}

// The device is not exited, so the caller gets it still running and owns it from here on.
CInputDevice* CInputDeviceScript::Unwatch()
{
    CInputDevice* pDevice = m_pWatched;
    m_pWatched = nullptr;
    m_bWatchedInput = 0;
    return pDevice;
}
