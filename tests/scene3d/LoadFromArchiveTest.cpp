/*
 * Builds a small archive in a temporary folder, opens it through the file system and loads meshes,
 * a skeleton, an animation, a surface and a shader from it. The one test checks a value or two of
 * each to show that the content was parsed, and follows how a shader finds its textures by name.
 * Loaded resources are counted by reference, so the test releases those it holds before the
 * fixture shuts the file system down.
 */
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/Shader.h"
#include "engine/scene3d/Skeleton.h"
#include "tests/files/FilesTestUtil.h"

#include <gtest/gtest.h>

using namespace filestest;

namespace
{
Bytes BinaryTriangle()
{
    Bytes data = {0xCD, 0xC5, 0xD3, 0xC8};
    for (uint32_t n : {3u, 3u, 1u, 0u, 4u, 0u})
        CArchiveBuilder::PutU32(&data, n);
    CArchiveBuilder::PutU32(&data, 0x00010000);
    const float af[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The nine floats are copied as they lie in memory, 36 bytes for three corners of three
    // coordinates.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(af);
    data.insert(data.end(), p, p + sizeof(af));
    CArchiveBuilder::PutU32(&data, 0x10000000);
    // Three 16-bit indices, low byte first: 0, 1 and 2.
    for (unsigned char c : {0, 0, 1, 0, 2, 0})
        data.push_back(c);
    return data;
}

class SceneArchive : public testing::Test
{
protected:
    // The archive has to be on disk before Init, which is given the folder to work with. "Models"
    // is the first folder added, so the files name it as folder 0.
    void SetUp() override
    {
        CArchiveBuilder builder;
        builder.AddDir("Models", -1);
        builder.AddFile("tri.msh", 0, BinaryTriangle());
        builder.AddFile("tri.txt", 0,
                        "mesh t 1 1 1 0 { vertexlist { vertex 0 1 2 3 } indexlist { index 0 0 } }");
        builder.AddFile("arm.skl", 0, "skeleton arm 2 { bone a -1 0 0 0 bone b 0 1 0 0 }");
        builder.AddFile("wave.anm", 0, "animation w 1 { time 1 channel c { bone 1 axis z } }");
        builder.AddFile(
            "glow.shd", 0,
            "shader glow 1 { pass p 3 { stage a { texture none.tga } "
            "stage b { texture Models/dot.tga } stage c { texture Models/flat.tga } } }");
        // One red pixel, uncompressed 24 bits; twice, so that one copy can be
        // loaded as a plain surface first.
        const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255};
        // The file is an 18-byte header followed by one pixel stored as blue, green, red.
        builder.AddFile("dot.tga", 0, tga);
        builder.AddFile("flat.tga", 0, tga);
        WriteBytes(m_dir / "models.arc", builder.Build());
        ASSERT_EQ(m_fileSystem.Init(m_dir.Path().c_str(), &m_log), 1);
    }
    void TearDown() override { m_fileSystem.Exit(); }

    // The cast isn't checked, so the name must belong to a resource of type T. Failure gives null;
    // otherwise the caller holds a reference and has to release it.
    template <class T> T* Load(const char* pszName)
    {
        return static_cast<T*>(CResource::StaticConstructResource(T::StaticGetClass(),
                                                                  &m_fileSystem, pszName, nullptr));
    }

    // Members are destroyed in reverse order, so the file system goes before the log it was given
    // and the folder it reads from.
    CTempDir m_dir;
    CTextOutCapture m_log;
    CFileSystem m_fileSystem;
};
} // namespace

TEST_F(SceneArchive, EveryResourceLoadsFromTheArchive)
{
    CMesh* pBinary = Load<CMesh>("Models/tri.msh");
    ASSERT_NE(pBinary, nullptr) << "the binary mesh is told apart by its magic";
    EXPECT_EQ(pBinary->GetVertexCount(), 3u);
    EXPECT_EQ(pBinary->GetIndices()[2], 2);
    CMesh* pText = Load<CMesh>("Models/tri.txt");
    ASSERT_NE(pText, nullptr) << "anything else is read as text";
    // The first number after "vertex" is its index, so "0 1 2 3" puts vertex 0 at 1, 2, 3.
    EXPECT_EQ(pText->GetPositions(0)[0].z, 3.0f);
    CSkeleton* pSkeleton = Load<CSkeleton>("Models/arm.skl");
    ASSERT_NE(pSkeleton, nullptr);
    EXPECT_EQ(pSkeleton->GetBoneCount(), 2);
    CAnimation* pAnimation = Load<CAnimation>("Models/wave.anm");
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_EQ(pAnimation->GetLength(), 1.0f);
    // Loaded before the shader and kept, so that the shader's third stage meets this name as a
    // plain surface already in memory.
    CSurface* pFlat = Load<CSurface>("Models/flat.tga");
    ASSERT_NE(pFlat, nullptr);
    CShader* pShader = Load<CShader>("Models/glow.shd");
    ASSERT_NE(pShader, nullptr);
    EXPECT_EQ(pShader->GetStage(0, 0)->m_pTexture, nullptr)
        << "a missing texture leaves the stage without one";
    ASSERT_NE(pShader->GetStage(0, 1)->m_pTexture, nullptr) << "the texture is loaded";
    EXPECT_TRUE(pShader->GetStage(0, 1)->m_pTexture->IsKindOf(CTexture::StaticGetClass()));
    EXPECT_EQ(pShader->GetStage(0, 2)->m_pTexture, nullptr)
        << "a name already loaded as a plain surface is no texture";
    // The one reference is the test's own; a shader that had kept the unsuitable surface would
    // make it two.
    EXPECT_EQ(pFlat->GetRefCount(), 1) << "and is not held";
    pFlat->Release();
    EXPECT_EQ(Load<CMesh>("Models/none.msh"), nullptr);
    for (CResource* p : {static_cast<CResource*>(pBinary), static_cast<CResource*>(pText),
                         static_cast<CResource*>(pSkeleton), static_cast<CResource*>(pAnimation),
                         static_cast<CResource*>(pShader)})
        p->Release();
}
