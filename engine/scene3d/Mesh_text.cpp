/*
 * Parses the text form of a mesh straight into the arrays of a CMesh. Read checks the header,
 * stores the counts and hands each list keyword to the method for that list's block. They all
 * fetch tokens through Next into one shared buffer, so a token must be used before the next is
 * fetched. A list may end early without error, but an entry cut short fails the load.
 * InitFromScript clears the mesh first and calls Finish last.
 */
#include "engine/scene3d/Mesh.h"

#include "engine/scene3d/MeshArrays.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
const unsigned int MAX_TOKEN = 1024;

// The position of a word is its PRIMITIVETYPE value, so the order must match the enum: LINESTRIP
// stands at 3, as PRIMITIVE_LINESTRIP does.
const char* const g_apszPrimitiveWords[] = {
    "UNKNOWN", "POINTS", "LINES", "LINESTRIP", "TRIANGLES", "TRIANGLESTRIP", "TRIANGLEFAN",
};

// A count of the header: decimal digits only, within 32 bits.
int ParseCount(const char* psz, unsigned int& nOut)
{
    // strtoull would accept a sign and turn -1 into a huge count, so the first character must be a
    // digit. Null means the header ran out of tokens.
    if (psz == nullptr || *psz < '0' || *psz > '9')
        return 0;
    errno = 0;
    char* pEnd;
    unsigned long long n = strtoull(psz, &pEnd, 10);
    // Text after the digits is refused, as in 12x, and so is 4294967296, the first value beyond 32
    // bits.
    if (errno != 0 || *pEnd != '\0' || n > 0xFFFFFFFFull)
        return 0;
    nOut = static_cast<unsigned int>(n);
    return 1;
}
} // namespace

// Reads the text layout: "mesh" name V I F skinned, then a block of lists.
// Entries fill their arrays in the order written; the number after each
// entry keyword is read and ignored.
class CMeshTextReader
{
public:
    CMeshTextReader(CMesh& mesh, const CScript& script) : m_Mesh(mesh), m_Script(script) {}

    int Read()
    {
        CScript::Block cursor;
        m_Script.GetInitialBlock(cursor);
        const char* psz = Next(cursor);
        unsigned int nVertices, nIndices, nFrames, nSkinned;
        if (psz == nullptr || strcmp(psz, "mesh") != 0 || Next(cursor) == nullptr ||
            !ParseCount(Next(cursor), nVertices) || !ParseCount(Next(cursor), nIndices) ||
            !ParseCount(Next(cursor), nFrames) || !ParseCount(Next(cursor), nSkinned) ||
            nIndices > CMesh::MAX_INDICES)
            return 0;
        CScript::Block body;
        if (!m_Script.GetNextBlock(body, cursor))
            return 0;
        // The counts are stored only after the header and its block were found, and before the
        // loop, because the list methods size their arrays by them.
        m_Mesh.m_nVertexCount = nVertices;
        m_Mesh.m_nIndexCount = nIndices;
        m_Mesh.m_nFrameCount = nFrames ? nFrames : 1;
        m_Mesh.m_bSkinned = nSkinned != 0;
        m_nEntries = m_Mesh.GetEntryCount();

        while ((psz = Next(body)) != nullptr)
        {
            int nResult = 1;
            // Keywords are matched exactly as spelled here. A word that matches none leaves
            // nResult at 1 and is passed over.
            if (strcmp(psz, "PrimitveType") == 0)
                nResult = ReadPrimitiveType(body);
            else if (strcmp(psz, "vertexlist") == 0)
                nResult = ReadVectors(body, "vertex", m_Mesh.m_pPositions);
            else if (strcmp(psz, "normallist") == 0)
                nResult = ReadVectors(body, "normal", m_Mesh.m_pNormals);
            else if (strcmp(psz, "uvlist") == 0)
                nResult = ReadUVs(body);
            else if (strcmp(psz, "colorlist") == 0)
                nResult = ReadColors(body, "color", m_Mesh.m_pColors);
            else if (strcmp(psz, "specularlist") == 0)
                nResult = ReadColors(body, "specular", m_Mesh.m_pSpeculars);
            else if (strcmp(psz, "weightlist") == 0)
                nResult = ReadWeights(body);
            else if (strcmp(psz, "indexlist") == 0)
                nResult = ReadIndices(body);
            if (!nResult)
                return 0;
        }
        return 1;
    }

private:
    const char* Next(CScript::Block& block)
    {
        return m_Script.GetNextToken(m_szToken, sizeof(m_szToken), block);
    }
    int Float(CScript::Block& block, float& f)
    {
        const char* psz = Next(block);
        if (psz == nullptr)
            return 0;
        // atof gives 0 for text that is no number, so only a missing token is an error.
        f = static_cast<float>(atof(psz));
        return 1;
    }
    int Int(CScript::Block& block, long& n)
    {
        const char* psz = Next(block);
        if (psz == nullptr)
            return 0;
        n = strtol(psz, nullptr, 10);
        return 1;
    }
    int Hex(CScript::Block& block, uint32_t& n)
    {
        const char* psz = Next(block);
        if (psz == nullptr)
            return 0;
        n = static_cast<uint32_t>(strtoul(psz, nullptr, 16));
        return 1;
    }

