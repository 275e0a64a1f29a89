/*
 * Loads shader texts through a CScript and reads the passes and stages back from CShader, then
 * tries the setters and the wave functions on their own. The counts announced in a text size the
 * tables: an announced stage that is not written has its defaults, and a surplus pass or stage is
 * ignored. Statements change single fields, and fields they do not mention keep their defaults.
 * Diffuse, specular, power and texture transforms are CWaveFunc objects, so the tests read them by
 * calling Solve with a time.
 */
#include "engine/scene3d/Shader.h"
#include "engine/scene3d/WaveFunc.h"

#include "engine/command/Script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{
// The script lives only inside the constructor, so what a test reads later has to be held by the
// shader itself. The destructor's Release also runs when an ASSERT ends the test early.
struct LoadedShader
{
    explicit LoadedShader(const std::string& text) : m_pShader(new CShader)
    {
        CScript script;
        script.InitFromText(text.data(), static_cast<unsigned int>(text.size()));
        m_nResult = m_pShader->InitFromScript(script, nullptr);
    }
    ~LoadedShader() { m_pShader->Release(); }
    CShader* operator->() const { return m_pShader; }

    CShader* m_pShader;
    int m_nResult;
};

struct MalformedCase
{
    const char* pszName;
    const char* pszFile;
};

// gtest finds this by the argument's type, so it has to stay in the same namespace as
// MalformedCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The broken statements sit inside the announced counts, because a surplus pass is ignored however
// broken it is. A wave is either one number or a function name with four numbers, so "power Sin 1
// 2" lacks two. A tcmod takes five waves, and "1 1 0 0" makes only four.
const MalformedCase g_aMalformed[] = {
    {"empty file", ""},
    {"other first word", "mesh m 1 { }"},
    {"no pass count", "shader s"},
    {"no block", "shader s 1"},
    {"negative pass count", "shader s -1 { }"},
    {"pass count beyond the limit", "shader s 65 { }"},
    {"huge pass count", "shader s 2000000000 { }"},
    {"pass without stage count", "shader s 1 { pass p }"},
    {"pass without block", "shader s 1 { pass p 0 }"},
    {"stage count beyond the limit", "shader s 1 { pass p 9 { } }"},
    {"blend factor outside the table", "shader s 1 { pass p 0 { blend one everything } }"},
    {"blend with one factor", "shader s 1 { pass p 0 { blend one } }"},
    {"unknown fill mode", "shader s 1 { pass p 0 { fill dotted } }"},
    {"unknown shade mode", "shader s 1 { pass p 0 { shade phong } }"},
    {"unknown cull mode", "shader s 1 { pass p 0 { cull both } }"},
    {"diffuse with three values", "shader s 1 { pass p 0 { diffuse 1 1 1 } }"},
    {"wave without its numbers", "shader s 1 { pass p 0 { power Sin 1 2 } }"},
    {"stage without block", "shader s 1 { pass p 1 { stage t } }"},
    {"unknown address", "shader s 1 { pass p 1 { stage t { address wrap border } } }"},
    {"unknown operation", "shader s 1 { pass p 1 { stage t { colorop MIX TEXTURE CURRENT } } }"},
    {"unknown argument", "shader s 1 { pass p 1 { stage t { alphaop ADD TEXTURE SPECULAR } } }"},
    {"unknown tcgen", "shader s 1 { pass p 1 { stage t { tcgen SPHERE } } }"},
    {"tcmod with four waves", "shader s 1 { pass p 1 { stage t { tcmod 1 1 0 0 } } }"},
    {"texture without name", "shader s 1 { pass p 1 { stage t { texture"},
};

class ShaderMalformed : public testing::TestWithParam<MalformedCase>
{
};
} // namespace

TEST_P(ShaderMalformed, FailsToLoad)
{
    LoadedShader shader(GetParam().pszFile);
    EXPECT_EQ(shader.m_nResult, 0) << "the load fails";
}

