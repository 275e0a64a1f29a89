#include "engine/graphics/RenderDevice.h"

#include "engine/core/TextOutDevice.h"

IMPLEMENT_ABSTRACT_CLASS(CRenderDevice, CObject);

namespace
{
const CCommandExec::COMMAND kCommands[] = {
    {"renderinfo", 1, "USAGE: renderinfo [option]\n"},
};
} // namespace

CRenderDevice::CRenderDevice() {}

CRenderDevice::~CRenderDevice() {}

void CRenderDevice::OnCmdRenderinfo(const Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut)
        pOut->Logf("Render device: %s\n", GetClass()->GetName());
}

int CRenderDevice::Execute(const char* pszLine, CTextOutDevice* pOut,
                           CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(kCommands, 1, tok, plCompletion);
    if (plCompletion || nCommand < 0)
        return 0;
    if (CheckUsage(kCommands[nCommand], tok, pOut))
        OnCmdRenderinfo(&tok, pOut);
    return 1;
}
