/*
 * Reads a tree of bones from a text script, poses it through one local matrix per bone, and
 * maintains a line mesh that draws it. InitFromScript collects the bones, BuildOrder sorts them so
 * that parents come first, BuildBoneMesh makes the lines, and UpdateMatrices computes the world
 * matrices, in that order. Later changes write a local matrix and run UpdateMatrices, followed by
 * UpdateBoneMesh when the caller asks for it. The order arrays hold bone indices and positions, so
 * they are valid only for the bones they were built from.
 */
#include "engine/scene3d/Skeleton.h"

#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Mesh.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_CLASS(CSkeleton, CResource);

namespace
{
const unsigned int MAX_TOKEN = 1024;

int ParseInt(const char* psz, long& nOut)
{
    if (psz == nullptr)
        return 0;
    // strtol reports an overflow through errno but never clears it, so an older error would
    // otherwise count as a failure here.
    errno = 0;
    nOut = strtol(psz, nullptr, 10);
    return errno == 0;
}
} // namespace

CSkeleton::CSkeleton() : m_pBoneMesh(nullptr) {}

CSkeleton::~CSkeleton()
{
    Exit();
}

int CSkeleton::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    Exit();
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script);
}

// Empties the vertex lists while their bones can still be reached, then the bones. The order
// arrays go too, because UpdateMatrices would otherwise index bones that no longer exist.
void CSkeleton::FreeBones()
{
    for (int i = 0; i < m_aBones.GetCount(); ++i)
        m_aBones[i].m_anVertices.RemoveAll();
    m_aBones.RemoveAll();
    m_anOrder.RemoveAll();
    m_anOrderPos.RemoveAll();
    m_anSubtreeEnd.RemoveAll();
}

void CSkeleton::Exit()
{
    if (m_pBoneMesh)
        m_pBoneMesh->Release();
    // Exit runs repeatedly, from Init, InitFromScript and the destructor; the null keeps the mesh
    // from being released twice.
    m_pBoneMesh = nullptr;
    FreeBones();
}

int CSkeleton::InitFromScript(const CScript& script)
{
    Exit();
    char szToken[MAX_TOKEN];
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    const char* psz = script.GetNextToken(szToken, sizeof(szToken), cursor);
    // The head is the word, a name that is not kept, the bone count and a block. Unlike shader
    // words, these are case-sensitive.
    if (psz == nullptr || strcmp(psz, "skeleton") != 0 ||
        script.GetNextToken(szToken, sizeof(szToken), cursor) == nullptr)
        return 0;
    long nAnnounced;
    CScript::Block body;
    if (!ParseInt(script.GetNextToken(szToken, sizeof(szToken), cursor), nAnnounced) ||
        nAnnounced < 0 || !script.GetNextBlock(body, cursor))
        return 0;

    // Bones are added as their entries are read, so the announced count never
    // sizes memory that the file does not fill.
    while (m_aBones.GetCount() < nAnnounced &&
           (psz = script.GetNextToken(szToken, sizeof(szToken), body)) != nullptr)
    {
        if (strcmp(psz, "bone") != 0)
            continue;
        long nParent;
        float af[3];
        if (script.GetNextToken(szToken, sizeof(szToken), body) == nullptr ||
            !ParseInt(script.GetNextToken(szToken, sizeof(szToken), body), nParent))
            return 0;
        for (float& f : af)
        {
            psz = script.GetNextToken(szToken, sizeof(szToken), body);
            if (psz == nullptr)
                return 0;
            f = static_cast<float>(atof(psz));
        }
        // A parent may be listed after its child, so the index is checked against the announced
        // count and not the bones read so far. With three bones announced, -1 (a root) to 2 are
        // accepted; loops are left to BuildOrder.
        if (nParent < -1 || nParent >= nAnnounced)
            return 0;
        Bone& bone = m_aBones[m_aBones.AddCount(1)];
        bone.m_nParent = static_cast<int>(nParent);
        bone.m_mLocal = CMatrix4::Identity();
        bone.m_mWorld = CMatrix4::Identity();
        bone.m_vPosition = CVector3(af[0], af[1], af[2]);
    }
    // Every announced bone must be there, because a parent index may refer to any of them and
    // BuildOrder uses it without another check.
    if (m_aBones.GetCount() < nAnnounced)
        return 0;
    if (!BuildOrder() || !BuildBoneMesh())
        return 0;
    // All local matrices are still the identity, so this gives the rest pose.
    UpdateMatrices(-1);
    return 1;
}

