#pragma once

// A bone hierarchy: each bone has a parent (or none), a pivot point in model
// space, its own transform and the combined world transform, which is
// world(parent) x Translation(-pivot) x local x Translation(pivot); a root
// leaves out the parent's factor. The skeleton also builds a line mesh that
// shows the bones: a line from each bone to its parent, and a cross of three
// one-unit lines around each root bone.
//
// Script: "skeleton" name N { bone name parent x y z ... }; other words in the
// block are skipped, bones beyond N are ignored.
//
// Failure policy: Init fails for a missing file (logged by the file system),
// another first word, a missing block or value, fewer bone entries than
// announced, a parent index outside the table, and parents that form a
// cycle. The bone mesh holds 16-bit indices, so a skeleton whose mesh would
// need more than 65536 vertices or indices fails too. Nothing is logged.

#include "engine/Export.h"
#include "engine/command/Script.h"
#include "engine/core/Class.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"
#include "engine/scene3d/Matrix4.h"
#include "engine/scene3d/Vector3.h"

class CAnimation;
class CMesh;

class ENGINE_API CSkeleton : public CResource
{
    DECLARE_CLASS(CSkeleton)
public:
    struct Bone
    {
        int m_nParent; // -1 for a root
        CMatrix4 m_mLocal;
        CMatrix4 m_mWorld;
        CVector3 m_vPosition;      // the pivot, in model space
        CTArray<int> m_anVertices; // vertices of the bone mesh that follow this bone
    };

    CSkeleton();
    ~CSkeleton() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    // Destroys the bone mesh and empties the bone table.
    void Exit() override;

    // Builds the bones and the bone mesh from a loaded script.
    int InitFromScript(const CScript& script);

    int GetBoneCount() const { return m_aBones.GetCount(); }
    CMesh* GetBoneMesh() const { return m_pBoneMesh; }
    const Bone* GetBoneRecord(int nBone) const;
    // Copies the bone's world matrix; 0 for a bone the skeleton does not have.
    int GetBone(int nBone, CMatrix4& m) const;

    // Each replaces the bone's local matrix, updates the world matrices of the
    // bone and everything below it, and moves the bone mesh when asked; 0 for
    // a bone the skeleton does not have.
    int RotationX(int nBone, float fAngle, int bUpdateMesh);
    int RotationY(int nBone, float fAngle, int bUpdateMesh);
    int RotationZ(int nBone, float fAngle, int bUpdateMesh);
    int RotationYawPitchRoll(int nBone, float fYaw, float fPitch, float fRoll, int bUpdateMesh);
    int RotationYawPitchRoll(int nBone, const CVector3& v, int bUpdateMesh);
    int Scaling(int nBone, float fX, float fY, float fZ, int bUpdateMesh);
    int Scaling(int nBone, const CVector3& v, int bUpdateMesh);
    int Translation(int nBone, float fX, float fY, float fZ, int bUpdateMesh);
    int Translation(int nBone, const CVector3& v, int bUpdateMesh);
    int SetMatrix(int nBone, const CMatrix4& m, int bUpdateMesh);

    // Poses every bone from the animation at a time in seconds since it
    // began; 0 when the animation is not running.
    int UpdateBones(CAnimation* pAnimation, float fTime, int bUpdateMesh);

protected:
    // -1 for every bone; otherwise the bone and everything below it.
    void UpdateMatrices(int nBone);
    void UpdateBoneMesh();

private:
    int BuildOrder();
    int BuildBoneMesh();
    void ComputeWorld(int nBone);
    void FreeBones();

    CTArray<Bone> m_aBones;
    CMesh* m_pBoneMesh;
    // The bones with every parent before its children, each bone followed
    // by its whole subtree, roots and children in index order; and for each
    // bone the place in that order and the end of its subtree there.
    CTArray<int> m_anOrder;
    CTArray<int> m_anOrderPos;
    CTArray<int> m_anSubtreeEnd;
};
