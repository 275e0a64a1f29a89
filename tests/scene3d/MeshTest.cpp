/*
 * Feeds small meshes, written as text or built byte by byte, to CMesh and checks what its getters
 * return. Both formats enter through InitFromMemory inside LoadedMesh, which keeps the result code
 * so that a test can check it before reading an array. A table of broken inputs covers failing
 * loads, and one test fills a mesh through Create and the setters with no file at all. The text
 * header gives name, vertex count, index count, frame count and skinned flag; the binary header
 * has the counts first, then the flag, the primitive type and the name.
 */
#include "engine/scene3d/Mesh.h"

#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Holds one mesh for the length of a test and gives it up with Release, also when an ASSERT
// returns early. Do not copy it: both copies would release the same mesh.
struct LoadedMesh
{
    // The result is stored and not asserted here because gtest's fatal assertions cannot be used
    // in a constructor.
    explicit LoadedMesh(const std::string& text) : m_pMesh(new CMesh)
    {
        m_nResult = m_pMesh->InitFromMemory(reinterpret_cast<const unsigned char*>(text.data()),
                                            text.size());
    }
    explicit LoadedMesh(const std::vector<unsigned char>& data) : m_pMesh(new CMesh)
    {
        m_nResult = m_pMesh->InitFromMemory(data.data(), data.size());
    }
    ~LoadedMesh() { m_pMesh->Release(); }
    CMesh* operator->() const { return m_pMesh; }

    CMesh* m_pMesh;
    int m_nResult;
};

// Writes the binary layout piece by piece.
class CBinaryMesh
{
public:
    // The header is 4 opening bytes, five 32-bit numbers, the length of the name and the name,
    // which therefore starts at offset 4 + 20 + 4 = 28. The chunks written after it carry no
    // counts of their own, so a test makes a file too short by adding fewer entries than it
    // announced here.
    CBinaryMesh(uint32_t nVertices, uint32_t nIndices, uint32_t nFrames = 1, uint32_t bSkinned = 0,
                uint32_t nType = 4, const std::string& sName = "box")
    {
        m_aData = {0xCD, 0xC5, 0xD3, 0xC8};
        for (uint32_t n : {nVertices, nIndices, nFrames, bSkinned, nType})
            U32(n);
        U32(static_cast<uint32_t>(sName.size()));
        m_aData.insert(m_aData.end(), sName.begin(), sName.end());
    }
    CBinaryMesh& U32(uint32_t n)
    {
        // Low byte first, whatever the machine's own order: 0x00010000 becomes 00 00 01 00.
        for (int i = 0; i < 4; ++i)
            m_aData.push_back(static_cast<unsigned char>(n >> (8 * i)));
        return *this;
    }
    CBinaryMesh& F32(float f)
    {
        uint32_t n;
        // Copies the bits and does not convert the value, so 1.0f goes out as 0x3F800000 and not
        // as 1.
        memcpy(&n, &f, 4);
        return U32(n);
    }
    CBinaryMesh& U16(uint16_t n)
    {
        m_aData.push_back(static_cast<unsigned char>(n));
        m_aData.push_back(static_cast<unsigned char>(n >> 8));
        return *this;
    }
    // Entry i is (i, 2i, -1), so a test can tell from x alone which entry it got. The tag is a
    // parameter because its lower half may vary while the upper half picks the chunk.
    CBinaryMesh& Positions(uint32_t nTag, int nCount)
    {
        U32(nTag);
        for (int i = 0; i < nCount; ++i)
            F32(static_cast<float>(i)).F32(2.0f * i).F32(-1.0f);
        return *this;
    }
    CBinaryMesh& Indices(int nCount)
    {
        U32(0x10000000);
        // Values wrap at 65536, so the entry after 65535 is 0 again; the test with 70000 indices
        // runs through this.
        for (int i = 0; i < nCount; ++i)
            U16(static_cast<uint16_t>(i));
        return *this;
    }
    CBinaryMesh& Raw(std::initializer_list<unsigned char> bytes)
    {
        m_aData.insert(m_aData.end(), bytes);
        return *this;
    }
    std::vector<unsigned char> m_aData;
};

