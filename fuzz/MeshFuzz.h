#pragma once

// What the two mesh targets check after a load: every entry that the counts
// promise is read (the address sanitizer catches a short array), and a
// skinned mesh is deformed by a small skeleton whose bone count is below
// many of the bone indices a file can hold.
#include "engine/command/Script.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/Skeleton.h"

#include <cstring>

inline void TouchMesh(CMesh* pMesh)
{
    volatile float fSum = 0.0f;
    const unsigned int nFrames = pMesh->GetFrameCount();
    const unsigned int nPerFrame = pMesh->GetVertexFrameCount();
    for (unsigned int f = 0; f < nFrames && f < 4; ++f)
    {
        if (const CVector3* p = pMesh->GetPositions(f))
            for (unsigned int v = 0; v < nPerFrame; ++v)
                fSum = fSum + p[v].x;
        if (const CVector3* p = pMesh->GetNormals(f))
            for (unsigned int v = 0; v < nPerFrame; ++v)
                fSum = fSum + p[v].z;
        for (unsigned int s = 0; s < pMesh->GetUVSetCount(); ++s)
            if (const CVector2* p = pMesh->GetUVs(s, f))
                for (unsigned int v = 0; v < nPerFrame; ++v)
                    fSum = fSum + p[v].y;
        if (const uint32_t* p = pMesh->GetColors(f))
            for (unsigned int v = 0; v < nPerFrame; ++v)
                fSum = fSum + static_cast<float>(p[v]);
        if (const uint32_t* p = pMesh->GetSpeculars(f))
            for (unsigned int v = 0; v < nPerFrame; ++v)
                fSum = fSum + static_cast<float>(p[v]);
    }
    if (const uint16_t* p = pMesh->GetIndices())
        for (unsigned int i = 0; i < pMesh->GetIndexCount(); ++i)
            fSum = fSum + p[i];

    static const char s_szSkeleton[] = "skeleton s 2 { bone a -1 0 0 0 bone b 0 1 0 0 }";
    CScript script;
    script.InitFromText(s_szSkeleton, sizeof(s_szSkeleton) - 1);
    CSkeleton* pSkeleton = new CSkeleton;
    if (pSkeleton->InitFromScript(script))
    {
        pSkeleton->RotationZ(0, 0.5f, 0);
        pMesh->Update(pSkeleton);
        if (pMesh->GetVertexCount() > 0)
        {
            pMesh->UpdatePoint(0, CMatrix4::Identity());
            pMesh->UpdatePoint(pMesh->GetVertexCount() - 1, CMatrix4::Identity());
        }
        pMesh->UpdatePoint(pMesh->GetVertexCount(), CMatrix4::Identity());
    }
    pSkeleton->Release();
}
