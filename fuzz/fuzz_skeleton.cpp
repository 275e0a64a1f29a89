// Skeletons from any text: every bone is turned with the bone mesh updated,
// which walks every parent link and every bone's vertex list.
#include "engine/command/Script.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/Skeleton.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CSkeleton* pSkeleton = new CSkeleton;
    if (pSkeleton->InitFromScript(script))
    {
        if (pSkeleton->GetBoneMesh() == nullptr)
            abort();
        const int nBones = pSkeleton->GetBoneCount();
        for (int b = 0; b < nBones && b < 64; ++b)
            pSkeleton->RotationYawPitchRoll(b, 0.1f, 0.2f, 0.3f, 1);
        CMatrix4 m;
        if (nBones > 0 && !pSkeleton->GetBone(nBones - 1, m))
            abort();
        if (pSkeleton->GetBone(nBones, m))
            abort();
    }
    pSkeleton->Release();
    return 0;
}
