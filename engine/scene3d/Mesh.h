#pragma once

// Vertex and index data of one drawable mesh, optionally with several vertex
// frames and with bone weights for skinning. Every per-vertex array holds
// vertex count x frame count entries; frame f starts at entry
// f x vertices-per-frame. A skinned mesh keeps its rest pose and a deformed
// copy of positions and normals that Update and UpdatePoint rewrite from a
// skeleton. The mesh owns every array; a missing one is a null pointer.
//
// Files are binary (they start with the bytes CD C5 D3 C8) or text in the
// block syntax: "mesh" name V I F skinned { lists }.
//
// Failure policy: Init fails for a missing file (logged by the file system),
// for a malformed header, list or chunk, and when the vertex or index count
// is 0 after loading. Every announced count is checked before memory is
// used: a binary chunk must lie wholly inside the file, and a text list's
// block must have at least one byte per announced entry (entries a list
// leaves out are zero). Weight records keep at most four influences, and a
// text weight's bone index must fit its byte. Nothing is logged here.

#include "engine/Export.h"
#include "engine/command/Script.h"
#include "engine/core/Class.h"
#include "engine/files/Resource.h"
#include "engine/scene3d/BoundingVolume.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Vector2.h"
#include "engine/scene3d/Vector3.h"

#include <cstddef>
#include <cstdint>

class CSkeleton;

class ENGINE_API CMesh : public CResource
{
    DECLARE_CLASS(CMesh)
public:
    enum PRIMITIVETYPE
    {
        PRIMITIVE_UNKNOWN = 0,
        PRIMITIVE_POINTS = 1,
        PRIMITIVE_LINES = 2,
        PRIMITIVE_LINESTRIP = 3,
        PRIMITIVE_TRIANGLES = 4,
        PRIMITIVE_TRIANGLESTRIP = 5,
        PRIMITIVE_TRIANGLEFAN = 6,
    };

    enum
    {
        MAX_UV_SETS = 8,
        MAX_INDICES = 65536, // for Create and the text format
        MAX_INFLUENCES = 4,
    };

    // 24 bytes, the same in memory and in the binary file.
    struct Weight
    {
        uint8_t m_nCount; // influences, 0 to 4
        uint8_t m_anBones[4];
        uint8_t m_anReserved[3];
        float m_afWeights[4];
    };

    CMesh();
    ~CMesh() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    // Frees every array; the vertex, index and UV set counts become 0.
    void Exit() override;

    // The parse steps Init runs once the file is in memory: the format is
    // chosen by the first four bytes.
    int InitFromMemory(const unsigned char* pData, size_t nSize);
    int InitFromBinary(const unsigned char* pData, size_t nSize);
    int InitFromScript(const CScript& script);

    // 0 when the index count exceeds MAX_INDICES; a frame count of 0 is 1.
    int Create(unsigned int nVertexCount, unsigned int nIndexCount, unsigned int nFrameCount,
               int bSkinned, PRIMITIVETYPE eType);
    // Each takes the first nCount entries (at most the vertex count) into a
    // fresh array; 0 for a null pointer or a count of 0 or too many.
    int SetPositions(const CVector3* pPositions, unsigned int nCount);
    int SetNormals(const CVector3* pNormals, unsigned int nCount);
    int SetUVs(const CVector2* pUVs, unsigned int nSet, unsigned int nCount);
    int SetColors(const uint32_t* pColors, unsigned int nCount);
    int SetSpecular(const uint32_t* pColors, unsigned int nCount);
    int SetIndices(const uint16_t* pIndices, unsigned int nCount);

    unsigned int GetVertexCount() const { return m_nVertexCount; }
    unsigned int GetVertexFrameCount() const { return m_nVertexFrameCount; }
    unsigned int GetIndexCount() const { return m_nIndexCount; }
    unsigned int GetUVSetCount() const { return m_nUVSetCount; }
    unsigned int GetFrameCount() const { return m_nFrameCount; }
    int IsSkinned() const { return m_bSkinned; }
    PRIMITIVETYPE GetPrimitiveType() const { return m_ePrimitiveType; }
    void SetPrimitiveType(PRIMITIVETYPE eType) { m_ePrimitiveType = eType; }
    const CBoundingVolume& GetBoundingVolume() const { return m_BoundingVolume; }

    // A skinned mesh gives its deformed copy whatever the frame. Otherwise
    // the frame's stretch, or null without the array or for a frame at or
    // beyond the frame count.
    CVector3* GetPositions(unsigned int nFrame);
    CVector3* GetNormals(unsigned int nFrame);
    CVector2* GetUVs(unsigned int nSet, unsigned int nFrame);
    uint32_t* GetColors(unsigned int nFrame);
    uint32_t* GetSpeculars(unsigned int nFrame);
    const Weight* GetWeights() const { return m_pWeights; }
    uint16_t* GetIndices() { return m_pIndices; }

    // The box around the first vertex-count positions; 0 without positions.
    int ComputeBoundingVolume();
    // Deforms a skinned mesh by the skeleton's world matrices. Influences of
    // bones the skeleton does not have are skipped; without weight records
    // the deformed copy stays as it is.
    int Update(CSkeleton* pSkeleton);
    // Moves one deformed vertex (and its normal, without translation); 0 for
    // a vertex outside the mesh, 1 and nothing done on a mesh not skinned.
    int UpdatePoint(unsigned int nIndex, const CMatrix4& m);

private:
    // Entries of every per-vertex array.
    size_t GetEntryCount() const;
    int Finish();
    void FreeArrays();

    // The text and binary readers fill the arrays directly.
    friend class CMeshTextReader;
    friend class CMeshBinaryReader;

    unsigned int m_nVertexCount;
    unsigned int m_nVertexFrameCount;
    unsigned int m_nIndexCount;
    unsigned int m_nUVSetCount;
    PRIMITIVETYPE m_ePrimitiveType;
    unsigned int m_nFrameCount;
    int m_bSkinned;
    CVector3* m_pPositions;
    CVector3* m_pNormals;
    CVector3* m_pSkinnedPositions;
    CVector3* m_pSkinnedNormals;
    CVector2* m_apUVs[MAX_UV_SETS];
    uint32_t* m_pColors;
    uint32_t* m_pSpeculars;
    Weight* m_pWeights;
    uint16_t* m_pIndices;
    CBoundingVolume m_BoundingVolume;
};

static_assert(sizeof(CMesh::Weight) == 24, "weight records are stored as they are in files");