// The unnamed namespace keeps this type apart from the MalformedCase structs of the shader and
// skeleton tests, which have other members.
struct MalformedCase
{
    const char* pszName;
    std::vector<unsigned char> data;
};

void PrintTo(const MalformedCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The closing zero is left out, so a text that breaks off after "vertexlist" really ends on its
// last letter.
std::vector<unsigned char> Text(const char* psz)
{
    return std::vector<unsigned char>(psz, psz + strlen(psz));
}

// A list shorter than its count is no failure by itself, as ShortListsEndAtTheirBlock shows. The
// text rows with 4000000000 therefore announce sizes of quite another order; in the row about
// frames, 2 x 4000000000 does not even fit in 32 bits.
std::vector<MalformedCase> MalformedMeshes()
{
    std::string sIndices65537 = "mesh m 1 65537 1 0 { }";
    return {
        {"text: other first word", Text("Mesh m 1 1 1 0 { }")},
        {"text: missing skinned flag", Text("mesh m 1 1 1")},
        {"text: negative vertex count", Text("mesh m -1 1 1 0 { }")},
        {"text: missing block", Text("mesh m 1 1 1 0")},
        {"text: 65537 indices", Text(sIndices65537.c_str())},
        {"text: no indices", Text("mesh m 1 0 1 0 { vertexlist { vertex 0 1 2 3 } }")},
        {"text: no vertices", Text("mesh m 0 1 1 0 { indexlist { index 0 0 } }")},
        {"text: list without block", Text("mesh m 1 1 1 0 { vertexlist")},
        {"text: primitive type without word", Text("mesh m 1 1 1 0 { PrimitveType")},
        {"text: vertex with two values", Text("mesh m 1 1 1 0 { vertexlist { vertex 0 1 2 } }")},
        {"text: entry without its number", Text("mesh m 1 1 1 0 { indexlist { index } }")},
        {"text: uv list without its set word", Text("mesh m 1 1 1 0 { uvlist")},
        {"text: weight pair cut short", Text("mesh m 1 1 1 0 { weightlist { weight 0 2 1 0.5 } }")},
        {"text: weight bone beyond a byte",
         Text("mesh m 1 1 1 0 { weightlist { weight 0 1 256 1 } }")},
        {"text: list announcing more than its block holds",
         Text("mesh m 4000000000 1 1 0 { vertexlist { vertex 0 1 2 3 } indexlist { index 0 0 } "
              "}")},
        {"text: frames multiply beyond the block",
         Text("mesh m 2 1 4000000000 0 { normallist { } indexlist { index 0 0 } }")},
        {"binary: header cut short",
         []
         {
             // Keeps the opening bytes and four of the five numbers, so the primitive type and the
             // name are gone.
             std::vector<unsigned char> data = CBinaryMesh(1, 1).m_aData;
             data.resize(20);
             return data;
         }()},
        {"binary: name beyond the file",
         []
         {
             // The length field starts at offset 24, after 4 + 5 x 4 bytes, and its low byte comes
             // first, so changing that one byte turns 2 into 3.
             std::vector<unsigned char> data = CBinaryMesh(1, 1, 1, 0, 4, "ab").m_aData;
             data[24] = 3; // the name claims one byte more than the file has
             return data;
         }()},
        {"binary: unknown chunk",
         CBinaryMesh(1, 1).Positions(0x00010000, 1).Indices(1).U32(0x00070000).m_aData},
        {"binary: positions cut short", CBinaryMesh(3, 1).Positions(0x00010000, 2).m_aData},
        {"binary: huge vertex count",
         CBinaryMesh(0xFFFFFFFF, 1, 0xFFFFFFFF).Positions(0x00010000, 1).m_aData},
        {"binary: indices cut short",
         CBinaryMesh(1, 4).Positions(0x00010000, 1).Indices(3).m_aData},
        {"binary: no indices", CBinaryMesh(1, 0).Positions(0x00010000, 1).m_aData},
        {"binary: primitive type beyond the table",
         CBinaryMesh(1, 1, 1, 0, 7).Positions(0x00010000, 1).Indices(1).m_aData},
    };
}

class MeshMalformed : public testing::TestWithParam<MalformedCase>
{
};
} // namespace

