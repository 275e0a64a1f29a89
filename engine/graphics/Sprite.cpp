#include "engine/graphics/Sprite.h"

#include "engine/command/Script.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ScriptNumbers.h"
#include "engine/graphics/Surface.h"

#include <strings.h>

IMPLEMENT_CLASS(CSprite, CResource);

namespace
{
const unsigned int kWordSize = 512;

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
} // namespace

CSprite::CSprite() : m_FPS(0.0f) {}

CSprite::~CSprite() {}

CSprite::Frame* CSprite::GetFrame(unsigned int nIndex)
{
    return nIndex < GetFrameCount() ? &m_Frames[static_cast<int>(nIndex)] : nullptr;
}

CSurface* CSprite::GetSurface(unsigned int nIndex)
{
    return nIndex < GetSurfaceCount() ? m_Surfaces[static_cast<int>(nIndex)] : nullptr;
}

void CSprite::SetColorKey(unsigned long nKey)
{
    for (int i = 0; i < m_Surfaces.GetCount(); ++i)
        m_Surfaces[i]->SetColorKey(nKey);
}

void CSprite::PreCache(CRenderDevice* pDevice)
{
    if (pDevice == nullptr)
        return;
    for (int i = 0; i < m_Surfaces.GetCount(); ++i)
        pDevice->PreCacheSurface(m_Surfaces[i]);
}

int CSprite::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script, pFileSys);
}

int CSprite::InitFromScript(const CScript& script, CFileSystem* pFileSys)
{
    char szWord[kWordSize];
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    const char* pszWord = script.GetNextToken(szWord, sizeof(szWord), cursor);
    if (pszWord == nullptr || strcasecmp(pszWord, "sprite") != 0)
        return 0;
    if (script.GetNextToken(szWord, sizeof(szWord), cursor) == nullptr ||
        script.GetNextToken(szWord, sizeof(szWord), cursor) == nullptr)
        return 0;
    m_FPS = Gfx_ParseFloat(szWord);

    CScript::Block spriteBlock;
    if (!script.GetNextBlock(spriteBlock, cursor))
        return 0;
    int bSurfaceSeen = 0;
    while (script.GetNextToken(szWord, sizeof(szWord), spriteBlock))
    {
        if (strcasecmp(szWord, "surface") != 0)
            continue;
        if (script.GetNextToken(szWord, sizeof(szWord), spriteBlock) == nullptr)
            return 0;
        CSurface* pSurface = static_cast<CSurface*>(CResource::StaticConstructResource(
            CSurface::StaticGetClass(), pFileSys, szWord, nullptr));
        if (pSurface == nullptr)
            return 0;
        int nSurface = m_Surfaces.Add(pSurface);
        bSurfaceSeen = 1;
        CScript::Block frameBlock;
        if (!script.GetNextBlock(frameBlock, spriteBlock))
            return 0;
        while (script.GetNextToken(szWord, sizeof(szWord), frameBlock))
        {
            int an[6];
            an[0] = Gfx_ParseInt(szWord);
            for (int i = 1; i < 6; ++i)
            {
                if (script.GetNextToken(szWord, sizeof(szWord), frameBlock) == nullptr)
                    return 0;
                an[i] = Gfx_ParseInt(szWord);
            }
            Frame frame;
            frame.nSurface = static_cast<uint16_t>(nSurface);
            // Sums wrap as the file's 32-bit numbers do; a rectangle that comes out
            // wrong is refused when drawn.
            frame.rcSource = RECT{an[0], an[1], WrapAdd(an[0], an[2]), WrapAdd(an[1], an[3])};
            frame.x = an[4];
            frame.y = an[5];
            m_Frames.Add(frame);
        }
    }
    return bSurfaceSeen;
}

void CSprite::Exit()
{
    m_Frames.RemoveAll();
    for (int i = 0; i < m_Surfaces.GetCount(); ++i)
        m_Surfaces[i]->Release();
    m_Surfaces.RemoveAll();
}
