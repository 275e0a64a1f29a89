/*
 * Builds a sprite from a script: Init loads the file, and InitFromScript reads the header for the
 * frame rate, then hands the surface blocks to the shared reader, which fills m_Surfaces and calls
 * back once per frame entry. Each frame refers to its surface by index, so the two arrays belong
 * together and Exit empties both.
 */
#include "engine/graphics/Sprite.h"

#include "engine/command/Script.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ScriptNumbers.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceScript.h"

IMPLEMENT_CLASS(CSprite, CResource);

namespace
{
const unsigned int kWordSize = 512;

// Adds as unsigned because signed overflow is undefined: 2147483647 + 1 gives -2147483648.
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
    Gfx_SetColorKeys(m_Surfaces, nKey);
}

void CSprite::PreCache(CRenderDevice* pDevice)
{
    Gfx_PreCacheSurfaces(pDevice, m_Surfaces);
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
    const char* pszFps = Gfx_ReadScriptHeader(script, cursor, "sprite", szWord, sizeof(szWord));
    if (pszFps == nullptr)
        return 0;
    // The rate must be converted before the blocks are read, since szWord is reused for every
    // later word.
    m_FPS = Gfx_ParseFloat(pszFps);
    return Gfx_ReadSurfaceBlocks(
        script, cursor, pFileSys, m_Surfaces, szWord, sizeof(szWord),
        [&](CScript::Block& frameBlock, char* pszWord, int nSurface)
        {
            // The first number is already in pszWord; the other five are fetched here. An entry
            // "10 20 30 40 5 6" gives the rectangle 10, 20, 40, 60 with x 5 and y 6.
            int an[6];
            an[0] = Gfx_ParseInt(pszWord);
            for (int i = 1; i < 6; ++i)
            {
                if (script.GetNextToken(pszWord, kWordSize, frameBlock) == nullptr)
                    return 0;
                an[i] = Gfx_ParseInt(pszWord);
            }
            Frame frame;
            frame.nSurface = static_cast<uint16_t>(nSurface);
            // Sums wrap as the file's 32-bit numbers do; a rectangle that comes out
            // wrong is refused when drawn.
            frame.rcSource = RECT{an[0], an[1], WrapAdd(an[0], an[2]), WrapAdd(an[1], an[3])};
            frame.x = an[4];
            frame.y = an[5];
            m_Frames.Add(frame);
            return 1;
        });
}

void CSprite::Exit()
{
    m_Frames.RemoveAll();
    Gfx_ReleaseSurfaces(m_Surfaces);
}