TEST_P(MeshMalformed, FailsToLoad)
{
    LoadedMesh mesh(GetParam().data);
    EXPECT_EQ(mesh.m_nResult, 0) << "the load fails";
}

// gtest accepts only letters, digits and underscores in these names, so a test is named by its row
// number and not by the wording of its case.
INSTANTIATE_TEST_SUITE_P(Table, MeshMalformed, testing::ValuesIn(MalformedMeshes()),
                         [](const testing::TestParamInfo<MalformedCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(MeshText, ListsFillTheirArraysInOrder)
{
    // The repeated entry number 9, the stray word noise, the two missing normals and the fourth
    // index must not disturb the load. Of the two coordinate lists, a lands in set 0 and b in set
    // 1.
    LoadedMesh mesh("// a triangle\r\n"
                    "mesh tri 3 3 1 0 {\r\n"
                    "  PrimitveType TRIANGLES\r\n"
                    "  vertexlist { vertex 9 0 0 0 vertex 9 1 0 0 noise vertex 9 0 2 0 }\r\n"
                    "  normallist { normal 0 0 0 1 }\r\n"
                    "  uvlist a { uv 0 0.5 0.25 } uvlist b { uv 0 1 1 }\r\n"
                    "  colorlist { color 0 ff00ff00 color 1 FF123456 }\r\n"
                    "  specularlist { specular 0 1 }\r\n"
                    "  indexlist { index 0 2 index 1 1 index 2 0 index 3 7 }\r\n"
                    "}\r\n");
    ASSERT_EQ(mesh.m_nResult, 1);
    EXPECT_EQ(mesh->GetPrimitiveType(), CMesh::PRIMITIVE_TRIANGLES);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetVertexFrameCount(), 3u);
    const CVector3* pPositions = mesh->GetPositions(0);
    ASSERT_NE(pPositions, nullptr);
    EXPECT_EQ(pPositions[2].y, 2.0f) << "entries fill in written order, the number ignored";
    EXPECT_EQ(mesh->GetNormals(0)[1].z, 0.0f) << "entries a list leaves out are zero";
    EXPECT_EQ(mesh->GetUVSetCount(), 2u);
    EXPECT_EQ(mesh->GetUVs(0, 0)[0].y, 0.25f);
    EXPECT_EQ(mesh->GetUVs(1, 0)[0].x, 1.0f);
    EXPECT_EQ(mesh->GetColors(0)[1], 0xFF123456u) << "colours are hexadecimal";
    EXPECT_EQ(mesh->GetSpeculars(0)[0], 1u);
    const uint16_t* pIndices = mesh->GetIndices();
    EXPECT_EQ(pIndices[0], 2);
    EXPECT_EQ(pIndices[2], 0) << "the list stops after the index count";
    EXPECT_EQ(mesh->GetBoundingVolume().GetMax().x, 1.0f);
    EXPECT_EQ(mesh->GetBoundingVolume().GetMax().y, 2.0f);
}

TEST(MeshText, OnlyTheExactPrimitiveKeywordActs)
{
    // The first two pairs name real types, so LINES or POINTS would show in the result if the
    // keyword were matched loosely in spelling or case.
    LoadedMesh mesh("mesh m 1 1 1 0 { PrimitiveType LINES primitvetype POINTS "
                    "PrimitveType STRIPS indexlist { index 0 0 } }");
    ASSERT_EQ(mesh.m_nResult, 1);
    EXPECT_EQ(mesh->GetPrimitiveType(), CMesh::PRIMITIVE_UNKNOWN)
        << "other spellings are skipped, and an unknown type word changes nothing";
}

TEST(MeshText, IndexCountLimit)
{
    std::string s = "mesh m 1 65536 0 0 { indexlist {";
    // The values run from 0 to 6 and repeat, which makes the last one 65535 % 7 = 1. Being
    // nonzero, it proves that the final entry was read and not just left at zero.
    for (int i = 0; i < 65536; ++i)
        s += " index 0 " + std::to_string(i % 7);
    s += " } }";
    LoadedMesh mesh(s);
    ASSERT_EQ(mesh.m_nResult, 1) << "65536 indices load";
    EXPECT_EQ(mesh->GetIndexCount(), 65536u);
    EXPECT_EQ(mesh->GetIndices()[65535], 65535 % 7);
    EXPECT_EQ(mesh->GetFrameCount(), 1u) << "a frame count of 0 is one frame";
    EXPECT_EQ(mesh->GetVertexFrameCount(), 1u) << "vertices per frame equal the vertex count";
}

// Lists written by other tools may stop short of their count: each list ends
// at the end of its block, and what it leaves out is zero.
TEST(MeshText, ShortListsEndAtTheirBlock)
{
    LoadedMesh mesh("mesh m 3 65536 1 0 { vertexlist { vertex 0 1 2 3 } "
                    "colorlist { color 0 FF00FF00 color 1 12345678 } "
                    "indexlist { index 0 2 index 1 1 index 2 0 index 3 2 index 4 1 index 5 0 "
                    "index 6 1 index 7 2 } }");
    ASSERT_EQ(mesh.m_nResult, 1) << "8 indices where 65536 were announced";
    EXPECT_EQ(mesh->GetIndexCount(), 65536u);
    EXPECT_EQ(mesh->GetIndices()[7], 2);
    EXPECT_EQ(mesh->GetIndices()[8], 0) << "the entries left out are zero";
    EXPECT_EQ(mesh->GetIndices()[65535], 0);
    const CVector3* pPositions = mesh->GetPositions(0);
    EXPECT_EQ(pPositions[0].z, 3.0f);
    EXPECT_EQ(pPositions[2].x, 0.0f);
    // The word 12345678 holds decimal digits only and is still read as hexadecimal.
    EXPECT_EQ(mesh->GetColors(0)[1], 0x12345678u);
    EXPECT_EQ(mesh->GetColors(0)[2], 0u);
}

TEST(MeshText, WeightsKeepFourInfluences)
{
    // An entry is the vertex number, the number of pairs, then pairs of bone and weight. Vertex 0
    // announces five pairs, of which bones 0 to 3 are kept and bone 4 is dropped.
    LoadedMesh mesh("mesh m 2 1 1 1 { vertexlist { vertex 0 1 0 0 vertex 1 0 1 0 } "
                    "weightlist { weight 0 5 0 0.1 1 0.2 2 0.3 3 0.4 4 0.5 weight 1 1 7 1 } "
                    "indexlist { index 0 0 } }");
    ASSERT_EQ(mesh.m_nResult, 1);
    const CMesh::Weight* pWeights = mesh->GetWeights();
    EXPECT_EQ(pWeights[0].m_nCount, 4) << "the fifth pair is read and dropped";
    EXPECT_EQ(pWeights[0].m_anBones[3], 3);
    EXPECT_EQ(pWeights[1].m_anBones[0], 7) << "the next entry starts after the dropped pair";
    EXPECT_EQ(mesh->GetPositions(3), mesh->GetPositions(0))
        << "a skinned mesh gives its deformed copy for any frame";
}

TEST(MeshBinary, ChunksByTheirUpperHalf)
{
    // Two vertices and two frames: the position chunk holds 2 x 2 = 4 entries, yet a frame counts
    // 2 / 2 = 1 vertex. Frame 1 thus begins at entry 1, whose x is 1.
    CBinaryMesh file(2, 3, 2, 0, 2);
    file.Positions(0x00010001, 4).Indices(3);
    file.U32(0x00030000).F32(0.5f).F32(0.25f).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0);
    file.U32(0x00060000);
    // A record is eight bytes, the first of them the influence count, followed by four floats, 24
    // bytes in all.
    for (int i = 0; i < 4; ++i)
        file.Raw({9, 1, 2, 3, 4, 0, 0, 0}).F32(1).F32(0).F32(0).F32(0);
    file.Raw({0x00, 0x00}); // a tag cut short ends the chunk list
    LoadedMesh mesh(file.m_aData);
    ASSERT_EQ(mesh.m_nResult, 1);
    EXPECT_EQ(mesh->GetPrimitiveType(), CMesh::PRIMITIVE_LINES);
    EXPECT_EQ(mesh->GetFrameCount(), 2u);
    EXPECT_EQ(mesh->GetVertexFrameCount(), 1u) << "vertices per frame are V div F";
    ASSERT_NE(mesh->GetPositions(1), nullptr);
    EXPECT_EQ(mesh->GetPositions(1)[0].x, 1.0f) << "frame 1 starts at entry 1";
    // Entries 2 and 3 were in the file, so it is the frame number that is checked here and not the
    // length of the array.
    EXPECT_EQ(mesh->GetPositions(2), nullptr) << "no stretch beyond the frame count";
    EXPECT_EQ(mesh->GetUVs(0, 0)[0].x, 0.5f);
    EXPECT_EQ(mesh->GetWeights()[0].m_nCount, 4) << "a record claiming 9 influences keeps 4";
    EXPECT_EQ(mesh->GetIndices()[2], 2);
}

