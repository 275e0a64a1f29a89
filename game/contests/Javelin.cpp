/*
 * Joins the run-up contest to the javelin's throw. Init reads the tuning, loads the sprites,
 * copies their frame counts and rates for the throw, and starts the run-up last. The action key
 * goes to the contest first and then to Throw, which gets this object as its contest.
 */
#include "game/contests/Javelin.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CJavelin, CRunContest);

namespace
{
const CRunContest::OwnAnim kOwnAnims[] = {
    {JAVELIN_ANIM_THROW_S, "Throw_S", "Throw_Shad_S"},
    {JAVELIN_ANIM_THROW_M, "Throw_M", "Throw_Shad_M"},
    {JAVELIN_ANIM_LOOK_CYCLE, "Look_Cycle", "Look_Cycle_Shad"},
    {JAVELIN_ANIM_LOOK_DOWN, "Look_Down", "Look_Down_Shad"},
};
// JAVELIN_ANIM_END is one past the last animation, so it may equal ANIM_MAX.
static_assert(JAVELIN_ANIM_END <= CRunContest::ANIM_MAX, "the throw has its places");

// The 4 after kOwnAnims is its number of rows and must grow with the table.
const CRunContest::Scene kScene = {
    "Data/Surfaces/Javelin/Track.tga",
    {{"Data/Surfaces/Javelin/Grass_top.tga", -940, 390},
     {"Data/Surfaces/Javelin/Grass_bottom.tga", -180, 530}},
    "Data/Surfaces/Javelin/SenBunker_BackGround.tga",
    nullptr, // no tile map
    nullptr,
    "Data/Surfaces/Javelin/JA_",
    kOwnAnims,
    4,
    410, // the anchor
    309,
    CRunContest::SHADOW_UNDER_GRASS,
};
} // namespace

CJavelin::CJavelin() : CRunContest(kScene), m_pJavelinAnim(nullptr) {}

CJavelin::~CJavelin() {}

int CJavelin::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "JA");
    m_TextY[TEXT_TRY] = pConfig->GetVarFloat("g_JA_TxtYTry");
    ReadThrowTuning(pConfig);
    if (!LoadRunUp())
        return 0;
    if ((m_pJavelinAnim = LoadSprite("Data/Surfaces/Javelin/JA_Javelin_Land.spr")) == nullptr)
        return 0;
    // The copied arrays start at the first animation after the run's own: entry 0 belongs to
    // animation RUN_ANIM_COUNT. The sprites must be loaded by now.
    StaticReadFrames(&m_apAnims[RUN_ANIM_COUNT], JAVELIN_ANIM_END - RUN_ANIM_COUNT, m_anThrowFrames,
                     m_afThrowFps);
    StaticReadFrames(&m_pJavelinAnim, 1, &m_nJavelinFrames, &m_fJavelinFps);
    return StartRunUp();
}

void CJavelin::Exit()
{
    StaticRelease(m_pJavelinAnim);
    CRunContest::Exit();
}

void CJavelin::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    Throw(*this);
}
