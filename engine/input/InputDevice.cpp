#include "engine/input/InputDevice.h"

#include "engine/core/TextOutDevice.h"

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
    return 1;
}
