#include "game/contests/HurdleRace.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/GameClassOrder.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CHurdleRace, CContest);

namespace
{
// The run animations, the jump, then their shadows.
const char* const kRunFiles[RUN_IDLE_START + 1] = {
    "Data/Surfaces/Hurdle/HR_Run_Start_S.spr", "Data/Surfaces/Hurdle/HR_Run_Start_M.spr",
    "Data/Surfaces/Hurdle/HR_Run_Stop.spr",    "Data/Surfaces/Hurdle/HR_Run_Cycle.spr",
    "Data/Surfaces/Hurdle/HR_Jump.spr",
};
const char* const kShadowFiles[RUN_IDLE_START + 1] = {
    "Data/Surfaces/Hurdle/HR_Run_Start_S_Shad.spr", "Data/Surfaces/Hurdle/HR_Run_Start_M_Shad.spr",
    "Data/Surfaces/Hurdle/HR_Run_Stop_Shad.spr",    "Data/Surfaces/Hurdle/HR_Run_Cycle_Shad.spr",
    "Data/Surfaces/Hurdle/HR_Jump_Shad.spr",
};
// The idles and the ends, in the order of RUN_ANIM.
const char* const kOtherFiles[RUN_ANIM_COUNT - RUN_IDLE_START] = {
    "Data/Surfaces/Hurdle/HR_Idle1_Start.spr",       "Data/Surfaces/Hurdle/HR_Idle1_Stop.spr",
    "Data/Surfaces/Hurdle/HR_Idle1_Cycle.spr",       "Data/Surfaces/Hurdle/HR_End_Happy.spr",
    "Data/Surfaces/Hurdle/HR_End_Happy_Blink.spr",   "Data/Surfaces/Hurdle/HR_End_Unhappy.spr",
    "Data/Surfaces/Hurdle/HR_End_Unhappy_Blink.spr",
};

// Where the jump sits among the loaded run animations.
int RunSlot(int i)
{
    return i < RUN_IDLE_START ? i : HURDLE_ANIM_JUMP;
}
} // namespace

CHurdleRace::CHurdleRace()
    : m_pTrack(nullptr), m_pGrass(nullptr), m_pTrackTiles(nullptr), m_pTrackMap(nullptr),
      m_pHurdleAnim(nullptr), m_pSndStarter(nullptr), m_pSndStep(nullptr)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
    for (CSprite*& pShadow : m_apShadows)
        pShadow = nullptr;
}

CHurdleRace::~CHurdleRace() {}

int CHurdleRace::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CContestRules::ReadTuning(pGame->GetConfig(), "HR");
    ReadHurdleTuning(pGame->GetConfig());

    if ((m_pGrass = LoadSurface("Data/Surfaces/Run/Grass.tga")) == nullptr)
        return 0;
    if ((m_pTrack = LoadSurface("Data/Surfaces/Run/Track.tga")) == nullptr)
        return 0;
    if ((m_pTrackTiles = LoadSprite("Data/Surfaces/Hurdle/HR_Track_Tiles.spr")) == nullptr)
        return 0;
    if ((m_pTrackMap = LoadTileMap("Data/Surfaces/Hurdle/HR_Track.tlm")) == nullptr)
        return 0;
    if ((m_pHurdleAnim = LoadSprite("Data/Surfaces/Hurdle/HR_Hurdle_Tiles.spr")) == nullptr)
        return 0;
    for (int i = 0; i <= RUN_IDLE_START; ++i)
    {
        if ((m_apAnims[RunSlot(i)] = LoadSprite(kRunFiles[i])) == nullptr)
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
    m_nJumpFrames = static_cast<int>(m_apAnims[HURDLE_ANIM_JUMP]->GetFrameCount());
    m_fJumpFps = m_apAnims[HURDLE_ANIM_JUMP]->GetFPS();
    m_nHurdleFrames = static_cast<int>(m_pHurdleAnim->GetFrameCount());
    m_fHurdleFps = m_pHurdleAnim->GetFPS();
    SetAnim(RUN_START_S);
    PlayLoop(m_pAmbN);
    m_LoopChannel = -1;
    return 1;
}

void CHurdleRace::Exit()
{
    StaticRelease(m_pSndStep);
    StaticRelease(m_pSndStarter);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    for (CSprite*& pShadow : m_apShadows)
        StaticRelease(pShadow);
    StaticRelease(m_pHurdleAnim);
    StaticRelease(m_pTrackMap);
    StaticRelease(m_pTrackTiles);
    StaticRelease(m_pTrack);
    StaticRelease(m_pGrass);
    BuildHurdles(0, 0.0f, 0.0f);
    CContest::Exit();
}

void CHurdleRace::OnTick(int64_t nDt)
{
    unsigned int nCues = CHurdleRules::Tick(nDt, HasKeyPress(), *this);
    PlayCues(nCues, m_pSndStarter, m_pSndStep);
    CContest::OnTick(nDt);
}

void CHurdleRace::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    // The judging distances are read at every jump, so that they can be
    // tuned while playing.
    CConfig* pConfig = m_pGame->GetConfig();
    Jump(*this, pConfig->GetVarFloat("g_HR_DistanceJumpEarly"),
         pConfig->GetVarFloat("g_HR_DistanceJumpOK"),
         pConfig->GetVarFloat("g_HR_DistanceJumpLate"));
}
