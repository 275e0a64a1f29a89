/*
 * Loads, builds and deforms the vertex and index arrays of a mesh. Init reads a whole file into a
 * temporary buffer, InitFromMemory picks the parser, and Finish then derives the deformed copies,
 * the frame stride and the bounding volume. Code that builds a mesh by hand calls Create first,
 * because the setters size and bound their arrays by the counts it stores. For a skinned mesh the
 * rest pose is the source from which Update and UpdatePoint rewrite the deformed copies.
 */
#include "engine/scene3d/Mesh.h"

#include "engine/files/FileSystem.h"
#include "engine/scene3d/MeshArrays.h"
#include "engine/scene3d/Skeleton.h"

#include <cstring>

IMPLEMENT_CLASS(CMesh, CResource);

CMesh::CMesh()
    : m_nVertexCount(0), m_nVertexFrameCount(0), m_nIndexCount(0), m_nUVSetCount(0),
      m_ePrimitiveType(PRIMITIVE_UNKNOWN), m_nFrameCount(1), m_bSkinned(0), m_pPositions(nullptr),
      m_pNormals(nullptr), m_pSkinnedPositions(nullptr), m_pSkinnedNormals(nullptr), m_apUVs{},
      m_pColors(nullptr), m_pSpeculars(nullptr), m_pWeights(nullptr), m_pIndices(nullptr)
{
}

CMesh::~CMesh()
{
    FreeArrays();
}

int CMesh::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    Exit();
    if (pFileSys == nullptr || pszFileName == nullptr)
        return 0;
    CFileSystem::FILEHANDLE* pFile = pFileSys->OpenFile(
        pszFileName, CFileSystem::ACCESS_READ,
        CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_ARCHIVES);
    if (pFile == nullptr)
        return 0;
    int64_t nSize = pFileSys->GetFileSize(pFile);
    // A negative size would turn into a huge size_t, and the upper bound of 2147483647 bytes keeps
    // the cast to unsigned int below lossless.
    if (nSize < 0 || nSize > 0x7FFFFFFF)
    {
        pFileSys->CloseFile(pFile);
        return 0;
    }
    unsigned char* pData = NewMeshArray<unsigned char>(static_cast<size_t>(nSize));
    unsigned int nRead = pFileSys->ReadFile(pFile, pData, static_cast<unsigned int>(nSize));
    pFileSys->CloseFile(pFile);
    // A short read fails here before any parsing. The buffer must live until InitFromMemory
    // returns.
    int nResult =
        static_cast<int64_t>(nRead) == nSize && InitFromMemory(pData, static_cast<size_t>(nSize));
    DeleteMeshArray(pData);
    return nResult;
}

int CMesh::InitFromMemory(const unsigned char* pData, size_t nSize)
{
    static const unsigned char s_aMagic[4] = {0xCD, 0xC5, 0xD3, 0xC8};
    if (nSize >= 4 && memcmp(pData, s_aMagic, 4) == 0)
        return InitFromBinary(pData, nSize);
    CScript script;
    if (nSize > 0xFFFFFFFFu || !script.InitFromText(reinterpret_cast<const char*>(pData),
                                                    static_cast<unsigned int>(nSize)))
        return 0;
    return InitFromScript(script);
}

// Each delete also nulls its pointer, so repeated calls are harmless. The counts are left to the
// caller.
void CMesh::FreeArrays()
{
    DeleteMeshArray(m_pPositions);
    DeleteMeshArray(m_pNormals);
    DeleteMeshArray(m_pSkinnedPositions);
    DeleteMeshArray(m_pSkinnedNormals);
    for (CVector2*& pUVs : m_apUVs)
        DeleteMeshArray(pUVs);
    DeleteMeshArray(m_pColors);
    DeleteMeshArray(m_pSpeculars);
    DeleteMeshArray(m_pWeights);
    DeleteMeshArray(m_pIndices);
}

// The frame count, skinned flag and primitive type keep their values; the two format parsers set
// the frame count back to 1 themselves.
void CMesh::Exit()
{
    FreeArrays();
    m_nVertexCount = 0;
    m_nVertexFrameCount = 0;
    m_nIndexCount = 0;
    m_nUVSetCount = 0;
}

size_t CMesh::GetEntryCount() const
{
    // Widening before the multiplication matters where size_t has 64 bits: 70000 vertices x 70000
    // frames is 4900000000, which would wrap in 32 bits.
    return static_cast<size_t>(m_nVertexCount) * m_nFrameCount;
}