    // The list's block. A list may hold fewer entries than announced: it ends
    // at the end of its block, and the entries left out stay zero. What is
    // allocated for it is bounded by what the file can hold, as every entry
    // takes several bytes of text: more entries than the block has bytes are
    // refused, beyond a floor of as many as an index list may announce.
    int ListBlock(CScript::Block& body, size_t nEntries, CScript::Block& list)
    {
        if (!m_Script.GetNextBlock(list, body))
            return 0;
        // 65536 entries or fewer pass whatever the block's length; 100000 entries need a block of
        // at least 100000 bytes.
        return nEntries <= CMesh::MAX_INDICES ||
               nEntries <= static_cast<size_t>(list.m_pEnd - list.m_pBegin);
    }

    // Moves to the next entry keyword of a list; 0 at the end of its block.
    int NextEntry(CScript::Block& list, const char* pszKeyword)
    {
        const char* psz;
        // Other words before the keyword are skipped. The caller's loop stops on 0 in either case,
        // so m_bFailed is what tells an entry without its number from a list that simply ended.
        while ((psz = Next(list)) != nullptr)
            if (strcmp(psz, pszKeyword) == 0)
                return Next(list) != nullptr || Fail();
        return 0;
    }
    int Fail()
    {
        m_bFailed = 1;
        return 0;
    }

    int ReadPrimitiveType(CScript::Block& body)
    {
        const char* psz = Next(body);
        if (psz == nullptr)
            return 0;
        for (int i = 0; i < 7; ++i)
            if (strcmp(psz, g_apszPrimitiveWords[i]) == 0)
                m_Mesh.m_ePrimitiveType = static_cast<CMesh::PRIMITIVETYPE>(i);
        return 1;
    }

    int ReadVectors(CScript::Block& body, const char* pszKeyword, CVector3*& pArray)
    {
        CScript::Block list;
        if (!ListBlock(body, m_nEntries, list))
            return 0;
        // A repeated list replaces the earlier one. pArray refers to the mesh's own pointer, so
        // the mesh already owns the array if a later read fails.
        DeleteMeshArray(pArray);
        pArray = NewMeshArray<CVector3>(m_nEntries);
        m_bFailed = 0;
        for (size_t i = 0; i < m_nEntries && NextEntry(list, pszKeyword); ++i)
            if (!Float(list, pArray[i].x) || !Float(list, pArray[i].y) || !Float(list, pArray[i].z))
                return 0;
        return !m_bFailed;
    }