TEST(MeshSetters, CountsAndArrays)
{
    CMesh* pMesh = new CMesh;
    EXPECT_EQ(pMesh->Create(4, 65537, 1, 0, CMesh::PRIMITIVE_POINTS), 0);
    ASSERT_EQ(pMesh->Create(4, 6, 0, 1, CMesh::PRIMITIVE_TRIANGLES), 1);
    EXPECT_EQ(pMesh->GetFrameCount(), 1u);
    const CVector3 aPoints[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {9, 9, 9}};
    EXPECT_EQ(pMesh->SetPositions(aPoints, 5), 0) << "more entries than vertices";
    EXPECT_EQ(pMesh->SetPositions(nullptr, 1), 0);
    EXPECT_EQ(pMesh->SetPositions(aPoints, 0), 0);
    ASSERT_EQ(pMesh->SetPositions(aPoints, 4), 1);
    EXPECT_EQ(pMesh->GetBoundingVolume().GetMax().y, 1.0f) << "positions set the volume";
    const CVector2 uv(1, 1);
    EXPECT_EQ(pMesh->SetUVs(&uv, 8, 1), 0) << "eight sets at most";
    // Set 2 is filled while sets 0 and 1 are not, and the count still becomes 3: it follows the
    // highest set number.
    ASSERT_EQ(pMesh->SetUVs(&uv, 2, 1), 1);
    EXPECT_EQ(pMesh->GetUVSetCount(), 3u);
    const uint16_t anIndices[7] = {0, 1, 2, 2, 1, 3, 0};
    EXPECT_EQ(pMesh->SetIndices(anIndices, 7), 0);
    EXPECT_EQ(pMesh->SetIndices(anIndices, 6), 1);
    EXPECT_EQ(pMesh->UpdatePoint(4, CMatrix4::Identity()), 0) << "vertex outside the mesh";
    ASSERT_EQ(pMesh->UpdatePoint(1, CMatrix4::Translation(0, 0, 5)), 1);
    EXPECT_EQ(pMesh->GetPositions(0)[1].z, 5.0f) << "the deformed copy moved";
    // Exit empties the mesh but leaves the object alive, so the getters may still be called until
    // Release.
    pMesh->Exit();
    EXPECT_EQ(pMesh->GetVertexCount(), 0u);
    EXPECT_EQ(pMesh->GetPositions(0), nullptr);
    pMesh->Release();
}

TEST(MeshBinary, IndexCountBeyondTheTextLimit)
{
    CBinaryMesh file(1, 70000);
    file.Positions(0x00010000, 1).Indices(70000);
    LoadedMesh mesh(file.m_aData);
    ASSERT_EQ(mesh.m_nResult, 1) << "the binary format has no index limit";
    EXPECT_EQ(mesh->GetIndexCount(), 70000u);
}
