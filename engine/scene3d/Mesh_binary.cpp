#include "engine/scene3d/Mesh.h"

#include "engine/scene3d/MeshArrays.h"

#include <cstring>

namespace
{
enum CHUNK : uint32_t
{
    CHUNK_POSITIONS = 0x0001,
    CHUNK_NORMALS = 0x0002,
    CHUNK_UVS = 0x0003,
    CHUNK_COLORS = 0x0004,
    CHUNK_SPECULARS = 0x0005,
    CHUNK_WEIGHTS = 0x0006,
    CHUNK_INDICES = 0x1000,
};
const size_t HEADER_SIZE = 28;
} // namespace

// Reads the binary layout: a 28-byte header (magic, V, I, F, skinned flag,
// primitive type, name length), the name, then tagged chunks to the end.
class CMeshBinaryReader
{
public:
    CMeshBinaryReader(CMesh& mesh, const unsigned char* pData, size_t nSize)
        : m_Mesh(mesh), m_pData(pData), m_nSize(nSize), m_nPos(0)
    {
    }

    int Read()
    {
        uint32_t nMagic, nVertices, nIndices, nFrames, nSkinned, nType, nNameLength;
        if (!U32(nMagic) || !U32(nVertices) || !U32(nIndices) || !U32(nFrames) || !U32(nSkinned) ||
            !U32(nType) || !U32(nNameLength) || nType > 6 || nNameLength > m_nSize - m_nPos)
            return 0;
        m_nPos += nNameLength;
        m_Mesh.m_nVertexCount = nVertices;
        m_Mesh.m_nIndexCount = nIndices;
        m_Mesh.m_nFrameCount = nFrames ? nFrames : 1;
        m_Mesh.m_bSkinned = nSkinned != 0;
        m_Mesh.m_ePrimitiveType = static_cast<CMesh::PRIMITIVETYPE>(nType);
        const size_t nEntries = m_Mesh.GetEntryCount();

        uint32_t nTag;
        // A tag cut short by the end of the file ends the list normally.
        while (U32(nTag))
        {
            switch (nTag >> 16)
            {
            case CHUNK_POSITIONS:
                if (!Array(m_Mesh.m_pPositions, nEntries))
                    return 0;
                break;
            case CHUNK_NORMALS:
                if (!Array(m_Mesh.m_pNormals, nEntries))
                    return 0;
                break;
            case CHUNK_UVS:
                if (m_Mesh.m_nUVSetCount < CMesh::MAX_UV_SETS)
                {
                    if (!Array(m_Mesh.m_apUVs[m_Mesh.m_nUVSetCount], nEntries))
                        return 0;
                    ++m_Mesh.m_nUVSetCount;
                }
                else if (!Skip(nEntries, sizeof(CVector2)))
                    return 0;
                break;
            case CHUNK_COLORS:
                if (!Array(m_Mesh.m_pColors, nEntries))
                    return 0;
                break;
            case CHUNK_SPECULARS:
                if (!Array(m_Mesh.m_pSpeculars, nEntries))
                    return 0;
                break;
            case CHUNK_WEIGHTS:
                if (!Array(m_Mesh.m_pWeights, nEntries))
                    return 0;
                // The skinning loop reads as many influences as a record
                // claims; more than its four slots are not there.
                for (size_t i = 0; i < nEntries; ++i)
                    if (m_Mesh.m_pWeights[i].m_nCount > CMesh::MAX_INFLUENCES)
                        m_Mesh.m_pWeights[i].m_nCount = CMesh::MAX_INFLUENCES;
                break;
            case CHUNK_INDICES:
                if (!Array(m_Mesh.m_pIndices, nIndices))
                    return 0;
                break;
            default:
                return 0;
            }
        }
        return 1;
    }

private:
    int U32(uint32_t& n)
    {
        if (m_nSize - m_nPos < 4)
            return 0;
        const unsigned char* p = m_pData + m_nPos;
        n = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        m_nPos += 4;
        return 1;
    }

    // The announced entries must all be in the file before anything is
    // allocated, so a header cannot ask for more memory than the file holds.
    int Fits(size_t nCount, size_t nEntrySize) const
    {
        return nCount <= (m_nSize - m_nPos) / nEntrySize;
    }

    int Skip(size_t nCount, size_t nEntrySize)
    {
        if (!Fits(nCount, nEntrySize))
            return 0;
        m_nPos += nCount * nEntrySize;
        return 1;
    }

    // File values are little-endian, as the machines the engine runs on.
    template <class T> int Array(T*& pArray, size_t nCount)
    {
        if (!Fits(nCount, sizeof(T)))
            return 0;
        DeleteMeshArray(pArray);
        pArray = NewMeshArray<T>(nCount);
        memcpy(static_cast<void*>(pArray), m_pData + m_nPos, nCount * sizeof(T));
        m_nPos += nCount * sizeof(T);
        return 1;
    }

    CMesh& m_Mesh;
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nPos;
};

int CMesh::InitFromBinary(const unsigned char* pData, size_t nSize)
{
    Exit();
    m_nFrameCount = 1;
    if (pData == nullptr || nSize < HEADER_SIZE)
        return 0;
    CMeshBinaryReader reader(*this, pData, nSize);
    if (!reader.Read())
        return 0;
    return Finish();
}
