/*
 * Checks how a sprite script is parsed into frames and surfaces, and which scripts are refused.
 * Each test writes small images and scripts into a temporary data tree, mounts it and loads the
 * sprite through the resource system, so parsing, image loading and sharing are exercised
 * together. A sprite that loads must be released before the tree goes, because the tree deletes
 * its file system.
 */
#include "engine/graphics/Sprite.h"

#include "engine/graphics/Surface.h"
#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <gtest/gtest.h>

namespace
{
std::vector<uint8_t> SmallTga()
{
    TgaBuilder tga(2, 2, 2, 32);
    tga.Argb(1).Argb(2).Argb(3).Argb(4);
    return tga.aBytes;
}

// Gives null when the script or one of its images can't be loaded. Otherwise the caller holds a
// reference and has to release it.
CSprite* LoadSprite(CFileSystem* pFileSys, const char* pszName)
{
    return static_cast<CSprite*>(
        CResource::StaticConstructResource(CSprite::StaticGetClass(), pFileSys, pszName, nullptr));
}
} // namespace

TEST(Sprite, FramesNumberOnAcrossSurfaces)
{
    CTestData data;
    data.Write("Data/a.tga", SmallTga());
    data.Write("Data/b.tga", SmallTga());
    // The script mixes upper and lower case, a comment, stray words and signed numbers, all of
    // which the parser has to accept. The first frame lies far outside the 2 x 2 image, and the
    // sprite loads all the same.
    data.Write("s.spr", "SPRITE anything 12.5\n"
                        "{\n"
                        "  Surface Data/a.tga // three frames\n"
                        "  {\n"
                        "    10 20 30 40 5 6\n"
                        "    0 0 1 1 0 0\n"
                        "    0 0 1 1 -3 +4\n"
                        "  }\n"
                        "  other words are skipped\n"
                        "  sUrFaCe Data/b.tga { 1 1 1 1 0 0  0 0 2 2 7 8 }\n"
                        "}\n");
    CSprite* pSprite = LoadSprite(data.Mount(), "s.spr");
    ASSERT_NE(pSprite, nullptr);
    EXPECT_FLOAT_EQ(pSprite->GetFPS(), 12.5f);
    ASSERT_EQ(pSprite->GetFrameCount(), 5u);
    const CSprite::Frame* p0 = pSprite->GetFrame(0);
    // The script gives width and height while the frame stores right and bottom: 10 + 30 = 40 and
    // 20 + 40 = 60. The offset is taken over as it stands.
    EXPECT_EQ(std::vector<int>({p0->rcSource.left, p0->rcSource.top, p0->rcSource.right,
                                p0->rcSource.bottom, p0->x, p0->y}),
              std::vector<int>({10, 20, 40, 60, 5, 6}));
    EXPECT_EQ(pSprite->GetFrame(2)->x, -3);
    EXPECT_EQ(pSprite->GetFrame(2)->y, 4);
    // Frame numbers run on from one surface to the next: a.tga holds 0 to 2, so 3 is the first
    // frame of b.tga.
    EXPECT_EQ(pSprite->GetFrame(3)->nSurface, 1) << "the fourth frame is on the second surface";
    EXPECT_EQ(pSprite->GetFrame(5), nullptr) << "no frame beyond the count";
    EXPECT_EQ(pSprite->GetSurface(2), nullptr);
    pSprite->Release();
}

TEST(Sprite, SharedSurfaceSharesTheColourKey)
{
    CTestData data;
    data.Write("a.tga", SmallTga());
    data.Write("one.spr", "sprite x 0 { surface a.tga { 0 0 2 2 0 0 } }");
    // The image name differs only in case from the one above and must still lead to the same
    // surface object.
    data.Write("two.spr", "sprite x 0 { surface A.TGA { 0 0 1 1 0 0 } }");
    CFileSystem* pFileSys = data.Mount();
    CSprite* pOne = LoadSprite(pFileSys, "one.spr");
    CSprite* pTwo = LoadSprite(pFileSys, "two.spr");
    ASSERT_NE(pOne, nullptr);
    ASSERT_NE(pTwo, nullptr);
    EXPECT_EQ(pOne->GetSurface(0), pTwo->GetSurface(0));
    // The key is stored in the surface and not in the sprite, so setting it through one sprite
    // changes it for the other.
    pOne->SetColorKey(0x1234);
    EXPECT_EQ(pTwo->GetSurface(0)->GetColorKey(), 0x1234u);
    pOne->Release();
    pTwo->Release();
}

TEST(Sprite, FilesThatLoadAndFilesThatFail)
{
    struct
    {
        const char* pszText;
        int bLoads;
        // The frame count and rate are compared only when the sprite loads; in the failing cases
        // they are fillers. An empty frame block counts as a surface without frames, so the second
        // case ends up with one frame in all.
        unsigned nFrames;
        float fFPS;
        const char* pszWhat;
    } aCases[] = {
        {"sprite x fast { surface a.tga { } }", 1, 0, 0.0f, "a word as frame rate gives 0"},
        {"sprite x 3 { surface a.tga { } surface a.tga { 0 0 1 1 0 0 } }", 1, 1, 3.0f,
         "an empty frame block"},
        {"sprite x 3 { }", 0, 0, 0, "no surface"},
        {"sprite x 3", 0, 0, 0, "no sprite block"},
        {"sprite x", 0, 0, 0, "no frame rate"},
        {"sprite x 3 { surface a.tga { 0 0 1 1 } }", 0, 0, 0, "a frame of four numbers"},
        {"sprite x 3 { surface missing.tga { 0 0 1 1 0 0 } }", 0, 0, 0, "a missing image"},
        {"sprite x 3 { surface a.tga }", 0, 0, 0, "no frame block"},
        {"spr x 3 { surface a.tga { } }", 0, 0, 0, "not a sprite"},
        {"", 0, 0, 0, "empty"},
    };
    int n = 0;
    for (auto& c : aCases)
    {
        // Every case gets its own tree, which is removed at the end of the pass, after the sprite
        // has been released.
        CTestData data;
        data.Write("a.tga", SmallTga());
        std::string sName = "case" + std::to_string(n++) + ".spr";
        data.Write(sName, c.pszText);
        CSprite* pSprite = LoadSprite(data.Mount(), sName.c_str());
        EXPECT_EQ(pSprite != nullptr, c.bLoads != 0) << c.pszWhat;
        if (pSprite)
        {
            EXPECT_EQ(pSprite->GetFrameCount(), c.nFrames) << c.pszWhat;
            EXPECT_FLOAT_EQ(pSprite->GetFPS(), c.fFPS) << c.pszWhat;
            pSprite->Release();
        }
    }
}
