/*
 * Gives render devices their shared console commands. Execute matches a line against kCommands,
 * checks its usage and calls the handler; both handlers stay silent without an output device.
 */
#include "engine/graphics/RenderDevice.h"

#include "engine/core/TextOutDevice.h"

IMPLEMENT_ABSTRACT_CLASS(CRenderDevice, CObject);

namespace
{
enum RENDERCOMMAND
{
    CMD_RENDERINFO,
    CMD_SCREENSHOT,
    CMD_COUNT
};

// Rows must follow the order of RENDERCOMMAND, because the matched index is compared with its
// values.
const CCommandExec::COMMAND kCommands[CMD_COUNT] = {
    {"renderinfo", 1, "USAGE: renderinfo [option]\n"},
    {"screenshot", 1, "USAGE: screenshot\n"},
};
} // namespace

CRenderDevice::CRenderDevice() {}

CRenderDevice::~CRenderDevice() {}

void CRenderDevice::OnCmdRenderinfo(const Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut)
        pOut->Logf("Render device: %s\n", GetClass()->GetName());
}

void CRenderDevice::OnCmdScreenshot(const Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_WARNING, "%s cannot take screenshots.\n",
                   GetClass()->GetName());
}

int CRenderDevice::Execute(const char* pszLine, CTextOutDevice* pOut,
                           CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(kCommands, CMD_COUNT, tok, plCompletion);
    // Completion requests and unknown commands return 0 and run nothing.
    if (plCompletion || nCommand < 0)
        return 0;
    // A usage failure still returns 1, since the command was recognised.
    if (!CheckUsage(kCommands[nCommand], tok, pOut))
        return 1;
    // Anything but CMD_RENDERINFO goes to the screenshot handler, so a new command needs its own
    // branch.
    if (nCommand == CMD_RENDERINFO)
        OnCmdRenderinfo(&tok, pOut);
    else
        OnCmdScreenshot(&tok, pOut);
    return 1;
}
