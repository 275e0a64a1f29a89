/*
 * Turns a text script into passes of render states with texture stages, and lets callers change
 * those states afterwards. Init loads the script and hands it to InitFromScript, which sizes the
 * pass table, then goes down through ParsePass and ParseStage, one nested block at a time. Tables
 * must be sized before they are parsed into, because the parsers fill existing records and add
 * none. A stage owns one reference to its texture through a raw pointer, so whatever drops a stage
 * has to release it first; Exit does so by shrinking the shader to zero passes.
 */
#include "engine/scene3d/Shader.h"

#include "engine/graphics/Texture.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

IMPLEMENT_CLASS(CShader, CResource);

namespace
{
const unsigned int MAX_TOKEN = 1024;

// One entry of a word table. A null word ends the table, and no value may be -1, because LookUp
// returns that for a miss.
struct Keyword
{
    const char* pszWord;
    int nValue;
};

const Keyword g_aBlendWords[] = {
    {"zero", 0},     {"one", 1},         {"srccolor", 2},     {"invsrccolor", 3},
    {"srcalpha", 4}, {"invsrcalpha", 5}, {"dstalpha", 6},     {"invdstalpha", 7},
    {"dstcolor", 8}, {"invdstcolor", 9}, {"srcalphasat", 10}, {nullptr, 0},
};
const Keyword g_aShadeWords[] = {{"flat", 0}, {"gouraud", 1}, {nullptr, 0}};
const Keyword g_aCullWords[] = {{"none", 0}, {"cw", 1}, {"ccw", 2}, {nullptr, 0}};
const Keyword g_aFillWords[] = {{"point", 0}, {"wireframe", 1}, {"solid", 2}, {nullptr, 0}};
const Keyword g_aAddressWords[] = {{"wrap", 1}, {"mirror", 2}, {"clamp", 3}, {nullptr, 0}};
// The modes lie above the low 16 bits, so they can be combined with a coordinate set number in
// m_nTexCoord.
const Keyword g_aTexGenWords[] = {
    {"normal", 0},
    {"CAMERASPACENORMAL", 0x10000},
    {"CAMERASPACEPOSITION", 0x20000},
    {"CAMERASPACEREFLECTIONVECTOR", 0x30000},
    {nullptr, 0},
};
const Keyword g_aOperationWords[] = {
    {"DISABLE", 1},
    {"SELECTARG1", 2},
    {"SELECTARG2", 3},
    {"MODULATE", 4},
    {"MODULATE2X", 5},
    {"MODULATE4X", 6},
    {"ADD", 7},
    {"ADDSIGNED", 8},
    {"ADDSIGNED2X", 9},
    {"SUBTRACT", 10},
    {"ADDSMOOTH", 11},
    {"BLENDDIFFUSEALPHA", 12},
    {"BLENDTEXTUREALPHA", 13},
    {"BLENDFACTORALPHA", 14},
    {"BLENDTEXTUREALPHAPM", 15},
    {"BLENDCURRENTALPHA", 16},
    {"PREMODULATE", 17},
    {"MODULATEALPHA_ADDCOLOR", 18},
    {"MODULATECOLOR_ADDALPHA", 19},
    {"MODULATEINVALPHA_ADDCOLOR", 20},
    {"MODULATEINVCOLOR_ADDALPHA", 21},
    {"BUMPENVMAP", 22},
    {"BUMPENVMAPLUMINANCE", 23},
    {nullptr, 0},
};
// A modifier is part of the word and is matched as one token: TEXTURE is 2, its COMPLEMENT form 2
// + 16 = 18 and its ALPHAREPLICATE form 2 + 32 = 34.
const Keyword g_aArgumentWords[] = {
    {"DIFFUSE", 0},
    {"CURRENT", 1},
    {"TEXTURE", 2},
    {"SELECTMASK", 15},
    {"DIFFUSE|COMPLEMENT", 16},
    {"CURRENT|COMPLEMENT", 17},
    {"TEXTURE|COMPLEMENT", 18},
    {"SELECTMASK|COMPLEMENT", 31},
    {"DIFFUSE|ALPHAREPLICATE", 32},
    {"CURRENT|ALPHAREPLICATE", 33},
    {"TEXTURE|ALPHAREPLICATE", 34},
    {"SELECTMASK|ALPHAREPLICATE", 47},
    {nullptr, 0},
};

// -1 for a word outside the table.
int LookUp(const Keyword* pTable, const char* pszWord)
{
    // Case is ignored, and the first match wins. A result of 0 is a valid value, so callers have
    // to test for -1.
    for (; pTable->pszWord; ++pTable)
        if (strcasecmp(pTable->pszWord, pszWord) == 0)
            return pTable->nValue;
    return -1;
}

// Pairs the start of a wave word with its solver. No prefix in the table begins another one, so
// the order of the entries does not matter; a new entry has to keep that true.
struct WaveWord
{
    const char* pszPrefix;
    CWaveFunc::PFNSOLVER pfnSolver;
};

const WaveWord g_aWaveWords[] = {
    {"Sin", &CWaveFunc::Sin},
    {"Cos", &CWaveFunc::Cos},
    {"SawTooth", &CWaveFunc::SawTooth},
    {"InvSawTooth", &CWaveFunc::InvSawTooth},
    {"Rectangle", &CWaveFunc::Rectangle},
    {"Triangle", &CWaveFunc::Triangle},
};

// Walks one block of the script; every read of a required word goes through
// Word, which fails the parse when the block has run out.
class CShaderReader
{
public:
    // Both arguments are kept as references and must outlive the reader. Reads work on the
    // caller's block itself, so the caller's position is the reader's position.
    CShaderReader(const CScript& script, CScript::Block& block) : m_Script(script), m_Block(block)
    {
    }

