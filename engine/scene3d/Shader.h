#pragma once

// How a mesh is drawn: passes of fixed-function render states, each with
// texture stages. Material colours and texture transforms are waves, so they
// can pulse over time. The numbers stored for blend factors, fill, shade and
// cull modes, addressing, coordinate generation, stage operations and their
// arguments are those of the render device's enumerations.
//
// Script: "shader" name passes { ... } with "type", "pass" name stages { ... }
// and inside a pass "blend", "fill", "shade", "cull", "lighting", the colour
// words and "stage" name { ... }. Words nobody knows are skipped at every
// level; pass and stage blocks beyond the announced counts are ignored.
//
// Failure policy: Init fails when a required word or block is missing, when a
// table word is unknown, and when a count is negative or larger than
// MAX_PASSES or MAX_STAGES (such a count only sizes empty tables, so it would
// buy nothing but memory). A missing texture leaves its stage without one.
// Nothing is logged here; a missing file is logged by the file system.

#include "engine/Export.h"
#include "engine/command/Script.h"
#include "engine/core/Class.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"
#include "engine/scene3d/WaveFunc.h"

class CTexture;

class ENGINE_API CShader : public CResource
{
    DECLARE_CLASS(CShader)
public:
    enum
    {
        MAX_PASSES = 64,
        MAX_STAGES = 8, // the texture stages a device can have
    };

    struct Stage
    {
        CTexture* m_pTexture; // holds one reference, or null
        int m_nAddressU;      // 1 wrap, 2 mirror, 3 clamp
        int m_nAddressV;
        unsigned int m_nTexCoord; // low 16 bits: coordinate set; high bits: generation mode
        int m_bTransform;
        CWaveFunc m_aTransform[5]; // scale u, scale v, rotation, translation u, translation v
        int m_nColorOp;
        int m_nColorArg1;
        int m_nColorArg2;
        int m_nAlphaOp;
        int m_nAlphaArg1;
        int m_nAlphaArg2;
    };

    struct Pass
    {
        CTArray<Stage> m_aStages;
        int m_bBlending;
        int m_nSrcBlend;
        int m_nDestBlend;
        int m_nCullMode;
        int m_nFillMode;
        int m_nShadeMode;
        int m_bLighting;
        CWaveFunc m_aDiffuse[4]; // red, green, blue, alpha
        CWaveFunc m_aSpecular[4];
        CWaveFunc m_aAmbient[4];
        CWaveFunc m_aEmissive[4];
        CWaveFunc m_Power;
    };

    CShader();
    ~CShader() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    // Releases every stage's texture and removes all passes.
    void Exit() override;

    // Builds the shader from a loaded script; textures are loaded through the
    // file system, or left out when it is null.
    int InitFromScript(const CScript& script, CFileSystem* pFileSys);

    int GetNumPasses() const { return m_aPasses.GetCount(); }
    Pass* GetPass(int nPass);
    int GetNumStages(int nPass) const;
    Stage* GetStage(int nPass, int nStage);
    int IsTransparent() const { return m_bTransparent; }

    // Adds passes with their defaults or removes them from the end.
    int SetNumPasses(int nCount);
    // The same for the stages of one pass; 0 when the pass does not exist.
    int SetNumStages(int nPass, int nCount);
    int EnableLighting(int nPass, int bEnable);
    int EnableBlending(int nPass, int bEnable);
    int SetBlendFactors(int nPass, int nSource, int nDest);
    int SetCullMode(int nPass, int nMode);
    int SetFillMode(int nPass, int nMode);
    int SetShadeMode(int nPass, int nMode);

private:
    int ParsePass(const CScript& script, CScript::Block block, int nPass, CFileSystem* pFileSys);

    CTArray<Pass> m_aPasses;
    int m_bTransparent;
};
