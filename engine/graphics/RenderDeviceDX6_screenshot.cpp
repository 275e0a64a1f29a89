// The "screenshot" command of the display device: the back buffer still holds
// the picture presented last (ticks, where bindings run, come before the next
// frame is drawn), so that is what the file shows.

#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Png.h"

#include <cstdio>
#include <ctime>

namespace
{
// "Trotters-2026-12-18_21-05-09.png", with "-2", "-3" ... for more pictures
// in the same second; 0 when every name of that second is taken.
int NewScreenshotName(char* pszName, size_t nSize)
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char szStamp[32];
    strftime(szStamp, sizeof(szStamp), "%Y-%m-%d_%H-%M-%S", &local);
    for (int n = 1; n < 100; ++n)
    {
        if (n == 1)
            snprintf(pszName, nSize, "Trotters-%s.png", szStamp);
        else
            snprintf(pszName, nSize, "Trotters-%s-%d.png", szStamp, n);
        if (!Plat_FileExists(pszName))
            return 1;
    }
    return 0;
}
} // namespace

void CRenderDeviceDX6::OnCmdScreenshot(const Tokenizer*, CTextOutDevice* pOut)
{
    char szName[64];
    if (m_pBackBuffer == nullptr || !NewScreenshotName(szName, sizeof(szName)) ||
        !Plat_SaveSurfacePng(m_pBackBuffer, szName))
    {
        if (pOut)
            pOut->Logf(CTextOutDevice::FORMAT_WARNING, "Could not save a screenshot.\n");
        return;
    }
    char szPath[4096];
    if (pOut)
        pOut->Logf(CTextOutDevice::FORMAT_INFO, "Screenshot saved to \"%s\".\n",
                   Plat_GetFullPath(szName, szPath, sizeof(szPath)) ? szPath : szName);
}
