#include "game/contests/Javelin.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/GameClassOrder.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CJavelin, CContest);

namespace
{
struct AnimFile
{
    int nSlot;
    const char* pszName;
};

// In the order they load.
const AnimFile kAnimFiles[] = {
    {RUN_START_S, "Data/Surfaces/Javelin/JA_Run_Start_S.spr"},
    {RUN_START_M, "Data/Surfaces/Javelin/JA_Run_Start_M.spr"},
    {RUN_STOP, "Data/Surfaces/Javelin/JA_Run_Stop.spr"},
    {RUN_CYCLE, "Data/Surfaces/Javelin/JA_Run_Cycle.spr"},
    {JAVELIN_ANIM_THROW_S, "Data/Surfaces/Javelin/JA_Throw_S.spr"},
    {JAVELIN_ANIM_THROW_M, "Data/Surfaces/Javelin/JA_Throw_M.spr"},
    {JAVELIN_ANIM_LOOK_CYCLE, "Data/Surfaces/Javelin/JA_Look_Cycle.spr"},
    {JAVELIN_ANIM_LOOK_DOWN, "Data/Surfaces/Javelin/JA_Look_Down.spr"},
};
const AnimFile kShadowFiles[] = {
    {RUN_START_S, "Data/Surfaces/Javelin/JA_Run_Start_S_Shad.spr"},
    {RUN_START_M, "Data/Surfaces/Javelin/JA_Run_Start_M_Shad.spr"},
    {RUN_STOP, "Data/Surfaces/Javelin/JA_Run_Stop_Shad.spr"},
    {RUN_CYCLE, "Data/Surfaces/Javelin/JA_Run_Cycle_Shad.spr"},
    {JAVELIN_ANIM_THROW_S, "Data/Surfaces/Javelin/JA_Throw_Shad_S.spr"},
    {JAVELIN_ANIM_THROW_M, "Data/Surfaces/Javelin/JA_Throw_Shad_M.spr"},
    {JAVELIN_ANIM_LOOK_CYCLE, "Data/Surfaces/Javelin/JA_Look_Cycle_Shad.spr"},
    {JAVELIN_ANIM_LOOK_DOWN, "Data/Surfaces/Javelin/JA_Look_Down_Shad.spr"},
};
const char* const kOtherFiles[RUN_ANIM_COUNT - RUN_IDLE_START] = {
    "Data/Surfaces/Javelin/JA_Idle1_Start.spr",       "Data/Surfaces/Javelin/JA_Idle1_Stop.spr",
    "Data/Surfaces/Javelin/JA_Idle1_Cycle.spr",       "Data/Surfaces/Javelin/JA_End_Happy.spr",
    "Data/Surfaces/Javelin/JA_End_Happy_Blink.spr",   "Data/Surfaces/Javelin/JA_End_Unhappy.spr",
    "Data/Surfaces/Javelin/JA_End_Unhappy_Blink.spr",
};
} // namespace

CJavelin::CJavelin()
    : m_pJavelinAnim(nullptr), m_pGrassTop(nullptr), m_pGrassBottom(nullptr), m_pTrack(nullptr),
      m_pSandPit(nullptr), m_pSndStarter(nullptr), m_pSndStep(nullptr)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
    for (CSprite*& pShadow : m_apShadows)
        pShadow = nullptr;
}

CJavelin::~CJavelin() {}

int CJavelin::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "JA");
    m_TextY[TEXT_TRY] = pConfig->GetVarFloat("g_JA_TxtYTry");
    ReadThrowTuning(pConfig);

    if ((m_pGrassTop = LoadSurface("Data/Surfaces/Javelin/Grass_top.tga")) == nullptr)
        return 0;
    if ((m_pGrassBottom = LoadSurface("Data/Surfaces/Javelin/Grass_bottom.tga")) == nullptr)
        return 0;
    if ((m_pTrack = LoadSurface("Data/Surfaces/Javelin/Track.tga")) == nullptr)
        return 0;
    if ((m_pSandPit = LoadSurface("Data/Surfaces/Javelin/SenBunker_BackGround.tga")) == nullptr)
        return 0;
    for (const AnimFile& file : kAnimFiles)
    {
        if ((m_apAnims[file.nSlot] = LoadSprite(file.pszName)) == nullptr)
            return 0;
    }
    for (const AnimFile& file : kShadowFiles)
    {
        if ((m_apShadows[file.nSlot] = LoadSprite(file.pszName)) == nullptr)
            return 0;
    }
    if ((m_pJavelinAnim = LoadSprite("Data/Surfaces/Javelin/JA_Javelin_Land.spr")) == nullptr)
        return 0;
    for (int i = RUN_IDLE_START; i < RUN_ANIM_COUNT; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kOtherFiles[i - RUN_IDLE_START])) == nullptr)
            return 0;
    }
    if ((m_pSndStarter = LoadSound("Data/Sounds/Run/RUN_Starter.ogg")) == nullptr)
        return 0;
    if ((m_pSndStep = LoadSound("Data/Sounds/Run/RUN_FStep.ogg")) == nullptr)
        return 0;

    for (int i = 0; i < RUN_ANIM_COUNT; ++i)
    {
        m_anFrames[i] = static_cast<int>(m_apAnims[i]->GetFrameCount());
        m_afAnimFps[i] = m_apAnims[i]->GetFPS();
    }
    for (int i = RUN_ANIM_COUNT; i < JAVELIN_ANIM_END; ++i)
    {
        m_anThrowFrames[i - RUN_ANIM_COUNT] = static_cast<int>(m_apAnims[i]->GetFrameCount());
        m_afThrowFps[i - RUN_ANIM_COUNT] = m_apAnims[i]->GetFPS();
    }
    m_nJavelinFrames = static_cast<int>(m_pJavelinAnim->GetFrameCount());
    m_fJavelinFps = m_pJavelinAnim->GetFPS();
    SetAnim(RUN_START_S);
    PlayLoop(m_pAmbN);
    m_LoopChannel = -1;
    return 1;
}

void CJavelin::Exit()
{
    StaticRelease(m_pSndStep);
    StaticRelease(m_pSndStarter);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    StaticRelease(m_pJavelinAnim);
    for (CSprite*& pShadow : m_apShadows)
        StaticRelease(pShadow);
    StaticRelease(m_pSandPit);
    StaticRelease(m_pTrack);
    StaticRelease(m_pGrassBottom);
    StaticRelease(m_pGrassTop);
    CContest::Exit();
}

void CJavelin::OnTick(int64_t nDt)
{
    unsigned int nCues = CJavelinRules::Tick(nDt, HasKeyPress(), *this);
    PlayCues(nCues, nullptr, m_pSndStep);
    CContest::OnTick(nDt);
}

void CJavelin::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    Throw(*this);
}