int CSkeleton::BuildOrder()
{
    const int n = m_aBones.GetCount();
    // Children of each bone in index order, then a walk from the roots; a
    // bone the walk never reaches sits on a cycle of parents.
    std::vector<std::vector<int>> aChildren(n);
    for (int i = 0; i < n; ++i)
        if (m_aBones[i].m_nParent >= 0)
            aChildren[m_aBones[i].m_nParent].push_back(i);

    // The three arrays must be empty on entry, which Exit has ensured.
    m_anOrder.SetSize(n);
    m_anOrderPos.AddCount(n);
    m_anSubtreeEnd.AddCount(n);
    // Depth first without recursion, since a chain of bones may be as long
    // as the table: an entry b >= 0 visits b, -1 - b closes b's subtree.
    std::vector<int> anStack;
    for (int r = 0; r < n; ++r)
    {
        if (m_aBones[r].m_nParent >= 0)
            continue;
        // For parents -1, 0, 0, 1 the walk gives the order 0, 1, 3, 2. Bone 1 then has position 1
        // and subtree end 3, a stretch holding bones 1 and 3.
        anStack.push_back(r);
        while (!anStack.empty())
        {
            int b = anStack.back();
            anStack.pop_back();
            if (b < 0)
            {
                m_anSubtreeEnd[-1 - b] = m_anOrder.GetCount();
                continue;
            }
            m_anOrderPos[b] = m_anOrder.Add(b);
            // The closing entry goes below the children on the stack, so it comes up after all of
            // them have been visited.
            anStack.push_back(-1 - b);
            // Pushed in reverse, so that the child with the lowest index is popped first.
            for (auto it = aChildren[b].rbegin(); it != aChildren[b].rend(); ++it)
                anStack.push_back(*it);
        }
    }
    return m_anOrder.GetCount() == n;
}

// Vertices 0 to n - 1 are the bone positions, followed by six cross points for each root. Four
// bones with one root need 4 + 6 = 10 vertices and 2 * 3 + 6 = 12 indices. Expects m_pBoneMesh to
// be null, since it is overwritten without a release.
int CSkeleton::BuildBoneMesh()
{
    const int n = m_aBones.GetCount();
    int nWithParent = 0, nCrosses = 0;
    for (int i = 0; i < n; ++i)
        (m_aBones[i].m_nParent >= 0 ? nWithParent : nCrosses)++;
    // Crosses go on the root bones, so the mesh is sized by them.
    const long nVertices = static_cast<long>(n) + 6L * nCrosses;
    const long nIndices = 2L * nWithParent + 6L * nCrosses;
    // Checked before anything is built, because the vertex numbers are narrowed to 16 bits below.
    if (nVertices > CMesh::MAX_INDICES || nIndices > CMesh::MAX_INDICES)
        return 0;

    std::vector<CVector3> aVertices(static_cast<size_t>(nVertices));
    std::vector<uint16_t> anIndices;
    anIndices.reserve(static_cast<size_t>(nIndices));
    for (int b = 0; b < n; ++b)
    {
        aVertices[b] = m_aBones[b].m_vPosition;
        // A bone lists the vertices that move with it. A line to the parent therefore has one end
        // on each bone's matrix.
        m_aBones[b].m_anVertices.Add(b);
    }
    for (int b = 0; b < n; ++b)
    {
        if (m_aBones[b].m_nParent < 0)
            continue;
        anIndices.push_back(static_cast<uint16_t>(b));
        anIndices.push_back(static_cast<uint16_t>(m_aBones[b].m_nParent));
    }
    int nNext = n;
    for (int b = 0; b < n; ++b)
    {
        if (m_aBones[b].m_nParent >= 0)
            continue;
        const CVector3& p = m_aBones[b].m_vPosition;
        // Three lines through the root, each reaching one unit to both sides along an axis;
        // neighbouring points form a pair.
        const CVector3 aCross[6] = {
            {p.x - 1, p.y, p.z}, {p.x + 1, p.y, p.z}, {p.x, p.y - 1, p.z},
            {p.x, p.y + 1, p.z}, {p.x, p.y, p.z - 1}, {p.x, p.y, p.z + 1},
        };
        for (const CVector3& v : aCross)
        {
            aVertices[nNext] = v;
            anIndices.push_back(static_cast<uint16_t>(nNext));
            m_aBones[b].m_anVertices.Add(nNext);
            ++nNext;
        }
    }

    m_pBoneMesh = new CMesh;
    m_pBoneMesh->Create(static_cast<unsigned int>(nVertices), static_cast<unsigned int>(nIndices),
                        1, 1, CMesh::PRIMITIVE_LINES);
    // A skeleton without bones is valid and gets an empty mesh, with no data to hand over.
    if (nVertices > 0)
        m_pBoneMesh->SetPositions(aVertices.data(), static_cast<unsigned int>(nVertices));
    if (nIndices > 0)
        m_pBoneMesh->SetIndices(anIndices.data(), static_cast<unsigned int>(nIndices));
    return 1;
}

const CSkeleton::Bone* CSkeleton::GetBoneRecord(int nBone) const
{
    return nBone >= 0 && nBone < m_aBones.GetCount() ? &m_aBones[nBone] : nullptr;
}

// Copies out the world matrix, not the local one. For an unknown bone m is left untouched.
int CSkeleton::GetBone(int nBone, CMatrix4& m) const
{
    const Bone* pBone = GetBoneRecord(nBone);
    if (pBone == nullptr)
        return 0;
    m = pBone->m_mWorld;
    return 1;
}

