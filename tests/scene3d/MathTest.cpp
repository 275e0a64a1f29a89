/*
 * Checks the math types against values worked out by hand and against each other, within a small
 * tolerance. The matrix tests settle the conventions the others lean on: a point is a row vector
 * on the left of its matrix, so the left factor of a product acts first, and angles are in
 * radians. Quaternions are compared by turning them back into matrices, while planes, boxes and
 * the camera are probed with points whose distance or side is easy to work out.
 */
#include "engine/scene3d/BoundingVolume.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Line.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Plane.h"
#include "engine/scene3d/Quaternion.h"
#include "engine/scene3d/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// An absolute tolerance, fit for the values compared here: they stay around ten or below, where
// neighbouring floats lie less than 1e-6 apart.
const float kEpsilon = 1e-5f;

void ExpectNear(const CVector3& a, const CVector3& b, const char* pszWhat)
{
    EXPECT_NEAR(a.x, b.x, kEpsilon) << pszWhat;
    EXPECT_NEAR(a.y, b.y, kEpsilon) << pszWhat;
    EXPECT_NEAR(a.z, b.z, kEpsilon) << pszWhat;
}

void ExpectNear(const CMatrix4& a, const CMatrix4& b, const char* pszWhat)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], kEpsilon)
                << pszWhat << " at row " << i << " column " << j;
}
} // namespace

TEST(Matrix, RotationsTurnRowVectorsAsStored)
{
    const float a = 0.5f;
    const float c = std::cos(a), s = std::sin(a);
    ExpectNear(CVector3(0, 1, 0) * CMatrix4::RotationX(a), CVector3(0, c, s),
               "RotationX turns y towards z");
    ExpectNear(CVector3(1, 0, 0) * CMatrix4::RotationY(a), CVector3(c, 0, -s),
               "RotationY turns x away from z");
    ExpectNear(CVector3(1, 0, 0) * CMatrix4::RotationZ(a), CVector3(c, s, 0),
               "RotationZ turns x towards y");
    CMatrix4 t = CMatrix4::Translation(1, 2, 3);
    EXPECT_EQ(t.m[3][0], 1.0f) << "the translation sits in the fourth row";
    EXPECT_EQ(t.m[3][2], 3.0f);
}

TEST(Matrix, LeftFactorActsFirst)
{
    // The origin goes to (1, 0, 0) and the turn carries it on to (0, 1, 0). If the right factor
    // acted first, the turn would leave the origin alone and the result would be (1, 0, 0).
    CMatrix4 m = CMatrix4::Translation(1, 0, 0) * CMatrix4::RotationZ(1.5707964f);
    ExpectNear(CVector3(0, 0, 0) * m, CVector3(0, 1, 0),
               "translated to x = 1 first, then turned a quarter onto y");
}

TEST(Matrix, YawPitchRollTurnsAboutYTwice)
{
    const float fYaw = 0.3f, fPitch = 0.7f, fRoll = 1.1f;
    CMatrix4 m = CMatrix4::RotationYawPitchRoll(fYaw, fPitch, fRoll);
    ExpectNear(m,
               CMatrix4::RotationY(fYaw) * CMatrix4::RotationX(fPitch) * CMatrix4::RotationY(fRoll),
               "Y x X x Y");
    CMatrix4 z =
        CMatrix4::RotationY(fYaw) * CMatrix4::RotationX(fPitch) * CMatrix4::RotationZ(fRoll);
    // m[1][1] alone tells the two apart: it is cos 0.7, about 0.765, with the second Y turn, but
    // cos 0.7 x cos 1.1, about 0.347, with a Z turn.
    EXPECT_GT(std::fabs(m.m[0][0] - z.m[0][0]) + std::fabs(m.m[1][1] - z.m[1][1]), 0.01f)
        << "the third angle is not a turn about z";
}

TEST(Matrix, CoordinatesAreDividedByW)
{
    CMatrix4 m;
    m.m[3][3] = 2.0f;
    ExpectNear(CVector3(2, 4, 6) * m, CVector3(1, 2, 3), "w = 2 halves the point");
    CMatrix4 zero;
    zero.m[3][3] = 0.0f;
    ExpectNear(CVector3(2, 4, 6) * zero, CVector3(2, 4, 6), "w = 0 leaves the values undivided");
}

TEST(Matrix, InverseUndoesTheTransform)
{
    // The uneven scale gives a determinant of 2 x 3 x 4 = 24 and means that a mere transposed
    // rotation would not pass as the inverse.
    CMatrix4 m = CMatrix4::RotationYawPitchRoll(0.2f, 0.4f, 0.6f) * CMatrix4::Scaling(2, 3, 4) *
                 CMatrix4::Translation(5, -6, 7);
    CMatrix4 inverse;
    ASSERT_EQ(m.Invert(inverse), 1);
    ExpectNear(m * inverse, CMatrix4::Identity(), "M x M^-1");
    CMatrix4 singular = CMatrix4::Scaling(1, 0, 1);
    EXPECT_EQ(singular.Invert(inverse), 0) << "a flattening matrix has no inverse";
}

