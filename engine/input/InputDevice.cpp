/*
 * Answers the "inputinfo" command for input devices and sorts gamepad codes from keyboard ones.
 * Execute matches a line against the command table, checks its usage and passes it to the virtual
 * OnCmdInputinfo, which a device can override.
 */
#include "engine/input/InputDevice.h"

#include "engine/core/TextOutDevice.h"
#include "engine/platform/InputPad.h"

IMPLEMENT_ABSTRACT_CLASS(CInputDevice, CObject);

namespace
{
const CCommandExec::COMMAND s_aCommands[] = {
    {"inputinfo", 1, "USAGE: inputinfo\n"},
};
} // namespace

CInputDevice::CInputDevice() : m_Events(8) {}

CInputDevice::~CInputDevice() {}

void CInputDevice::OnCmdInputinfo(Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut)
        pOut->Logf("Input device: %s\n", GetClass()->GetName());
}

int CInputDevice::Execute(const char* pszLine, CTextOutDevice* pOut,
                          CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(s_aCommands, 1, tok, plCompletion);
    if (nCommand < 0)
        return 0;
    if (CheckUsage(s_aCommands[nCommand], tok, pOut))
        OnCmdInputinfo(&tok, pOut);
    // A matched line returns 1 even when its usage is wrong; only an unmatched one returns 0.
    return 1;
}

int CInputDevice::StaticIsPadKey(unsigned int nCode)
{
    // Relies on the pad codes being one unbroken run from A to MISC.
    return nCode >= PLAT_PADKEY_A && nCode <= PLAT_PADKEY_MISC;
}

unsigned int CInputDevice::StaticGetMenuKey(unsigned int nCode)
{
    // Scan codes; the cursor keys are extended ones with 128 added, so up is 72 + 128 = 200.
    const unsigned int kKeyEscape = 1, kKeyReturn = 28, kKeyUp = 200, kKeyLeft = 203,
                       kKeyRight = 205, kKeyDown = 208;
    switch (nCode)
    {
    case PLAT_PADKEY_A:
    case PLAT_PADKEY_START:
        return kKeyReturn;
    case PLAT_PADKEY_B:
    case PLAT_PADKEY_BACK:
        return kKeyEscape;
    case PLAT_PADKEY_UP:
        return kKeyUp;
    case PLAT_PADKEY_DOWN:
        return kKeyDown;
    case PLAT_PADKEY_LEFT:
        return kKeyLeft;
    case PLAT_PADKEY_RIGHT:
        return kKeyRight;
    default:
        return nCode;
    }
}