    // Every read uses the same m_szToken, so a word has to be compared or converted before the
    // next read. Null means the block has run out, which ends the parse loops normally.
    const char* Next() { return m_Script.GetNextToken(m_szToken, sizeof(m_szToken), m_Block); }
    int Word(const char*& pszOut)
    {
        pszOut = Next();
        return pszOut != nullptr;
    }
    int Int(int& nOut)
    {
        const char* psz;
        if (!Word(psz))
            return 0;
        // Only a missing word fails. atoi reads text without leading digits as 0, and "2x" as 2.
        nOut = atoi(psz);
        return 1;
    }
    int Float(float& fOut)
    {
        const char* psz;
        if (!Word(psz))
            return 0;
        fOut = static_cast<float>(atof(psz));
        return 1;
    }
    int Table(const Keyword* pTable, int& nOut)
    {
        const char* psz;
        if (!Word(psz))
            return 0;
        // An unknown word leaves -1 in nOut as well as returning 0, so the caller's field is
        // already overwritten when the parse stops.
        nOut = LookUp(pTable, psz);
        return nOut != -1;
    }
    int Block(CScript::Block& out) { return m_Script.GetNextBlock(out, m_Block); }

    // One number (a constant's amplitude) or a wave word and four numbers.
    int Wave(CWaveFunc& wave)
    {
        const char* psz;
        if (!Word(psz))
            return 0;
        for (const WaveWord& w : g_aWaveWords)
        {
            // Only the length of the prefix is compared, so "Sinus" selects Sin just as "sin"
            // does.
            if (strncasecmp(psz, w.pszPrefix, strlen(w.pszPrefix)) != 0)
                continue;
            float fAmplitude, fWaveLength, fOffsetX, fOffsetY;
            // All four numbers are read before the wave is touched, so a wave cut short by the end
            // of the block keeps its former values. The reads also overwrite the word behind psz,
            // which is no longer needed here.
            if (!Float(fAmplitude) || !Float(fWaveLength) || !Float(fOffsetX) || !Float(fOffsetY))
                return 0;
            wave.SetSolver(w.pfnSolver);
            wave.SetAmplitude(fAmplitude);
            wave.SetWaveLength(fWaveLength);
            wave.SetOffsetX(fOffsetX);
            wave.SetOffsetY(fOffsetY);
            return 1;
        }
        // Starting from a fresh wave drops a solver set earlier. The word "0.5" thus gives the
        // default solver with amplitude 0.5, and a word that is neither a wave nor a number gives
        // amplitude 0.
        wave = CWaveFunc();
        wave.SetAmplitude(static_cast<float>(atof(psz)));
        return 1;
    }
    // Reads nCount waves in a row, each of one or five words: "1 0.5 0 Sin 1 2 0 0" fills four
    // waves from eight words. On failure the waves before the missing one keep their new values.
    int Waves(CWaveFunc* pWaves, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            if (!Wave(pWaves[i]))
                return 0;
        return 1;
    }

private:
    const CScript& m_Script;
    CScript::Block& m_Block;
    char m_szToken[MAX_TOKEN];
};

// Gives back the texture references of a pass before emptying its stage array, since the pointers
// are lost once the array is gone.
void ReleaseStages(CShader::Pass& pass)
{
    for (int i = 0; i < pass.m_aStages.GetCount(); ++i)
        if (pass.m_aStages[i].m_pTexture)
            pass.m_aStages[i].m_pTexture->Release();
    pass.m_aStages.RemoveAll();
}

// Meant for a pass just added to the array. On a pass that already has stages, the memset would
// wipe the array's own fields and lose the stages with their texture references. The waves are
// assigned after it because they need their constructed values, not zeros.
void SetPassDefaults(CShader::Pass& pass)
{
    memset(static_cast<void*>(&pass), 0, sizeof(pass));
    // Source factor one and destination factor zero replace what was drawn before. The other modes
    // are no culling, solid fill and gouraud shading; blending and lighting stay off from the
    // memset.
    pass.m_nSrcBlend = 1;
    pass.m_nDestBlend = 0;
    pass.m_nCullMode = 0;
    pass.m_nFillMode = 2;
    pass.m_nShadeMode = 1;
    for (int i = 0; i < 4; ++i)
    {
        pass.m_aDiffuse[i] = CWaveFunc();
        pass.m_aSpecular[i] = CWaveFunc();
        // Specular starts at amplitude 0, and ambient and emissive copy it, while diffuse keeps
        // the amplitude of a fresh wave.
        pass.m_aSpecular[i].SetAmplitude(0.0f);
        pass.m_aAmbient[i] = pass.m_aSpecular[i];
        pass.m_aEmissive[i] = pass.m_aSpecular[i];
    }
    pass.m_Power = CWaveFunc();
}

// Like SetPassDefaults, this is for new records only: the memset would drop a texture pointer
// without releasing it. nIndex becomes the coordinate set, so stage 1 reads set 1 unless the
// script says otherwise.
void SetStageDefaults(CShader::Stage& stage, int nIndex)
{
    memset(static_cast<void*>(&stage), 0, sizeof(stage));
    stage.m_nAddressU = 1;
    stage.m_nAddressV = 1;
    stage.m_nTexCoord = static_cast<unsigned int>(nIndex);
    for (int i = 0; i < 5; ++i)
    {
        stage.m_aTransform[i] = CWaveFunc();
        // The two scales keep the amplitude of a fresh wave; rotation and translation start at 0.
        if (i >= 2)
            stage.m_aTransform[i].SetAmplitude(0.0f);
    }
    // Operation 1 is DISABLE, so a stage stays off until its script gives a colorop. The arguments
    // are preset to CURRENT and TEXTURE.
    stage.m_nColorOp = 1;
    stage.m_nColorArg1 = 1;
    stage.m_nColorArg2 = 2;
    stage.m_nAlphaOp = 1;
    stage.m_nAlphaArg1 = 1;
    stage.m_nAlphaArg2 = 2;
}

// Fills one stage from its block. The block comes by value, so reading it does not move the
// caller's position. A repeated word overrides the earlier setting, and a return of 0 leaves the
// settings read so far in place.
int ParseStage(const CScript& script, CScript::Block block, CShader::Stage& stage,
               CFileSystem* pFileSys)
{
    CShaderReader r(script, block);
    const char* pszWord;
    while ((pszWord = r.Next()) != nullptr)
    {
        if (strcasecmp(pszWord, "address") == 0)
        {
            if (!r.Table(g_aAddressWords, stage.m_nAddressU) ||
                !r.Table(g_aAddressWords, stage.m_nAddressV))
                return 0;
        }
        else if (strcasecmp(pszWord, "colorop") == 0)
        {
            // The operation and both arguments are required for every operation, DISABLE included.
            if (!r.Table(g_aOperationWords, stage.m_nColorOp) ||
                !r.Table(g_aArgumentWords, stage.m_nColorArg1) ||
                !r.Table(g_aArgumentWords, stage.m_nColorArg2))
                return 0;
        }
        else if (strcasecmp(pszWord, "alphaop") == 0)
        {
            if (!r.Table(g_aOperationWords, stage.m_nAlphaOp) ||
                !r.Table(g_aArgumentWords, stage.m_nAlphaArg1) ||
                !r.Table(g_aArgumentWords, stage.m_nAlphaArg2))
                return 0;
        }
        else if (strcasecmp(pszWord, "tcgen") == 0)
        {
            int nMode;
            if (!r.Table(g_aTexGenWords, nMode))
                return 0;
            stage.m_nTexCoord |= static_cast<unsigned int>(nMode);
        }
        else if (strcasecmp(pszWord, "tcindex") == 0)
        {
            int nIndex;
            if (!r.Int(nIndex))
                return 0;
            // Replaces the coordinate set and keeps the generation mode, so tcindex and tcgen may
            // come in either order: mode 0x20000 with "tcindex 1" gives 0x20001.
            stage.m_nTexCoord = (stage.m_nTexCoord & 0xFFFF0000u) | (nIndex & 0xFFFFu);
        }
        else if (strcasecmp(pszWord, "tcmod") == 0)
        {
            if (!r.Waves(stage.m_aTransform, 5))
                return 0;
            // Set only after all five waves have been read.
            stage.m_bTransform = 1;
        }
        else if (strcasecmp(pszWord, "texture") == 0)
        {
            const char* pszName;
            if (!r.Word(pszName))
                return 0;
            // A second texture word replaces the first, whose reference has to be given back.
            // Clearing the pointer at once keeps the stage valid on the paths that load nothing.
            if (stage.m_pTexture)
                stage.m_pTexture->Release();
            stage.m_pTexture = nullptr;
            if (pFileSys == nullptr)
                continue;
            CResource* pResource = CResource::StaticConstructResource(CTexture::StaticGetClass(),
                                                                      pFileSys, pszName, nullptr);
            // The cache hands out whatever was loaded under the name; a
            // picture loaded as a plain surface is no texture for a stage.
            if (pResource && !pResource->IsKindOf(CTexture::StaticGetClass()))
            {
                pResource->Release();
                pResource = nullptr;
            }
            // The kind check above makes this cast valid; a null result passes through. The stage
            // takes over the reference and does not add another.
            stage.m_pTexture = static_cast<CTexture*>(pResource);
        }
    }
    return 1;
}
} // namespace