    int ReadUVs(CScript::Block& body)
    {
        CScript::Block list;
        // The token between the keyword and the block must be there, but its value is not used.
        if (Next(body) == nullptr || !ListBlock(body, m_nEntries, list))
            return 0;
        // Sets beyond the eighth are read past and dropped.
        CVector2* pUVs =
            NewMeshArray<CVector2>(m_Mesh.m_nUVSetCount < CMesh::MAX_UV_SETS ? m_nEntries : 0);
        // A capacity of 0 marks a set beyond the eighth: its entries are still parsed and can
        // still fail the load, but none is stored.
        size_t nCapacity = m_Mesh.m_nUVSetCount < CMesh::MAX_UV_SETS ? m_nEntries : 0;
        m_bFailed = 0;
        for (size_t i = 0; i < m_nEntries && NextEntry(list, "uv"); ++i)
        {
            CVector2 uv;
            if (!Float(list, uv.x) || !Float(list, uv.y))
            {
                DeleteMeshArray(pUVs);
                return 0;
            }
            if (i < nCapacity)
                pUVs[i] = uv;
        }
        if (m_bFailed || nCapacity == 0)
        {
            DeleteMeshArray(pUVs);
            return !m_bFailed;
        }
        // Until here the array belongs to this method, which is why each exit after the allocation
        // deletes it. The count grows only now, so every set below it has an array.
        m_Mesh.m_apUVs[m_Mesh.m_nUVSetCount++] = pUVs;
        return 1;
    }

    int ReadColors(CScript::Block& body, const char* pszKeyword, uint32_t*& pArray)
    {
        CScript::Block list;
        if (!ListBlock(body, m_nEntries, list))
            return 0;
        DeleteMeshArray(pArray);
        pArray = NewMeshArray<uint32_t>(m_nEntries);
        m_bFailed = 0;
        for (size_t i = 0; i < m_nEntries && NextEntry(list, pszKeyword); ++i)
            if (!Hex(list, pArray[i]))
                return 0;
        return !m_bFailed;
    }

    int ReadWeights(CScript::Block& body)
    {
        CScript::Block list;
        if (!ListBlock(body, m_nEntries, list))
            return 0;
        DeleteMeshArray(m_Mesh.m_pWeights);
        m_Mesh.m_pWeights = NewMeshArray<CMesh::Weight>(m_nEntries);
        m_bFailed = 0;
        for (size_t i = 0; i < m_nEntries && NextEntry(list, "weight"); ++i)
        {
            // After the ignored number comes the pair count, then bone and weight in turn: weight
            // 0 2 3 0.75 7 0.25 stores count 2, bones 3 and 7, weights 0.75 and 0.25.
            CMesh::Weight& weight = m_Mesh.m_pWeights[i];
            long nPairs;
            if (!Int(list, nPairs))
                return 0;
            // Pairs beyond the four slots are read and dropped.
            for (long k = 0; k < nPairs; ++k)
            {
                long nBone;
                float fWeight;
                if (!Int(list, nBone) || !Float(list, fWeight))
                    return 0;
                if (nBone < 0 || nBone > 255)
                    return 0; // the record holds a bone index in one byte
                if (k < CMesh::MAX_INFLUENCES)
                {
                    weight.m_anBones[k] = static_cast<uint8_t>(nBone);
                    weight.m_afWeights[k] = fWeight;
                    // The count follows the pairs stored, so six announced pairs leave it at 4.
                    weight.m_nCount = static_cast<uint8_t>(k + 1);
                }
            }
        }
        return !m_bFailed;
    }

    int ReadIndices(CScript::Block& body)
    {
        CScript::Block list;
        const size_t nIndices = m_Mesh.m_nIndexCount;
        // Read has already limited the index count to 65536, so the size test in ListBlock cannot
        // refuse it; only a missing block can.
        if (!ListBlock(body, nIndices, list))
            return 0;
        DeleteMeshArray(m_Mesh.m_pIndices);
        m_Mesh.m_pIndices = NewMeshArray<uint16_t>(nIndices);
        m_bFailed = 0;
        for (size_t i = 0; i < nIndices && NextEntry(list, "index"); ++i)
        {
            long nValue;
            if (!Int(list, nValue))
                return 0;
            m_Mesh.m_pIndices[i] = static_cast<uint16_t>(nValue);
        }
        return !m_bFailed;
    }

    CMesh& m_Mesh;
    const CScript& m_Script;
    size_t m_nEntries = 0;
    int m_bFailed = 0;
    char m_szToken[MAX_TOKEN];
};

int CMesh::InitFromScript(const CScript& script)
{
    Exit();
    // Exit keeps the frame count, so it is reset here. If parsing then fails, the lists read so
    // far stay in the mesh until the next Exit or the destructor frees them.
    m_nFrameCount = 1;
    CMeshTextReader reader(*this, script);
    if (!reader.Read())
        return 0;
    return Finish();
}