TEST(Quaternion, AgreesWithMatricesInOrderAndSense)
{
    CQuaternion qx = CQuaternion::RotationAxis(CVector3(1, 0, 0), 0.5f);
    CQuaternion qy = CQuaternion::RotationAxis(CVector3(0, 1, 0), 0.9f);
    ExpectNear(qx.ToMatrix(), CMatrix4::RotationX(0.5f), "same sense as RotationX");
    ExpectNear(qy.ToMatrix(), CMatrix4::RotationY(0.9f), "same sense as RotationY");
    ExpectNear((qx * qy).ToMatrix(), CMatrix4::RotationX(0.5f) * CMatrix4::RotationY(0.9f),
               "in a x b the rotation a acts first");
    CMatrix4 m = CMatrix4::RotationYawPitchRoll(0.3f, 0.2f, 0.1f);
    // The comparison is made on matrices because q and -q stand for the same rotation.
    ExpectNear(CQuaternion::FromMatrix(m).ToMatrix(), m, "matrix round trip");
    ExpectNear(CQuaternion::Slerp(CQuaternion(), qy, 0.5f).ToMatrix(), CMatrix4::RotationY(0.45f),
               "halfway is half the angle");
}

TEST(Plane, DistancesAndLineIntersection)
{
    // The points run from x towards y, so the normal is +z and z = 5 lies at +3. Swapping two of
    // the points would flip the sign.
    CPlane plane = CPlane::FromPoints(CVector3(0, 0, 2), CVector3(1, 0, 2), CVector3(0, 1, 2));
    EXPECT_NEAR(plane.DotCoord(CVector3(5, 5, 5)), 3.0f, kEpsilon) << "signed distance above";
    CVector3 hit;
    // Both points lie below the plane, at z = 0 and z = 1, so a hit at z = 2 shows that the line
    // runs on past them.
    ASSERT_EQ(plane.Intersect(CLine::FromPoints(CVector3(1, 1, 0), CVector3(1, 1, 1)), hit), 1);
    ExpectNear(hit, CVector3(1, 1, 2), "the line meets the plane at z = 2");
    EXPECT_EQ(plane.Intersect(CLine(CVector3(), CVector3(1, 0, 0)), hit), 0)
        << "a parallel line does not meet it";
    CLine line(CVector3(0, 0, 0), CVector3(2, 0, 0));
    EXPECT_NEAR(line.Distance(CVector3(3, 4, 0)), 4.0f, kEpsilon);
}

TEST(BoundingVolume, BoxSphereAndPlanes)
{
    CBoundingVolume volume;
    EXPECT_EQ(volume.IsEmpty(), 1);
    const CVector3 aPoints[] = {{-1, 0, 2}, {3, -2, 0}, {1, 4, 1}};
    volume.SetBoundingBox(aPoints, 3);
    ExpectNear(volume.GetMin(), CVector3(-1, -2, 0), "minimum corner");
    ExpectNear(volume.GetMax(), CVector3(3, 4, 2), "maximum corner");
    EXPECT_NEAR(volume.GetRadius(), CVector3(4, 6, 2).Length() * 0.5f, kEpsilon);
    EXPECT_EQ(volume.Classify(CPlane(1, 0, 0, -5)), -1) << "box wholly below x = 5";
    // A sphere of radius sqrt(56) / 2, about 3.742, around the box centre (1, 1, 1) would cross x
    // = -2, which is only 3 away. The answer 1 therefore has to come from the box itself.
    EXPECT_EQ(volume.Classify(CPlane(1, 0, 0, 2)), 1) << "box wholly above x = -2";
    EXPECT_EQ(volume.Classify(CPlane(1, 0, 0, 0)), 0) << "x = 0 cuts the box";
    CBoundingVolume moved = volume.Transformed(CMatrix4::Translation(10, 0, 0));
    ExpectNear(moved.GetMin(), CVector3(9, -2, 0), "moved box");
    EXPECT_EQ(volume.Intersects(moved), 0);
}

TEST(Camera, SeesWhatIsInFrontWithinTheFrustum)
{
    CCamera camera;
    // The eye looks along +z. At depth 10 a width of 90 degrees reaches 10 to either side, so x =
    // 50 is well out.
    camera.LookAt(CVector3(0, 0, -10), CVector3(0, 0, 0), CVector3(0, 1, 0));
    EXPECT_EQ(camera.IsVisible(CVector3(0, 0, 0)), 1) << "the point looked at";
    EXPECT_EQ(camera.IsVisible(CVector3(0, 0, -20)), 0) << "behind the eye";
    EXPECT_EQ(camera.IsVisible(CVector3(50, 0, 0)), 0) << "far outside the 90 degree width";
    EXPECT_EQ(camera.IsVisible(CVector3(0, 0, 2000)), 0) << "beyond the far plane";

    CCamera turned;
    turned.SetPositionAngles(CVector3(0, 0, 0), 1.5707964f, 0.0f, 0.0f);
    EXPECT_EQ(turned.IsVisible(CVector3(10, 0, 0)), 1) << "a quarter yaw looks along +x";
    EXPECT_EQ(turned.IsVisible(CVector3(0, 0, 10)), 0);
}