// A shader counts as transparent until a script declares it opaque.
CShader::CShader() : m_bTransparent(1) {}

CShader::~CShader()
{
    // The stages hold raw pointers, so their references are given back here. In a destructor the
    // virtual call resolves to this class's Exit.
    Exit();
}

int CShader::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    // Clearing first means that a script that fails to load leaves an empty shader, not the
    // previous one.
    Exit();
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script, pFileSys);
}

void CShader::Exit()
{
    SetNumPasses(0);
}

int CShader::InitFromScript(const CScript& script, CFileSystem* pFileSys)
{
    Exit();
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    CShaderReader r(script, cursor);
    const char* pszWord;
    int nPasses;
    CScript::Block body;
    // The head reads like "shader water 2 { ... }"; the name is required but not kept. The tests
    // run left to right, so nPasses is compared only once Int has set it, and a count of 65 is
    // refused before any pass is created.
    if (!r.Word(pszWord) || strcasecmp(pszWord, "shader") != 0 || !r.Word(pszWord) ||
        !r.Int(nPasses) || nPasses < 0 || nPasses > MAX_PASSES || !r.Block(body))
        return 0;
    SetNumPasses(nPasses);

    // A second reader with its own buffer walks the body. From here pszWord refers to words read
    // by b.
    CShaderReader b(script, body);
    int nPass = 0;
    while ((pszWord = b.Next()) != nullptr)
    {
        if (strcasecmp(pszWord, "type") == 0)
        {
            if (!b.Word(pszWord))
                return 0;
            // Any other type word is consumed and changes nothing.
            if (strcasecmp(pszWord, "transparent") == 0)
                m_bTransparent = 1;
            else if (strcasecmp(pszWord, "opaque") == 0)
                m_bTransparent = 0;
        }
        else if (strcasecmp(pszWord, "pass") == 0)
        {
            int nStages;
            CScript::Block passBlock;
            // These checks come before the test for a surplus pass, so even a pass that will be
            // ignored fails the parse when it announces nine stages.
            if (!b.Word(pszWord) || !b.Int(nStages) || nStages < 0 || nStages > MAX_STAGES ||
                !b.Block(passBlock))
                return 0;
            if (nPass < GetNumPasses())
            {
                // The stages must exist before ParsePass runs. Announced passes without a block of
                // their own keep their defaults and have no stages.
                SetNumStages(nPass, nStages);
                if (!ParsePass(script, passBlock, nPass, pFileSys))
                    return 0;
            }
            ++nPass;
        }
    }
    return 1;
}