// Last step of both parsers, run once the arrays are filled. The deformed copies start out equal
// to the rest pose, so they hold usable data before the first Update. The parsers turn a frame
// count of 0 into 1, which keeps the division valid.
int CMesh::Finish()
{
    if (m_bSkinned && m_pPositions)
    {
        DeleteMeshArray(m_pSkinnedPositions);
        m_pSkinnedPositions = NewMeshArray<CVector3>(GetEntryCount());
        memcpy(static_cast<void*>(m_pSkinnedPositions), m_pPositions,
               GetEntryCount() * sizeof(CVector3));
    }
    if (m_bSkinned && m_pNormals)
    {
        DeleteMeshArray(m_pSkinnedNormals);
        m_pSkinnedNormals = NewMeshArray<CVector3>(GetEntryCount());
        memcpy(static_cast<void*>(m_pSkinnedNormals), m_pNormals,
               GetEntryCount() * sizeof(CVector3));
    }
    m_nVertexFrameCount = m_nVertexCount / m_nFrameCount;
    ComputeBoundingVolume();
    return m_nVertexCount != 0 && m_nIndexCount != 0;
}

int CMesh::Create(unsigned int nVertexCount, unsigned int nIndexCount, unsigned int nFrameCount,
                  int bSkinned, PRIMITIVETYPE eType)
{
    // Refused before anything is freed, so a failed Create leaves the mesh as it was.
    if (nIndexCount > MAX_INDICES)
        return 0;
    // Weight records go too, and none of the setters supplies new ones, so Update leaves a mesh
    // built this way alone and UpdatePoint is what deforms it.
    FreeArrays();
    m_nVertexCount = nVertexCount;
    m_nIndexCount = nIndexCount;
    m_nFrameCount = nFrameCount ? nFrameCount : 1;
    m_bSkinned = bSkinned;
    m_ePrimitiveType = eType;
    m_nUVSetCount = 0;
    m_nVertexFrameCount = m_nVertexCount / m_nFrameCount;
    return 1;
}

namespace
{
// nCount must not exceed nEntries, which the setters ensure by checking it first. Entries beyond
// nCount stay zero: 4 values copied into 12 entries leave the last 8 at 0.
template <class T> T* CopyIntoNew(const T* pSource, unsigned int nCount, size_t nEntries)
{
    T* p = NewMeshArray<T>(nEntries);
    memcpy(static_cast<void*>(p), pSource, nCount * sizeof(T));
    return p;
}
} // namespace

int CMesh::SetPositions(const CVector3* pPositions, unsigned int nCount)
{
    if (pPositions == nullptr || nCount == 0 || nCount > m_nVertexCount)
        return 0;
    // The old array is freed before the copy, so the source must not point into it. The same holds
    // for the other setters.
    DeleteMeshArray(m_pPositions);
    m_pPositions = CopyIntoNew(pPositions, nCount, GetEntryCount());
    if (m_bSkinned)
    {
        DeleteMeshArray(m_pSkinnedPositions);
        m_pSkinnedPositions = NewMeshArray<CVector3>(GetEntryCount());
        memcpy(static_cast<void*>(m_pSkinnedPositions), m_pPositions,
               GetEntryCount() * sizeof(CVector3));
    }
    ComputeBoundingVolume();
    return 1;
}

int CMesh::SetNormals(const CVector3* pNormals, unsigned int nCount)
{
    if (pNormals == nullptr || nCount == 0 || nCount > m_nVertexCount)
        return 0;
    DeleteMeshArray(m_pNormals);
    m_pNormals = CopyIntoNew(pNormals, nCount, GetEntryCount());
    if (m_bSkinned)
    {
        DeleteMeshArray(m_pSkinnedNormals);
        m_pSkinnedNormals = NewMeshArray<CVector3>(GetEntryCount());
        memcpy(static_cast<void*>(m_pSkinnedNormals), m_pNormals,
               GetEntryCount() * sizeof(CVector3));
    }
    return 1;
}

int CMesh::SetUVs(const CVector2* pUVs, unsigned int nSet, unsigned int nCount)
{
    if (pUVs == nullptr || nSet >= MAX_UV_SETS || nCount == 0 || nCount > m_nVertexCount)
        return 0;
    DeleteMeshArray(m_apUVs[nSet]);
    m_apUVs[nSet] = CopyIntoNew(pUVs, nCount, GetEntryCount());
    // The count is the highest set filled plus one, so it can cover gaps: filling only set 2 after
    // Create gives 3, and GetUVs returns null for sets 0 and 1.
    if (m_nUVSetCount < nSet + 1)
        m_nUVSetCount = nSet + 1;
    return 1;
}

int CMesh::SetColors(const uint32_t* pColors, unsigned int nCount)
{
    if (pColors == nullptr || nCount == 0 || nCount > m_nVertexCount)
        return 0;
    DeleteMeshArray(m_pColors);
    m_pColors = CopyIntoNew(pColors, nCount, GetEntryCount());
    return 1;
}

int CMesh::SetSpecular(const uint32_t* pColors, unsigned int nCount)
{
    if (pColors == nullptr || nCount == 0 || nCount > m_nVertexCount)
        return 0;
    DeleteMeshArray(m_pSpeculars);
    m_pSpeculars = CopyIntoNew(pColors, nCount, GetEntryCount());
    return 1;
}

