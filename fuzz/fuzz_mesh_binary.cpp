// Binary meshes from any input (the magic is not required of the fuzzer's
// bytes: the binary reader is fed directly), then every promised entry read
// and the mesh skinned (see MeshFuzz.h).
#include "MeshFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CMesh* pMesh = new CMesh;
    if (pMesh->InitFromBinary(pData, nSize))
        TouchMesh(pMesh);
    pMesh->Release();
    return 0;
}