// Fills pass nPass, which must exist. The reference to it stays valid because nothing below
// resizes m_aPasses. Stages are matched to blocks by position, since their names are read and
// dropped.
int CShader::ParsePass(const CScript& script, CScript::Block block, int nPass,
                       CFileSystem* pFileSys)
{
    Pass& pass = m_aPasses[nPass];
    CShaderReader r(script, block);
    const char* pszWord;
    int nStage = 0;
    while ((pszWord = r.Next()) != nullptr)
    {
        if (strcasecmp(pszWord, "blend") == 0)
        {
            if (!r.Table(g_aBlendWords, pass.m_nSrcBlend) ||
                !r.Table(g_aBlendWords, pass.m_nDestBlend))
                return 0;
            // Naming the factors also turns blending on, once both are known. SetBlendFactors does
            // not do this.
            pass.m_bBlending = 1;
        }
        else if (strcasecmp(pszWord, "fill") == 0)
        {
            if (!r.Table(g_aFillWords, pass.m_nFillMode))
                return 0;
        }
        else if (strcasecmp(pszWord, "shade") == 0)
        {
            if (!r.Table(g_aShadeWords, pass.m_nShadeMode))
                return 0;
        }
        else if (strcasecmp(pszWord, "cull") == 0)
        {
            if (!r.Table(g_aCullWords, pass.m_nCullMode))
                return 0;
        }
        else if (strcasecmp(pszWord, "lighting") == 0)
        {
            if (!r.Word(pszWord))
                return 0;
            if (strcasecmp(pszWord, "on") == 0)
                pass.m_bLighting = 1;
            else if (strcasecmp(pszWord, "off") == 0)
                pass.m_bLighting = 0;
        }
        else if (strcasecmp(pszWord, "diffuse") == 0)
        {
            if (!r.Waves(pass.m_aDiffuse, 4))
                return 0;
        }
        else if (strcasecmp(pszWord, "specular") == 0)
        {
            if (!r.Waves(pass.m_aSpecular, 4))
                return 0;
        }
        else if (strcasecmp(pszWord, "ambient") == 0)
        {
            if (!r.Waves(pass.m_aAmbient, 4))
                return 0;
        }
        else if (strcasecmp(pszWord, "emissive") == 0)
        {
            if (!r.Waves(pass.m_aEmissive, 4))
                return 0;
        }
        else if (strcasecmp(pszWord, "power") == 0)
        {
            if (!r.Wave(pass.m_Power))
                return 0;
        }
        else if (strcasecmp(pszWord, "stage") == 0)
        {
            CScript::Block stageBlock;
            if (!r.Word(pszWord) || !r.Block(stageBlock))
                return 0;
            // Stages announced but not described keep their defaults, which leave them disabled.
            if (nStage < pass.m_aStages.GetCount() &&
                !ParseStage(script, stageBlock, pass.m_aStages[nStage], pFileSys))
                return 0;
            ++nStage;
        }
    }
    return 1;
}

