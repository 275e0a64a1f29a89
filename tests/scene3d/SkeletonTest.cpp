/*
 * Loads skeletons and animations from text, poses the bones and checks the bone matrices, the bone
 * mesh and a skinned CMesh that result. A bone's matrix passes down to its descendants, so the
 * tests change a bone near the root and look at the far end. Bone positions are given in the
 * skeleton's own space, not relative to the parent. The animation tests sample GetMatrixAt at
 * chosen times, and the last one drives a skeleton through UpdateBones, which needs an animation
 * that was started and has not been stopped since.
 */
#include "engine/scene3d/Skeleton.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Mesh.h"

#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace
{
const float kQuarter = 1.5707964f;

// Fits a type with a default constructor, an InitFromScript that takes the script alone, and
// Release; it is used with CSkeleton, CAnimation and CMesh. The script is gone once the
// constructor ends, so the object has to keep what it needs.
template <class T> struct Loaded
{
    explicit Loaded(const std::string& text) : m_p(new T)
    {
        CScript script;
        script.InitFromText(text.data(), static_cast<unsigned int>(text.size()));
        m_nResult = m_p->InitFromScript(script);
    }
    ~Loaded() { m_p->Release(); }
    T* operator->() const { return m_p; }

    T* m_p;
    int m_nResult;
};

void ExpectNear(const CVector3& a, const CVector3& b, const char* pszWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pszWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pszWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pszWhat;
}

struct MalformedCase
{
    const char* pszName;
    const char* pszFile;
};

void PrintTo(const MalformedCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Unlike a mesh list, a skeleton must hold as many bones as it announces. A parent is an index
// into the table, or -1 for a root, so with two bones the index 2 is already out of range. In the
// cycle row b and c name each other as parents, and neither ever leads up to a root.
const MalformedCase g_aSkeletons[] = {
    {"other first word", "skeletons s 1 { bone a -1 0 0 0 }"},
    {"missing block", "skeleton s 1"},
    {"negative count", "skeleton s -1 { }"},
    {"bone without position", "skeleton s 1 { bone a -1 0 0 }"},
    {"bone without parent", "skeleton s 1 { bone a"},
    {"fewer bones than announced", "skeleton s 3 { bone a -1 0 0 0 bone b 0 0 0 0 }"},
    {"parent beyond the table", "skeleton s 2 { bone a -1 0 0 0 bone b 2 0 0 0 }"},
    {"parent below -1", "skeleton s 1 { bone a -2 0 0 0 }"},
    {"bone its own parent", "skeleton s 2 { bone a -1 0 0 0 bone b 1 0 0 0 }"},
    {"cycle of parents", "skeleton s 3 { bone a -1 0 0 0 bone b 2 0 0 0 bone c 1 0 0 0 }"},
};

// Channels may be fewer than announced, as SampleBetweenKeys shows, but keys may not: four
// announced and three given fails the load.
const MalformedCase g_aAnimations[] = {
    {"other first word", "anim a 1 { }"},
    {"missing block", "animation a 1"},
    {"missing channel count", "animation a"},
    {"negative channel count", "animation a -1 { }"},
    {"more channels than the block has bytes", "animation a 2000000000 { time 1 }"},
    {"time without value", "animation a 1 { time"},
    {"channel without block", "animation a 1 { channel c"},
    {"bone without value", "animation a 1 { channel c { bone } }"},
    {"axis without value", "animation a 1 { channel c { axis } }"},
    {"fewer keys than announced", "animation a 1 { channel c { keyframes 4 keys 1 2 3 } }"},
    {"key count beyond the file",
     "animation a 1 { channel c { keyframes 2000000000 keys 1 2 3 } }"},
};

class SkeletonMalformed : public testing::TestWithParam<MalformedCase>
{
};
class AnimationMalformed : public testing::TestWithParam<MalformedCase>
{
};

// A root at (1, 1, 0) with a child at (2, 1, 0) and a grandchild at (3, 1, 0).
const char* const g_pszArm = "// an arm\r\n"
                             "skeleton arm 3 {\r\n"
                             "  bone shoulder -1 1 1 0\r\n"
                             "  bone elbow 0 2 1 0 ignored words\r\n"
                             "  bone hand 1 3 1 0\r\n"
                             "  bone beyond 0 9 9 9\r\n"
                             "}\r\n";
} // namespace

TEST_P(SkeletonMalformed, FailsToLoad)
{
    Loaded<CSkeleton> skeleton(GetParam().pszFile);
    EXPECT_EQ(skeleton.m_nResult, 0) << "the load fails";
}

TEST_P(AnimationMalformed, FailsToLoad)
{
    Loaded<CAnimation> animation(GetParam().pszFile);
    EXPECT_EQ(animation.m_nResult, 0) << "the load fails";
}

INSTANTIATE_TEST_SUITE_P(Table, SkeletonMalformed, testing::ValuesIn(g_aSkeletons),
                         [](const testing::TestParamInfo<MalformedCase>& info)
                         { return "Case" + std::to_string(info.index); });
INSTANTIATE_TEST_SUITE_P(Table, AnimationMalformed, testing::ValuesIn(g_aAnimations),
                         [](const testing::TestParamInfo<MalformedCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(Skeleton, BoneMeshHasParentLinesAndRootCrosses)
{
    Loaded<CSkeleton> skeleton(g_pszArm);
    ASSERT_EQ(skeleton.m_nResult, 1);
    ASSERT_EQ(skeleton->GetBoneCount(), 3) << "bones beyond the count are ignored";
    CMesh* pMesh = skeleton->GetBoneMesh();
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetVertexCount(), 3u + 6u) << "three bones and one root cross";
    EXPECT_EQ(pMesh->GetIndexCount(), 2u * 2u + 6u);
    EXPECT_EQ(pMesh->GetPrimitiveType(), CMesh::PRIMITIVE_LINES);
    // The pairs 1-0 and 2-1 join a child to its parent. The vertices 3 to 8 come after those of
    // the bones and form the root's cross as three separate lines.
    const uint16_t* pIndices = pMesh->GetIndices();
    const uint16_t anExpected[10] = {1, 0, 2, 1, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pIndices[i], anExpected[i]) << "index " << i;
    ExpectNear(pMesh->GetPositions(0)[4], CVector3(2, 1, 0), "the cross's +x end");
    EXPECT_EQ(skeleton->GetBoneRecord(0)->m_anVertices.GetCount(), 7)
        << "the root's own vertex and its cross follow it";
}

TEST(Skeleton, RootRotationTurnsItsVerticesAboutThePivot)
{
    Loaded<CSkeleton> skeleton(g_pszArm);
    ASSERT_EQ(skeleton.m_nResult, 1);
    // The turn is about the bone's own position and not about the origin. Vertex 4 lies (1, 0, 0)
    // from the pivot (1, 1, 0); a quarter turn makes that (0, 1, 0), so the vertex lands on (1, 2,
    // 0).
    ASSERT_EQ(skeleton->SetMatrix(0, CMatrix4::RotationZ(kQuarter), 1), 1);
    const CVector3* pDeformed = skeleton->GetBoneMesh()->GetPositions(0);
    ExpectNear(pDeformed[0], CVector3(1, 1, 0), "the pivot stays");
    ExpectNear(pDeformed[4], CVector3(1, 2, 0), "the cross's +x end turns a quarter about it");
    ExpectNear(pDeformed[6], CVector3(0, 1, 0), "the cross's +y end turns onto -x");
    ExpectNear(pDeformed[1], CVector3(1, 2, 0), "the child follows its parent");
    ExpectNear(pDeformed[2], CVector3(1, 3, 0), "and so does the grandchild");
    EXPECT_EQ(skeleton->SetMatrix(3, CMatrix4::Identity(), 1), 0) << "no bone 3";
}

TEST(Skeleton, ParentMatrixStandsFirst)
{
    Loaded<CSkeleton> skeleton(g_pszArm);
    ASSERT_EQ(skeleton.m_nResult, 1);
    skeleton->Translation(0, 0, 0, 5, 0);
    skeleton->RotationY(1, 0.5f, 0);
    CMatrix4 world;
    ASSERT_EQ(skeleton->GetBone(1, world), 1);
    // With row vectors the root's shift acts first, and the elbow then turns the shifted point
    // about (2, 1, 0). The point (2, 1, 0) goes to (2, 1, 5) and on to about (4.397, 1, 4.388); in
    // the other order it would end at (2, 1, 5).
    CMatrix4 expected = CMatrix4::Translation(0, 0, 5) * CMatrix4::Translation(-2, -1, 0) *
                        CMatrix4::RotationY(0.5f) * CMatrix4::Translation(2, 1, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(world.m[i][j], expected.m[i][j], 1e-5f) << i << ", " << j;
    // Translation replaces the earlier shift and does not add to it, so zeros take the 5 away
    // again while the elbow keeps its turn. The hand's matrix reflects this with no further call
    // in between.
    skeleton->Translation(0, 0, 0, 0, 0);
    ASSERT_EQ(skeleton->GetBone(2, world), 1);
    ExpectNear(CVector3(3, 1, 0) * world,
               CVector3(3, 1, 0) * (CMatrix4::Translation(-2, -1, 0) * CMatrix4::RotationY(0.5f) *
                                    CMatrix4::Translation(2, 1, 0)),
               "changing the root updates the grandchild too");
    EXPECT_EQ(skeleton->GetBone(-1, world), 0);
}

TEST(Skeleton, LongChainLoads)
{
    // Bone i has bone i - 1 as its parent, so the hierarchy is 20000 levels deep. Code that called
    // itself once per level would need as many nested calls.
    std::string s = "skeleton chain 20000 { bone b -1 0 0 0";
    for (int i = 1; i < 20000; ++i)
        s += " bone b " + std::to_string(i - 1) + " " + std::to_string(i) + " 0 0";
    s += " }";
    Loaded<CSkeleton> skeleton(s);
    ASSERT_EQ(skeleton.m_nResult, 1) << "a deep hierarchy needs no deep stack";
    skeleton->Translation(0, 1, 0, 0, 1);
    CMatrix4 world;
    ASSERT_EQ(skeleton->GetBone(19999, world), 1);
    ExpectNear(CVector3() * world, CVector3(1, 0, 0), "the last bone follows the root");
}

TEST(Skeleton, SkinningSkipsBonesItDoesNotHave)
{
    Loaded<CSkeleton> skeleton(g_pszArm);
    ASSERT_EQ(skeleton.m_nResult, 1);
    skeleton->Translation(0, 10, 0, 0, 0);
    Loaded<CMesh> mesh("mesh skin 2 1 1 1 { vertexlist { vertex 0 1 0 0 vertex 1 2 0 0 } "
                       "normallist { normal 0 0 1 0 normal 1 0 1 0 } "
                       "weightlist { weight 0 2 0 0.5 200 0.5 weight 1 2 0 0.25 2 0.75 } "
                       "indexlist { index 0 0 } }");
    ASSERT_EQ(mesh.m_nResult, 1);
    ASSERT_EQ(mesh->Update(skeleton.m_p), 1);
    const CVector3* p = mesh->GetPositions(0);
    // Bone 0 moves vertex 0 from x = 1 to 11 and counts for half, which gives 5.5. The half that
    // belongs to bone 200 is lost; handing it to bone 0 would give 11.
    ExpectNear(p[0], CVector3(5.5f, 0, 0), "half of the moved vertex; bone 200 is skipped");
    // Bone 2 inherits the root's shift, so both influences see x = 12: 0.25 x 12 + 0.75 x 12 = 12.
    ExpectNear(p[1], CVector3(12.0f, 0, 0), "the two influences add up");
    ExpectNear(mesh->GetNormals(0)[1], CVector3(0, 1, 0), "normals are not translated");
}

TEST(Animation, SampleBetweenKeys)
{
    Loaded<CAnimation> animation("animation walk 3 {\r\n"
                                 "  time 1\r\n"
                                 "  channel tx { bone 0 axis x start_time 0 end_time 1 "
                                 "framerate 4 keyframes 4 keys 0 10 20 30 }\r\n"
                                 "  channel bad { bone 0 axis w keyframes 2 keys 5 5 }\r\n"
                                 "}\r\n");
    ASSERT_EQ(animation.m_nResult, 1);
    ASSERT_EQ(animation->GetChannelCount(), 3) << "the announced count sizes the table";
    EXPECT_EQ(animation->GetChannel(1)->m_eAxis, 0) << "an unknown axis word drives nothing";
    CMatrix4 m;
    animation->Start();
    // The frame number is 0.375 x 4 = 1.5, so keys 1 and 2 are mixed in equal parts: 10 + 0.5 x
    // (20 - 10) = 15.
    animation->GetMatrixAt(0, 0.375f, m);
    EXPECT_NEAR(m.m[3][0], 15.0f, 1e-5f) << "i = 1, u = 0.5";
    // Here 0.8 x 4 = 3.2 falls after the last key, number 3. The component becomes 0; the last
    // key's 30 is not held.
    animation->GetMatrixAt(0, 0.8f, m);
    EXPECT_EQ(m.m[3][0], 0.0f) << "no key after the fourth leaves the component at 0";
    animation->GetMatrixAt(1, 0.375f, m);
    EXPECT_TRUE(m == CMatrix4::Identity()) << "bone 1 has no channel";
    EXPECT_EQ(animation->IsRunning(), 1);
}

TEST(Animation, TurnsAndLaterChannelsOverwrite)
{
    Loaded<CAnimation> animation(
        "animation a 3 { time 2 "
        "channel y { bone 2 axis yaw start_time 0 end_time 2 framerate 1 keyframes 2 "
        "keys 0 1 } "
        "channel t { bone 2 axis z start_time 0 end_time 2 framerate 1 keyframes 2 keys 3 3 } "
        "channel t2 { bone 2 axis z start_time 0 end_time 2 framerate 1 keyframes 2 keys 7 7 } }");
    ASSERT_EQ(animation.m_nResult, 1);
    CMatrix4 m;
    // GetMatrixAt gives a matrix although Start was not called. Halfway between the keys 0 and 1
    // the yaw is 0.5 radians, and the second z channel replaces the 3 with 7, so the two do not
    // add up to 10.
    animation->GetMatrixAt(2, 0.5f, m);
    CMatrix4 expected = CMatrix4::RotationYawPitchRoll(0.5f, 0, 0) * CMatrix4::Translation(0, 0, 7);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m.m[i][j], expected.m[i][j], 1e-5f) << i << ", " << j;
}

TEST(Animation, HugeFrameNumbersKeepTheComponent)
{
    Loaded<CAnimation> animation("animation a 1 { time 1e30 channel c { bone 0 axis x "
                                 "start_time 0 end_time 1e30 framerate 1e30 keyframes 2 keys 1 "
                                 "2 } }");
    ASSERT_EQ(animation.m_nResult, 1);
    CMatrix4 m;
    // The time lies inside the length, so the length does not rule the sample out. The frame
    // number, 1e20 x 1e30 = 1e50, exceeds the range of a float, about 3.4e38, and that of an
    // integer. Converting such a value to an integer is undefined in C++, so its range has to be
    // checked first.
    animation->GetMatrixAt(0, 1e20f, m);
    EXPECT_EQ(m.m[3][0], 0.0f) << "a frame far beyond the keys changes nothing";
}

TEST(Animation, EmptyBlockAndTimeOutsideStop)
{
    Loaded<CAnimation> empty("animation a 0 { }");
    EXPECT_EQ(empty.m_nResult, 1) << "an empty block loads";

    Loaded<CAnimation> animation("animation a 1 { time 1 channel c { bone 0 axis y start_time 0 "
                                 "end_time 1 framerate 2 keyframes 2 keys 4 4 } }");
    ASSERT_EQ(animation.m_nResult, 1);
    Loaded<CSkeleton> skeleton(g_pszArm);
    ASSERT_EQ(skeleton.m_nResult, 1);
    EXPECT_EQ(skeleton->UpdateBones(animation.m_p, 0.25f, 1), 0) << "not started";
    animation->Start();
    // Both keys are 4, so the lift is 4 at whatever point between them the sample falls.
    ASSERT_EQ(skeleton->UpdateBones(animation.m_p, 0.25f, 1), 1);
    CMatrix4 world;
    skeleton->GetBone(2, world);
    EXPECT_NEAR(world.m[3][1], 4.0f, 1e-5f) << "the root's lift reaches the hand";
    CMatrix4 m;
    // This call is more than a query: a time past the length of 1 also stops the animation. The
    // UpdateBones call after it therefore returns 0 and leaves the last pose in place.
    animation->GetMatrixAt(0, 1.5f, m);
    EXPECT_TRUE(m == CMatrix4::Identity()) << "beyond the length is the identity";
    EXPECT_EQ(animation->IsRunning(), 0) << "and stops the animation";
    EXPECT_EQ(skeleton->UpdateBones(animation.m_p, 0.25f, 1), 0);
    skeleton->GetBone(2, world);
    EXPECT_NEAR(world.m[3][1], 4.0f, 1e-5f) << "the bones stay as they were";
}
