/*
 * Supplies the base device's defaults: group volumes that do nothing, and a one-entry command
 * table that Execute matches a console line against.
 */
#include "engine/sound/SoundDevice.h"

#include "engine/core/TextOutDevice.h"

IMPLEMENT_ABSTRACT_CLASS(CSoundDevice, CObject);

namespace
{
const CCommandExec::COMMAND s_aCommands[] = {
    {"soundinfo", 1, "USAGE: soundinfo\n"},
};
} // namespace

CSoundDevice::CSoundDevice() {}

CSoundDevice::~CSoundDevice() {}

int CSoundDevice::SetGroupVolume(int, int)
{
    return 0;
}

int CSoundDevice::GetGroupVolume(int) const
{
    return 0;
}

void CSoundDevice::OnCmdSoundinfo(Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut)
        pOut->Logf("Sound device: %s\n", GetClass()->GetName());
}

int CSoundDevice::Execute(const char* pszLine, CTextOutDevice* pOut,
                          CTList<const char*>* plCompletion)
{
    Tokenizer tok(pszLine);
    int nCommand = MatchCommand(s_aCommands, 1, tok, plCompletion);
    if (nCommand < 0)
        return 0;
    if (CheckUsage(s_aCommands[nCommand], tok, pOut))
        OnCmdSoundinfo(&tok, pOut);
    // A matched line counts as handled even when CheckUsage turned it down, so 1 does not prove
    // that the command ran.
    return 1;
}