// Applies the local matrix about the bone's rest position: move it to the origin, transform, move
// back. With a half turn about z at (0, 10, 0), the point (0, 12, 0) goes to (0, 2, 0), (0, -2, 0)
// and then (0, 8, 0). The parent's world matrix must already be up to date.
void CSkeleton::ComputeWorld(int nBone)
{
    Bone& bone = m_aBones[nBone];
    CMatrix4 m = CMatrix4::Translation(-bone.m_vPosition) * bone.m_mLocal *
                 CMatrix4::Translation(bone.m_vPosition);
    // The parent's matrix stands first: stored poses were made this way.
    bone.m_mWorld = bone.m_nParent >= 0 ? m_aBones[bone.m_nParent].m_mWorld * m : m;
}

void CSkeleton::UpdateMatrices(int nBone)
{
    // The order puts every parent before its children, and a bone's subtree
    // right after it, so one pass over a stretch of it is enough.
    int nBegin = 0, nEnd = m_anOrder.GetCount();
    // A negative index means all bones. Otherwise only the bone and its descendants are computed,
    // which relies on its ancestors being current.
    if (nBone >= 0)
    {
        if (nBone >= m_aBones.GetCount())
            return;
        nBegin = m_anOrderPos[nBone];
        nEnd = m_anSubtreeEnd[nBone];
    }
    for (int i = nBegin; i < nEnd; ++i)
        ComputeWorld(m_anOrder[i]);
}

void CSkeleton::UpdateBoneMesh()
{
    if (m_pBoneMesh == nullptr)
        return;
    for (int b = 0; b < m_aBones.GetCount(); ++b)
    {
        const Bone& bone = m_aBones[b];
        // A vertex is listed by exactly one bone, so it is updated once per call.
        for (int i = 0; i < bone.m_anVertices.GetCount(); ++i)
            m_pBoneMesh->UpdatePoint(static_cast<unsigned int>(bone.m_anVertices[i]),
                                     bone.m_mWorld);
    }
}

// Replaces the local matrix; nothing accumulates, so RotationX followed by RotationY on one bone
// leaves just the second. The mesh update walks all bones, so when posing several it is cheaper to
// pass bUpdateMesh on the last call only.
int CSkeleton::SetMatrix(int nBone, const CMatrix4& m, int bUpdateMesh)
{
    if (nBone < 0 || nBone >= m_aBones.GetCount())
        return 0;
    m_aBones[nBone].m_mLocal = m;
    UpdateMatrices(nBone);
    if (bUpdateMesh)
        UpdateBoneMesh();
    return 1;
}

int CSkeleton::RotationX(int nBone, float fAngle, int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::RotationX(fAngle), bUpdateMesh);
}

int CSkeleton::RotationY(int nBone, float fAngle, int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::RotationY(fAngle), bUpdateMesh);
}

int CSkeleton::RotationZ(int nBone, float fAngle, int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::RotationZ(fAngle), bUpdateMesh);
}

int CSkeleton::RotationYawPitchRoll(int nBone, float fYaw, float fPitch, float fRoll,
                                    int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::RotationYawPitchRoll(fYaw, fPitch, fRoll), bUpdateMesh);
}

// The components are taken as yaw, pitch and roll in that order, so x is the yaw.
int CSkeleton::RotationYawPitchRoll(int nBone, const CVector3& v, int bUpdateMesh)
{
    return RotationYawPitchRoll(nBone, v.x, v.y, v.z, bUpdateMesh);
}

// ComputeWorld applies the scale about the bone's position, so the joint itself stays put while
// its surroundings and child bones scale.
int CSkeleton::Scaling(int nBone, float fX, float fY, float fZ, int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::Scaling(fX, fY, fZ), bUpdateMesh);
}

int CSkeleton::Scaling(int nBone, const CVector3& v, int bUpdateMesh)
{
    return Scaling(nBone, v.x, v.y, v.z, bUpdateMesh);
}

// The moves to and from the bone's position cancel out here, leaving the plain offset for the bone
// and its subtree.
int CSkeleton::Translation(int nBone, float fX, float fY, float fZ, int bUpdateMesh)
{
    return SetMatrix(nBone, CMatrix4::Translation(fX, fY, fZ), bUpdateMesh);
}

int CSkeleton::Translation(int nBone, const CVector3& v, int bUpdateMesh)
{
    return Translation(nBone, v.x, v.y, v.z, bUpdateMesh);
}

// Poses all bones from the animation, matched by index. Without a running animation it returns 0
// and keeps the current pose.
int CSkeleton::UpdateBones(CAnimation* pAnimation, float fTime, int bUpdateMesh)
{
    if (pAnimation == nullptr || !pAnimation->IsRunning())
        return 0;
    // The local matrices are written directly and followed by one full update. Going through
    // SetMatrix would recompute a subtree per bone: for a chain of 100 bones, 5050 matrices
    // instead of 100.
    for (int b = 0; b < m_aBones.GetCount(); ++b)
        pAnimation->GetMatrixAt(b, fTime, m_aBones[b].m_mLocal);
    UpdateMatrices(-1);
    if (bUpdateMesh)
        UpdateBoneMesh();
    return 1;
}
