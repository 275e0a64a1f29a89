// Shader scripts from any text: the passes and stages are built and every
// wave of each is evaluated, so that every record the counts promise is
// really there.
#include "engine/command/Script.h"
#include "engine/scene3d/Shader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CShader* pShader = new CShader;
    pShader->InitFromScript(script, nullptr);
    volatile float fSum = 0.0f;
    for (int p = 0; p < pShader->GetNumPasses(); ++p)
    {
        const CShader::Pass* pPass = pShader->GetPass(p);
        for (int i = 0; i < 4; ++i)
            fSum = fSum + pPass->m_aDiffuse[i].Solve(0.5f) + pPass->m_aSpecular[i].Solve(0.5f) +
                   pPass->m_aAmbient[i].Solve(0.5f) + pPass->m_aEmissive[i].Solve(0.5f);
        fSum = fSum + pPass->m_Power.Solve(0.5f);
        for (int s = 0; s < pShader->GetNumStages(p); ++s)
        {
            const CShader::Stage* pStage = pShader->GetStage(p, s);
            for (const CWaveFunc& wave : pStage->m_aTransform)
                fSum = fSum + wave.Solve(1.25f);
        }
    }
    pShader->Release();
    return 0;
}
