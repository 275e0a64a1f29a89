#include "game/contests/Sprint.h"

#include "engine/graphics/Sprite.h"
#include "game/shell/GameClassOrder.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CSprint, CContest);

namespace
{
// In the order of RUN_ANIM.
const char* const kAnimFiles[RUN_ANIM_COUNT] = {
    "Data/Surfaces/Sprint/SP_Run_Start_S.spr",       "Data/Surfaces/Sprint/SP_Run_Start_M.spr",
    "Data/Surfaces/Sprint/SP_Run_Stop.spr",          "Data/Surfaces/Sprint/SP_Run_Cycle.spr",
    "Data/Surfaces/Sprint/SP_Idle1_Start.spr",       "Data/Surfaces/Sprint/SP_Idle1_Stop.spr",
    "Data/Surfaces/Sprint/SP_Idle1_Cycle.spr",       "Data/Surfaces/Sprint/SP_End_Happy.spr",
    "Data/Surfaces/Sprint/SP_End_Happy_Blink.spr",   "Data/Surfaces/Sprint/SP_End_Unhappy.spr",
    "Data/Surfaces/Sprint/SP_End_Unhappy_Blink.spr",
};
const char* const kShadowFiles[RUN_IDLE_START] = {
    "Data/Surfaces/Sprint/SP_Run_Start_S_Shad.spr",
    "Data/Surfaces/Sprint/SP_Run_Start_M_Shad.spr",
    "Data/Surfaces/Sprint/SP_Run_Stop_Shad.spr",
    "Data/Surfaces/Sprint/SP_Run_Cycle_Shad.spr",
};
} // namespace

CSprint::CSprint()
    : m_pTrack(nullptr), m_pGrass(nullptr), m_pTrackTiles(nullptr), m_pTrackMap(nullptr),
      m_pSndStarter(nullptr), m_pSndStep(nullptr)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
    for (CSprite*& pShadow : m_apShadows)
        pShadow = nullptr;
}

CSprint::~CSprint() {}

int CSprint::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CContestRules::ReadTuning(pGame->GetConfig(), "SP");
    CRunRules::ReadTuning(pGame->GetConfig(), "SP");

    if ((m_pGrass = LoadSurface("Data/Surfaces/Run/Grass.tga")) == nullptr)
        return 0;
    if ((m_pTrack = LoadSurface("Data/Surfaces/Run/Track.tga")) == nullptr)
        return 0;
    if ((m_pTrackTiles = LoadSprite("Data/Surfaces/Sprint/SP_Track_Tiles.spr")) == nullptr)
        return 0;
    if ((m_pTrackMap = LoadTileMap("Data/Surfaces/Sprint/SP_Track.tlm")) == nullptr)
        return 0;
    // The files come in the order of the event's list: the run animations,
    // their shadows, the idles, the ends.
    for (int i = 0; i < RUN_IDLE_START; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kAnimFiles[i])) == nullptr)
            return 0;
    }
    for (int i = 0; i < RUN_IDLE_START; ++i)
    {
        if ((m_apShadows[i] = LoadSprite(kShadowFiles[i])) == nullptr)
            return 0;
    }
    for (int i = RUN_IDLE_START; i < RUN_ANIM_COUNT; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kAnimFiles[i])) == nullptr)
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
    SetAnim(RUN_START_S);
    PlayLoop(m_pAmbN);
    m_LoopChannel = -1;
    return 1;
}

void CSprint::Exit()
{
    StaticRelease(m_pSndStep);
    StaticRelease(m_pSndStarter);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    for (CSprite*& pShadow : m_apShadows)
        StaticRelease(pShadow);
    StaticRelease(m_pTrackMap);
    StaticRelease(m_pTrackTiles);
    StaticRelease(m_pTrack);
    StaticRelease(m_pGrass);
    CContest::Exit();
}

void CSprint::OnTick(int64_t nDt)
{
    unsigned int nCues = CRunRules::Tick(nDt, HasKeyPress(), *this);
    PlayCues(nCues, m_pSndStarter, m_pSndStep);
    CContest::OnTick(nDt);
}
