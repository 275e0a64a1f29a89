// The "screenshot" command of the display device: the back buffer still holds
// the picture presented last (ticks, where bindings run, come before the next
// frame is drawn), so that is what the file shows.

#include "engine/core/TextOutDevice.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/platform/File.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Png.h"

void CRenderDeviceDX6::OnCmdScreenshot(const Tokenizer*, CTextOutDevice* pOut)
{
    // "Trotters-2026-12-18_21-05-09.png", "-2" and on for more in one second.
    char szName[64];
    if (m_pBackBuffer == nullptr ||
        !Plat_FindFreeDatedName("Trotters-", "%Y-%m-%d_%H-%M-%S", ".png", 99, szName,
                                sizeof(szName)) ||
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