// Returns null outside the table. The pointer must not be kept across SetNumPasses, which can move
// the records.
CShader::Pass* CShader::GetPass(int nPass)
{
    return nPass >= 0 && nPass < m_aPasses.GetCount() ? &m_aPasses[nPass] : nullptr;
}

int CShader::GetNumStages(int nPass) const
{
    return nPass >= 0 && nPass < m_aPasses.GetCount() ? m_aPasses[nPass].m_aStages.GetCount() : 0;
}

// Null when either index is out of range. SetNumStages on the same pass can move the stages, so
// the pointer must be fetched again after it.
CShader::Stage* CShader::GetStage(int nPass, int nStage)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr || nStage < 0 || nStage >= pPass->m_aStages.GetCount())
        return nullptr;
    return &pPass->m_aStages[nStage];
}

// Negative counts act as 0. Growing gives defaults to the new passes alone; going from 3 to 1
// releases the textures of passes 1 and 2 and keeps pass 0 as it is.
int CShader::SetNumPasses(int nCount)
{
    if (nCount < 0)
        nCount = 0;
    int nOld = m_aPasses.GetCount();
    if (nCount > nOld)
    {
        m_aPasses.AddCount(nCount - nOld);
        for (int i = nOld; i < nCount; ++i)
            SetPassDefaults(m_aPasses[i]);
        return 1;
    }
    // The array has no way to drop its tail, so the passes that stay move to
    // a fresh one. The records are plain memory: their stage arrays move
    // with them, and those of the dropped passes are freed here.
    for (int i = nCount; i < nOld; ++i)
        ReleaseStages(m_aPasses[i]);
    CTArray<Pass> aKept;
    for (int i = 0; i < nCount; ++i)
        aKept.Add(m_aPasses[i]);
    m_aPasses = aKept;
    return 1;
}