INSTANTIATE_TEST_SUITE_P(Table, ShaderMalformed, testing::ValuesIn(g_aMalformed),
                         [](const testing::TestParamInfo<MalformedCase>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(Shader, PassWithoutStatementsHasItsDefaults)
{
    LoadedShader shader("shader s 1 { pass p 2 { } }");
    ASSERT_EQ(shader.m_nResult, 1);
    ASSERT_EQ(shader->GetNumPasses(), 1);
    ASSERT_EQ(shader->GetNumStages(0), 2) << "the announced stage count sizes the table";
    EXPECT_EQ(shader->IsTransparent(), 1);
    const CShader::Pass* pPass = shader->GetPass(0);
    EXPECT_EQ(pPass->m_bBlending, 0);
    EXPECT_EQ(pPass->m_nSrcBlend, 1);
    EXPECT_EQ(pPass->m_nDestBlend, 0);
    EXPECT_EQ(pPass->m_nFillMode, 2);
    EXPECT_EQ(pPass->m_nShadeMode, 1);
    EXPECT_EQ(pPass->m_aDiffuse[3].Solve(0.0f), 1.0f) << "diffuse is a constant 1";
    EXPECT_EQ(pPass->m_aSpecular[0].Solve(0.0f), 0.0f) << "specular is a constant 0";
    EXPECT_EQ(pPass->m_Power.Solve(0.0f), 1.0f);
    // Stage 1 is the telling one: its coordinate set 1 has to come from its own number, while on
    // stage 0 the same rule would look like a plain zero.
    const CShader::Stage* pStage = shader->GetStage(0, 1);
    EXPECT_EQ(pStage->m_nTexCoord, 1u) << "a stage uses its own coordinate set";
    EXPECT_EQ(pStage->m_nAddressU, 1);
    EXPECT_EQ(pStage->m_nColorOp, 1);
    EXPECT_EQ(pStage->m_nColorArg2, 2);
    EXPECT_EQ(pStage->m_aTransform[0].Solve(0.0f), 1.0f) << "scale u is 1";
    EXPECT_EQ(pStage->m_aTransform[3].Solve(0.0f), 0.0f) << "translation u is 0";
    EXPECT_EQ(pStage->m_pTexture, nullptr);
}

TEST(Shader, StatementsFillPassesAndStagesInOrder)
{
    // Keywords in mixed case still match. The stage "ignored" and the pass "beyond" are one more
    // than their counts allow, so neither may have an effect. The tcmod reads as 2, 2, Triangle
    // with its four numbers, 0 and 0, which makes five waves.
    LoadedShader shader("// water\r\n"
                        "Shader water 2 {\r\n"
                        "  type opaque\r\n"
                        "  pass base 1 {\r\n"
                        "    blend SrcAlpha invsrcalpha fill wireframe shade flat cull ccw\r\n"
                        "    lighting on diffuse 0.5 Sin 1 2 0 0 0.25 1 unknown words\r\n"
                        "    stage s0 {\r\n"
                        "      address clamp mirror tcgen CAMERASPACEPOSITION tcindex 3\r\n"
                        "      colorop MODULATE TEXTURE|COMPLEMENT diffuse\r\n"
                        "      alphaop SELECTARG1 CURRENT|ALPHAREPLICATE TEXTURE\r\n"
                        "      tcmod 2 2 Triangle 1 1 0 0 0 0\r\n"
                        "    }\r\n"
                        "    stage ignored { address wrap wrap }\r\n"
                        "  }\r\n"
                        "  pass second 0 { lighting maybe }\r\n"
                        "  pass beyond 0 { blend nonsense }\r\n"
                        "}\r\n");
    ASSERT_EQ(shader.m_nResult, 1) << "a pass beyond the count is ignored, even a broken one";
    EXPECT_EQ(shader->IsTransparent(), 0);
    ASSERT_EQ(shader->GetNumPasses(), 2);
    const CShader::Pass* pPass = shader->GetPass(0);
    EXPECT_EQ(pPass->m_bBlending, 1);
    EXPECT_EQ(pPass->m_nSrcBlend, 4);
    EXPECT_EQ(pPass->m_nDestBlend, 5);
    EXPECT_EQ(pPass->m_nFillMode, 1);
    EXPECT_EQ(pPass->m_nShadeMode, 0);
    EXPECT_EQ(pPass->m_nCullMode, 2);
    EXPECT_EQ(pPass->m_bLighting, 1);
    EXPECT_EQ(pPass->m_aDiffuse[0].Solve(7.0f), 0.5f) << "the word 0.5 is a constant 0.5";
    EXPECT_EQ(pPass->m_aDiffuse[1].GetSolver(), &CWaveFunc::Sin);
    EXPECT_EQ(pPass->m_aDiffuse[1].GetWaveLength(), 2.0f);
    // With a wavelength of 2 the sine is lowest at time 0 and reaches its peak half a wave later,
    // at time 1.
    EXPECT_NEAR(pPass->m_aDiffuse[1].Solve(0.0f), 0.0f, 1e-6f) << "a sine starts at its minimum";
    EXPECT_NEAR(pPass->m_aDiffuse[1].Solve(1.0f), 1.0f, 1e-6f) << "and peaks halfway";
    EXPECT_EQ(pPass->m_aDiffuse[3].Solve(0.0f), 1.0f);
    ASSERT_EQ(shader->GetNumStages(0), 1);
    const CShader::Stage* pStage = shader->GetStage(0, 0);
    EXPECT_EQ(pStage->m_nAddressU, 3);
    EXPECT_EQ(pStage->m_nAddressV, 2);
    // The mode from tcgen gives 0x20000 and tcindex gives 3. Both share one field, so setting one
    // must leave the other alone.
    EXPECT_EQ(pStage->m_nTexCoord, 0x20003u) << "generation mode high, set index low";
    EXPECT_EQ(pStage->m_nColorOp, 4);
    // The word after the bar is merged into the same number: TEXTURE|COMPLEMENT gives 18 and
    // CURRENT|ALPHAREPLICATE gives 33.
    EXPECT_EQ(pStage->m_nColorArg1, 18);
    EXPECT_EQ(pStage->m_nColorArg2, 0);
    EXPECT_EQ(pStage->m_nAlphaOp, 2);
    EXPECT_EQ(pStage->m_nAlphaArg1, 33);
    EXPECT_EQ(pStage->m_bTransform, 1);
    EXPECT_EQ(pStage->m_aTransform[2].GetSolver(), &CWaveFunc::Triangle);
    EXPECT_EQ(shader->GetPass(1)->m_bLighting, 0) << "an unknown lighting word changes nothing";
}

TEST(Shader, SettersCheckThePassAndCountsShrink)
{
    CShader* pShader = new CShader;
    EXPECT_EQ(pShader->SetCullMode(0, 1), 0) << "no pass yet";
    EXPECT_EQ(pShader->SetNumStages(0, 1), 0);
    EXPECT_EQ(pShader->SetNumPasses(3), 1);
    EXPECT_EQ(pShader->SetNumStages(2, 4), 1);
    // The factors 8 and 9 mark pass 2. Once the table has shrunk to one pass and grown back to
    // three, a source factor of 1 shows that the old pass was not merely hidden.
    EXPECT_EQ(pShader->SetBlendFactors(2, 8, 9), 1);
    EXPECT_EQ(pShader->SetNumStages(2, 1), 1);
    EXPECT_EQ(pShader->GetNumStages(2), 1);
    EXPECT_EQ(pShader->SetNumPasses(1), 1);
    EXPECT_EQ(pShader->GetNumPasses(), 1);
    EXPECT_EQ(pShader->GetPass(2), nullptr);
    EXPECT_EQ(pShader->SetNumPasses(3), 1);
    EXPECT_EQ(pShader->GetPass(2)->m_nSrcBlend, 1) << "a pass added again has its defaults";
    EXPECT_EQ(pShader->GetNumStages(2), 0);
    pShader->Release();
}

TEST(WaveFunc, PeriodicShapes)
{
    CWaveFunc rectangle;
    rectangle.SetSolver(&CWaveFunc::Rectangle);
    rectangle.SetAmplitude(1.0f);
    // The halfway point belongs to the low part: 0.5 still gives 0, while 0.5001 already gives 1.
    for (float t : {0.0f, 0.25f, 0.5f})
        EXPECT_EQ(rectangle.Solve(t), 0.0f) << "rectangle is 0 at t = " << t;
    for (float t : {0.5001f, 0.75f, 0.999f})
        EXPECT_EQ(rectangle.Solve(t), 1.0f) << "rectangle is 1 at t = " << t;

    CWaveFunc triangle;
    // Amplitude and wavelength are left unset, so the peak of 1 and the return to 0 at time 1 also
    // show their defaults.
    triangle.SetSolver(&CWaveFunc::Triangle);
    EXPECT_EQ(triangle.Solve(0.0f), 0.0f);
    EXPECT_EQ(triangle.Solve(0.5f), 1.0f);
    EXPECT_EQ(triangle.Solve(1.0f), 0.0f);
    EXPECT_EQ(triangle.Solve(0.25f), 0.5f);

    CWaveFunc saw;
    saw.SetSolver(&CWaveFunc::SawTooth);
    saw.SetOffsetY(2.0f);
    EXPECT_FLOAT_EQ(saw.Solve(1.25f), 2.25f);
    // The phase stays at -0.25 and gives -0.25 + 2 = 1.75; wrapped into the range from 0 to 1 it
    // would give 0.75 + 2 = 2.75.
    EXPECT_FLOAT_EQ(saw.Solve(-0.25f), 1.75f) << "fmod keeps the sign of a negative phase";
    saw.SetSolver(&CWaveFunc::InvSawTooth);
    // The offset of 2 outlives the change of solver: 1 - 0.25 + 2 = 2.75.
    EXPECT_FLOAT_EQ(saw.Solve(0.25f), 2.75f);

    CWaveFunc cosine;
    cosine.SetSolver(&CWaveFunc::Cos);
    // The sine would be at its minimum of 0 here; a quarter wave further on it is halfway up,
    // hence 0.5.
    EXPECT_NEAR(cosine.Solve(0.0f), 0.5f, 1e-6f) << "the cosine is a quarter ahead";
    EXPECT_NEAR(cosine.Solve(0.25f), 1.0f, 1e-6f);
    CWaveFunc constant;
    constant.SetAmplitude(3.0f);
    EXPECT_EQ(constant.Solve(123.0f), 3.0f);
}
