/*
 * Reads a font script into surfaces and a hash table of glyphs, then answers look-ups by character
 * code. Init parses the file and hands the script to InitFromScript, which fills m_Surfaces and
 * the buckets together; a glyph refers to its surface by index into that array. Exit gives back
 * both.
 */
#include "engine/graphics/Font.h"

#include "engine/command/Script.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ScriptNumbers.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceScript.h"

#include <cstdint>
#include <cstring>

IMPLEMENT_CLASS(CFont, CResource);

namespace
{
// Named because the glyph callback sees the word buffer as a bare pointer, where sizeof would give
// the pointer's size.
const unsigned int kWordSize = 512;
} // namespace

CFont::CFont() : m_nHeight(0)
{
    memset(m_apGlyphs, 0, sizeof(m_apGlyphs));
}

CFont::~CFont()
{
    // Exit has normally run; this frees what a failed load left.
    for (Glyph*& pHead : m_apGlyphs)
    {
        while (pHead)
        {
            Glyph* pNext = pHead->pNext;
            delete pHead;
            pHead = pNext;
        }
    }
}

int CFont::FindCharacter(unsigned int nCode, FindChar* pOut) const
{
    // Codes sharing their low 12 bits share a chain, so the full code is compared: 0x1041 and 0x41
    // both lie in bucket 0x41.
    for (const Glyph* p = m_apGlyphs[nCode & (GLYPH_BUCKETS - 1)]; p; p = p->pNext)
    {
        if (p->nCode != nCode)
            continue;
        if (p->nSurface >= m_Surfaces.GetCount())
            return 0;
        // A null pOut turns the call into a plain test for the character.
        if (pOut)
        {
            pOut->pSurface = m_Surfaces[p->nSurface];
            // Saturated: a height from the file may be beyond what a
            // rectangle holds.
            int64_t nBottom = static_cast<int64_t>(p->y) + m_nHeight;
            // Right and bottom are exclusive: x 10 and width 8 give 18, and y 20 with height 16
            // gives 36.
            pOut->rcSource = RECT{p->x, p->y, p->x + p->nWidth,
                                  static_cast<int32_t>(nBottom > INT32_MAX ? INT32_MAX : nBottom)};
        }
        return 1;
    }
    return 0;
}

void CFont::SetColorKey(unsigned long nKey)
{
    Gfx_SetColorKeys(m_Surfaces, nKey);
}

void CFont::PreCache(CRenderDevice* pDevice)
{
    Gfx_PreCacheSurfaces(pDevice, m_Surfaces);
}

int CFont::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script, pFileSys);
}

int CFont::InitFromScript(const CScript& script, CFileSystem* pFileSys)
{
    char szWord[kWordSize];
    CScript::Block cursor;
    const char* pszHeight = Gfx_ReadScriptHeader(script, cursor, "font", szWord, sizeof(szWord));
    if (pszHeight == nullptr)
        return 0;
    m_nHeight = static_cast<unsigned int>(Gfx_ParseInt(pszHeight));
    return Gfx_ReadSurfaceBlocks(
        script, cursor, pFileSys, m_Surfaces, szWord, sizeof(szWord),
        [&](CScript::Block& glyphBlock, char* pszWord, int nSurface)
        {
            Glyph* pGlyph = new Glyph;
            // The code must be parsed before the numbers are read, since GetNextToken overwrites
            // the same buffer.
            pGlyph->nCode = Gfx_ParseHex(pszWord);
            pGlyph->nSurface = static_cast<uint16_t>(nSurface);
            // The glyph is linked before its numbers are read, so that Exit or the destructor
            // frees it if the script ends early. Linking at the head makes the latest definition
            // of a code the first one found.
            Glyph*& pHead = m_apGlyphs[pGlyph->nCode & (GLYPH_BUCKETS - 1)];
            pGlyph->pNext = pHead;
            pHead = pGlyph;
            int an[3];
            for (int& n : an)
            {
                if (script.GetNextToken(pszWord, kWordSize, glyphBlock) == nullptr)
                    return 0;
                n = Gfx_ParseInt(pszWord);
            }
            pGlyph->x = static_cast<uint16_t>(an[0]);
            pGlyph->y = static_cast<uint16_t>(an[1]);
            pGlyph->nWidth = static_cast<uint16_t>(an[2]);
            return 1;
        });
}

void CFont::Exit()
{
    Gfx_ReleaseSurfaces(m_Surfaces);
    // pHead refers to the bucket itself, which ends up null, so the destructor's walk finds
    // nothing left to delete.
    for (Glyph*& pHead : m_apGlyphs)
    {
        while (pHead)
        {
            Glyph* pNext = pHead->pNext;
            delete pHead;
            pHead = pNext;
        }
    }
}