// Works like SetNumPasses within one pass: going from 4 to 2 releases the textures of stages 2 and
// 3. The stages that stay are copied with their raw texture pointers, so their reference counts
// must not be changed.
int CShader::SetNumStages(int nPass, int nCount)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    if (nCount < 0)
        nCount = 0;
    CTArray<Stage>& aStages = pPass->m_aStages;
    int nOld = aStages.GetCount();
    if (nCount > nOld)
    {
        aStages.AddCount(nCount - nOld);
        for (int i = nOld; i < nCount; ++i)
            SetStageDefaults(aStages[i], i);
        return 1;
    }
    for (int i = nCount; i < nOld; ++i)
        if (aStages[i].m_pTexture)
            aStages[i].m_pTexture->Release();
    CTArray<Stage> aKept;
    for (int i = 0; i < nCount; ++i)
        aKept.Add(aStages[i]);
    aStages = aKept;
    return 1;
}

int CShader::EnableLighting(int nPass, int bEnable)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_bLighting = bEnable;
    return 1;
}

// Switches blending without touching the factors, so it can be turned off and on again with the
// same pair.
int CShader::EnableBlending(int nPass, int bEnable)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_bBlending = bEnable;
    return 1;
}

// Stores the factors unchecked, in the numbers of g_aBlendWords: 4 and 5 are srcalpha and
// invsrcalpha. EnableBlending has to be called separately.
int CShader::SetBlendFactors(int nPass, int nSource, int nDest)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_nSrcBlend = nSource;
    pPass->m_nDestBlend = nDest;
    return 1;
}

// Takes the numbers of g_aCullWords: 0 none, 1 cw, 2 ccw.
int CShader::SetCullMode(int nPass, int nMode)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_nCullMode = nMode;
    return 1;
}

// Takes the numbers of g_aFillWords: 0 point, 1 wireframe, 2 solid.
int CShader::SetFillMode(int nPass, int nMode)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_nFillMode = nMode;
    return 1;
}

// Takes the numbers of g_aShadeWords: 0 flat, 1 gouraud.
int CShader::SetShadeMode(int nPass, int nMode)
{
    Pass* pPass = GetPass(nPass);
    if (pPass == nullptr)
        return 0;
    pPass->m_nShadeMode = nMode;
    return 1;
}
