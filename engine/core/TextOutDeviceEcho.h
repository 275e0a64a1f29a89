#pragma once

// Hands every message on to another device and echoes the errors on standard
// error as well: a player who starts the game from a terminal, or whose
// game could not start at all, reads there what went wrong without having
// to find the log file.

#include "engine/Export.h"
#include "engine/core/TextOutDevice.h"

class ENGINE_API CTextOutDeviceEcho : public CTextOutDevice
{
public:
    // The messages reach pTarget through its own Log, so its level applies.
    explicit CTextOutDeviceEcho(CTextOutDevice* pTarget);
    void Serialize(FORMAT eFormat, const char* pszText) override;

private:
    CTextOutDevice* m_pTarget;
};
