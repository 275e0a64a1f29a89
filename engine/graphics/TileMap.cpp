/*
 * Reads a grid of tile numbers from a script into one heap array owned by the map, row after row.
 * InitFromScript checks the kind word and the size before it allocates, marks every cell empty and
 * then overwrites cells in file order. Exit and the destructor free the array.
 */
#include "engine/graphics/TileMap.h"

#include "engine/command/Script.h"
#include "engine/graphics/ScriptNumbers.h"

#include <cstdlib>
#include <strings.h>

IMPLEMENT_CLASS(CTileMap, CResource);

namespace
{
const unsigned int kWordSize = 512;
} // namespace

CTileMap::CTileMap() : m_Width(0), m_Height(0), m_pTiles(nullptr) {}

CTileMap::~CTileMap()
{
    free(m_pTiles);
}

int CTileMap::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script, pFileSys);
}

int CTileMap::InitFromScript(const CScript& script, CFileSystem*)
{
    char szWord[kWordSize];
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    const char* pszWord = script.GetNextToken(szWord, sizeof(szWord), cursor);
    if (pszWord == nullptr || strcasecmp(pszWord, "tilemap") != 0)
        return 0;
    if (script.GetNextToken(szWord, sizeof(szWord), cursor) == nullptr)
        return 0;
    unsigned int anSize[2];
    for (unsigned int& n : anSize)
    {
        if (script.GetNextToken(szWord, sizeof(szWord), cursor) == nullptr)
            return 0;
        // A negative size becomes a huge unsigned one, -1 giving 4294967295, which the cell limit
        // below then refuses unless the other size is 0. The product is taken in 64 bits so that
        // it cannot wrap under the limit.
        n = static_cast<unsigned int>(Gfx_ParseInt(szWord));
    }
    // The cells are allocated before any id is read, so the header alone
    // could ask for any amount of memory.
    uint64_t nCells = static_cast<uint64_t>(anSize[0]) * anSize[1];
    if (nCells > MAX_CELLS)
        return 0;

    CScript::Block mapBlock;
    if (!script.GetNextBlock(mapBlock, cursor))
        return 0;
    while (script.GetNextToken(szWord, sizeof(szWord), mapBlock))
    {
        if (strcasecmp(szWord, "idlist") != 0)
            continue;
        // A later "idlist" replaces an earlier one, so the old array is freed first.
        free(m_pTiles);
        m_Width = anSize[0];
        m_Height = anSize[1];
        // At least one element is requested because the final return takes a non-null array as
        // success, even for a map without cells.
        m_pTiles = static_cast<int32_t*>(malloc((nCells ? nCells : 1) * sizeof(int32_t)));
        if (m_pTiles == nullptr)
            return 0;
        for (uint64_t i = 0; i < nCells; ++i)
            m_pTiles[i] = -1;
        CScript::Block idBlock;
        if (!script.GetNextBlock(idBlock, mapBlock))
            return 0;
        uint64_t nRead = 0;
        while (nRead < nCells && script.GetNextToken(szWord, sizeof(szWord), idBlock))
        {
            if (strcasecmp(szWord, "id") != 0)
                continue;
            // Two words follow each "id"; the second overwrites the first in szWord and is the one
            // stored, so "id 3 7" stores 7. In a map 4 wide, the seventh id lands in column 2 of
            // row 1.
            if (script.GetNextToken(szWord, sizeof(szWord), idBlock) == nullptr ||
                script.GetNextToken(szWord, sizeof(szWord), idBlock) == nullptr)
                return 0;
            m_pTiles[nRead++] = Gfx_ParseInt(szWord);
        }
    }
    return m_pTiles != nullptr;
}

void CTileMap::Exit()
{
    free(m_pTiles);
    // Cleared because the destructor frees the pointer again; the zero sizes keep size-bound loops
    // away from the missing array.
    m_pTiles = nullptr;
    m_Width = 0;
    m_Height = 0;
}
