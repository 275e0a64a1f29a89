// Text meshes from any input, then every promised entry read and the mesh
// skinned (see MeshFuzz.h).
#include "MeshFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CMesh* pMesh = new CMesh;
    if (pMesh->InitFromScript(script))
        TouchMesh(pMesh);
    pMesh->Release();
    return 0;
}
