#include "engine/core/TextOutDeviceEcho.h"

#include <cstdio>

CTextOutDeviceEcho::CTextOutDeviceEcho(CTextOutDevice* pTarget) : m_pTarget(pTarget)
{
    // The target filters; this device lets everything through to it.
    m_nLevel = 0xFFFF;
}

void CTextOutDeviceEcho::Serialize(FORMAT eFormat, const char* pszText)
{
    if (m_pTarget)
        m_pTarget->Log(eFormat, pszText);
    if ((eFormat & 0xFFFF) <= FORMAT_ERROR)
    {
        fputs(pszText, stderr);
        fflush(stderr);
    }
}
