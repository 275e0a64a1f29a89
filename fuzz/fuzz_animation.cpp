// Animations from any text: sampled for several bones at times inside and
// outside the animation, and used to pose a small skeleton.
#include "engine/command/Script.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Skeleton.h"

#include <cstddef>
#include <cstdint>

// Returns 0 for refused text as well; a failure shows only as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CAnimation* pAnimation = new CAnimation;
    if (pAnimation->InitFromScript(script))
    {
        // The fixed times ignore the length: for an animation of length 0.5, the time 1.0 lies
        // past the end, while -1.0 lies before the start.
        const float afTimes[] = {
            0.0f, 0.375f, 1.0f, pAnimation->GetLength() * 0.5f, pAnimation->GetLength(), -1.0f};
        CMatrix4 m;
        // Bone numbers run from -1 to 3 whatever the animation holds, so lookups without a
        // matching bone are tried too.
        for (int b = -1; b < 4; ++b)
            for (float t : afTimes)
                pAnimation->GetMatrixAt(b, t, m);

        static const char s_szSkeleton[] = "skeleton s 3 { bone a -1 0 0 0 bone b 0 1 0 0 "
                                           "bone c 1 2 0 0 }";
        CScript skeletonScript;
        skeletonScript.InitFromText(s_szSkeleton, sizeof(s_szSkeleton) - 1);
        CSkeleton* pSkeleton = new CSkeleton;
        if (pSkeleton->InitFromScript(skeletonScript))
        {
            pAnimation->Start();
            pSkeleton->UpdateBones(pAnimation, 0.25f, 1);
        }
        // Released outside the if, so a skeleton that failed to load is given back as well.
        pSkeleton->Release();
    }
    pAnimation->Release();
    return 0;
}