int CMesh::SetIndices(const uint16_t* pIndices, unsigned int nCount)
{
    if (pIndices == nullptr || nCount == 0 || nCount > m_nIndexCount)
        return 0;
    DeleteMeshArray(m_pIndices);
    m_pIndices = CopyIntoNew(pIndices, nCount, m_nIndexCount);
    return 1;
}

CVector3* CMesh::GetPositions(unsigned int nFrame)
{
    if (m_bSkinned)
        return m_pSkinnedPositions;
    if (m_pPositions == nullptr || nFrame >= m_nFrameCount)
        return nullptr;
    // Frames lie one after another at a stride of the vertices per frame: 300 vertices in 3 frames
    // give a stride of 100, so frame 2 starts at entry 200.
    return m_pPositions + static_cast<size_t>(nFrame) * m_nVertexFrameCount;
}

CVector3* CMesh::GetNormals(unsigned int nFrame)
{
    if (m_bSkinned)
        return m_pSkinnedNormals;
    if (m_pNormals == nullptr || nFrame >= m_nFrameCount)
        return nullptr;
    return m_pNormals + static_cast<size_t>(nFrame) * m_nVertexFrameCount;
}

CVector2* CMesh::GetUVs(unsigned int nSet, unsigned int nFrame)
{
    if (nSet >= MAX_UV_SETS || m_apUVs[nSet] == nullptr || nFrame >= m_nFrameCount)
        return nullptr;
    return m_apUVs[nSet] + static_cast<size_t>(nFrame) * m_nVertexFrameCount;
}

uint32_t* CMesh::GetColors(unsigned int nFrame)
{
    if (m_pColors == nullptr || nFrame >= m_nFrameCount)
        return nullptr;
    return m_pColors + static_cast<size_t>(nFrame) * m_nVertexFrameCount;
}

uint32_t* CMesh::GetSpeculars(unsigned int nFrame)
{
    if (m_pSpeculars == nullptr || nFrame >= m_nFrameCount)
        return nullptr;
    return m_pSpeculars + static_cast<size_t>(nFrame) * m_nVertexFrameCount;
}

int CMesh::ComputeBoundingVolume()
{
    if (m_pPositions == nullptr)
        return 0;
    // This measures the rest pose, and neither Update nor UpdatePoint runs it again, so the volume
    // does not follow the deformation.
    m_BoundingVolume.SetBoundingBox(m_pPositions, m_nVertexCount);
    return 1;
}

// Each deformed vertex is the weighted sum of its rest position as moved by each of its bones:
// weights 0.75 and 0.25 with bones that move it to x = 2 and x = 6 give 1.5 + 1.5 = 3. Returns 1
// even when there is nothing to deform.
int CMesh::Update(CSkeleton* pSkeleton)
{
    if (!m_bSkinned || pSkeleton == nullptr || m_pWeights == nullptr ||
        m_pSkinnedPositions == nullptr)
        return 1;
    const int nBones = pSkeleton->GetBoneCount();
    for (unsigned int v = 0; v < m_nVertexCount; ++v)
    {
        CVector3 vPosition, vNormal;
        const Weight& weight = m_pWeights[v];
        unsigned int nInfluences = weight.m_nCount;
        if (nInfluences > MAX_INFLUENCES)
            nInfluences = MAX_INFLUENCES;
        for (unsigned int i = 0; i < nInfluences; ++i)
        {
            // A bone the skeleton does not have contributes nothing.
            int nBone = weight.m_anBones[i];
            if (nBone >= nBones)
                continue;
            CMatrix4 m;
            pSkeleton->GetBone(nBone, m);
            float w = weight.m_afWeights[i];
            vPosition += (m_pPositions[v] * m) * w;
            // Normals are directions, so the bone's translation must not shift them.
            if (m_pNormals)
                vNormal += (m_pNormals[v] * m.WithoutTranslation()) * w;
        }
        m_pSkinnedPositions[v] = vPosition;
        if (m_pSkinnedNormals)
            m_pSkinnedNormals[v] = vNormal;
    }
    return 1;
}

int CMesh::UpdatePoint(unsigned int nIndex, const CMatrix4& m)
{
    if (!m_bSkinned)
        return 1;
    if (nIndex >= m_nVertexCount || m_pPositions == nullptr || m_pSkinnedPositions == nullptr)
        return 0;
    // The rest position is the input, so repeated calls replace each other instead of adding up.
    m_pSkinnedPositions[nIndex] = m_pPositions[nIndex] * m;
    if (m_pNormals && m_pSkinnedNormals)
        m_pSkinnedNormals[nIndex] = m_pNormals[nIndex] * m.WithoutTranslation();
    return 1;
}
