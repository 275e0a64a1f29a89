#include "game/contests/LongJump.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/GameClassOrder.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CLongJump, CContest);

namespace
{
struct AnimFile
{
    int nSlot;
    const char* pszName;
};

// In the order they load.
const AnimFile kAnimFiles[] = {
    {RUN_START_S, "Data/Surfaces/Jump/JU_Run_Start_S.spr"},
    {RUN_START_M, "Data/Surfaces/Jump/JU_Run_Start_M.spr"},
    {RUN_STOP, "Data/Surfaces/Jump/JU_Run_Stop.spr"},
    {RUN_CYCLE, "Data/Surfaces/Jump/JU_Run_Cycle.spr"},
    {LONGJUMP_ANIM_FALL, "Data/Surfaces/Jump/JU_Jump_Fall.spr"},
    {LONGJUMP_ANIM_JUMP, "Data/Surfaces/Jump/JU_Jump.spr"},
};
const char* const kShadowFiles[RUN_IDLE_START + 1] = {
    "Data/Surfaces/Jump/JU_Run_Start_S_Shad.spr", "Data/Surfaces/Jump/JU_Run_Start_M_Shad.spr",
    "Data/Surfaces/Jump/JU_Run_Stop_Shad.spr",    "Data/Surfaces/Jump/JU_Run_Cycle_Shad.spr",
    "Data/Surfaces/Jump/JU_Jump_Shad.spr",
};
const char* const kOtherFiles[RUN_ANIM_COUNT - RUN_IDLE_START] = {
    "Data/Surfaces/Jump/JU_Idle1_Start.spr",       "Data/Surfaces/Jump/JU_Idle1_Stop.spr",
    "Data/Surfaces/Jump/JU_Idle1_Cycle.spr",       "Data/Surfaces/Jump/JU_End_Happy.spr",
    "Data/Surfaces/Jump/JU_End_Happy_Blink.spr",   "Data/Surfaces/Jump/JU_End_Unhappy.spr",
    "Data/Surfaces/Jump/JU_End_Unhappy_Blink.spr",
};
} // namespace

CLongJump::CLongJump()
    : m_pGrassTop(nullptr), m_pGrassBottom(nullptr), m_pTrack(nullptr), m_pSandPit(nullptr),
      m_pSndStarter(nullptr), m_pSndStep(nullptr)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
    for (CSprite*& pShadow : m_apShadows)
        pShadow = nullptr;
}

CLongJump::~CLongJump() {}

int CLongJump::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "JU");
    m_TextY[TEXT_TRY] = pConfig->GetVarFloat("g_JU_TxtYTry");
    ReadJumpTuning(pConfig);

    if ((m_pGrassTop = LoadSurface("Data/Surfaces/Jump/Grass_top.tga")) == nullptr)
        return 0;
    if ((m_pGrassBottom = LoadSurface("Data/Surfaces/Jump/Grass_bottom.tga")) == nullptr)
        return 0;
    if ((m_pTrack = LoadSurface("Data/Surfaces/Jump/Track.tga")) == nullptr)
        return 0;
    if ((m_pSandPit = LoadSurface("Data/Surfaces/Jump/SenBunker_BackGround.tga")) == nullptr)
        return 0;
    for (const AnimFile& file : kAnimFiles)
    {
        if ((m_apAnims[file.nSlot] = LoadSprite(file.pszName)) == nullptr)
            return 0;
    }
    for (int i = 0; i <= RUN_IDLE_START; ++i)
    {
        if ((m_apShadows[i] = LoadSprite(kShadowFiles[i])) == nullptr)
            return 0;
    }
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
    for (int i = RUN_ANIM_COUNT; i < LONGJUMP_ANIM_END; ++i)
    {
        m_anJumpFrames[i - RUN_ANIM_COUNT] = static_cast<int>(m_apAnims[i]->GetFrameCount());
        m_afJumpFps[i - RUN_ANIM_COUNT] = m_apAnims[i]->GetFPS();
    }
    SetAnim(RUN_START_S);
    PlayLoop(m_pAmbN);
    m_LoopChannel = -1;
    return 1;
}

void CLongJump::Exit()
{
    StaticRelease(m_pSndStep);
    StaticRelease(m_pSndStarter);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    for (CSprite*& pShadow : m_apShadows)
        StaticRelease(pShadow);
    StaticRelease(m_pSandPit);
    StaticRelease(m_pTrack);
    StaticRelease(m_pGrassBottom);
    StaticRelease(m_pGrassTop);
    CContest::Exit();
}

void CLongJump::OnTick(int64_t nDt)
{
    unsigned int nCues = CLongJumpRules::Tick(nDt, HasKeyPress(), *this);
    PlayCues(nCues, nullptr, m_pSndStep);
    CContest::OnTick(nDt);
}

void CLongJump::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    Jump(*this);
}
