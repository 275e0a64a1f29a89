/*
 * Loads, runs and releases what the run-up events share, guided by the scene each event passes to
 * the constructor. An event's Init calls LoadRunUp and then StartRunUp; after that OnTick lets the
 * event's rules advance the contest and plays the sounds they ask for. The rules are reached
 * through GetRunRules, so this code does not need to know which event is running.
 */
#include "game/contests/RunContest.h"

#include "engine/graphics/Sprite.h"
#include "game/shell/Hogathlon.h"

#include <cstdio>

IMPLEMENT_ABSTRACT_CLASS(CRunContest, CContest);

namespace
{
// The pig's animations in the order of RUN_ANIM, after the scene's prefix.
const char* const kRunAnims[RUN_ANIM_COUNT] = {
    "Run_Start_S",     "Run_Start_M", "Run_Stop",          "Run_Cycle",
    "Idle1_Start",     "Idle1_Stop",  "Idle1_Cycle",       "End_Happy",
    "End_Happy_Blink", "End_Unhappy", "End_Unhappy_Blink",
};
} // namespace

CRunContest::CRunContest(const Scene& scene)
    : m_Scene(scene), m_pTrack(nullptr), m_pPit(nullptr), m_pTrackTiles(nullptr),
      m_pTrackMap(nullptr), m_pSndStarter(nullptr), m_pSndStep(nullptr)
{
    // Exit hands over every pointer, loaded or not, and an event without a pit, tiles or some
    // shadow leaves its places unused, so all must start as null.
    for (int i = 0; i < ANIM_MAX; ++i)
        m_apAnims[i] = m_apShadows[i] = nullptr;
    for (CSurface*& pGrass : m_apGrass)
        pGrass = nullptr;
}

CRunContest::~CRunContest() {}

// Returns 0 at the first file that fails; what was loaded until then stays in the members for
// Exit. Scene entries with a null name are skipped, except the track, which each event must have.
int CRunContest::LoadRunUp()
{
    for (int i = 0; i < 2; ++i)
    {
        const char* pszGrass = m_Scene.aGrass[i].pszName;
        if (pszGrass && (m_apGrass[i] = LoadSurface(pszGrass)) == nullptr)
            return 0;
    }
    if ((m_pTrack = LoadSurface(m_Scene.pszTrack)) == nullptr)
        return 0;
    if (m_Scene.pszPit && (m_pPit = LoadSurface(m_Scene.pszPit)) == nullptr)
        return 0;
    if (m_Scene.pszTrackTiles && (m_pTrackTiles = LoadSprite(m_Scene.pszTrackTiles)) == nullptr)
        return 0;
    if (m_Scene.pszTrackMap && (m_pTrackMap = LoadTileMap(m_Scene.pszTrackMap)) == nullptr)
        return 0;

    // The files come in the order of the event's list: the run animations
    // and the event's own, their shadows, the idles, the ends.
    auto load = [this](CSprite*& pSprite, const char* pszName, const char* pszSuffix)
    {
        char szFile[128];
        // For the long jump this makes names such as Data/Surfaces/Jump/JU_Run_Cycle_Shad.spr. A
        // name of 128 characters or more would be cut off.
        snprintf(szFile, sizeof(szFile), "%s%s%s.spr", m_Scene.pszPig, pszName, pszSuffix);
        return (pSprite = LoadSprite(szFile)) != nullptr;
    };
    for (int i = 0; i < RUN_IDLE_START; ++i)
    {
        if (!load(m_apAnims[i], kRunAnims[i], ""))
            return 0;
    }
    for (int i = 0; i < m_Scene.nOwnAnims; ++i)
    {
        const OwnAnim& own = m_Scene.pOwnAnims[i];
        if (!load(m_apAnims[own.nSlot], own.pszName, ""))
            return 0;
    }
    // Only the run animations before RUN_IDLE_START have shadows; the idles and ends leave their
    // shadow slots null.
    for (int i = 0; i < RUN_IDLE_START; ++i)
    {
        if (!load(m_apShadows[i], kRunAnims[i], "_Shad"))
            return 0;
    }
    for (int i = 0; i < m_Scene.nOwnAnims; ++i)
    {
        const OwnAnim& own = m_Scene.pOwnAnims[i];
        // An event names its shadow in full, so no suffix is added; a null name leaves the slot
        // empty.
        if (own.pszShadow && !load(m_apShadows[own.nSlot], own.pszShadow, ""))
            return 0;
    }
    for (int i = RUN_IDLE_START; i < RUN_ANIM_COUNT; ++i)
    {
        if (!load(m_apAnims[i], kRunAnims[i], ""))
            return 0;
    }
    if ((m_pSndStarter = LoadSound("Data/Sounds/Run/RUN_Starter.ogg")) == nullptr)
        return 0;
    if ((m_pSndStep = LoadSound("Data/Sounds/Run/RUN_FStep.ogg")) == nullptr)
        return 0;

    CRunRules& rules = GetRunRules();
    // Needs the sprites loaded above and covers the shared animations only; the event reads the
    // frames of its own slots afterwards.
    StaticReadFrames(m_apAnims, RUN_ANIM_COUNT, rules.m_anFrames, rules.m_afAnimFps);
    return 1;
}

// Call it once LoadRunUp has succeeded. It returns 1 so that an event's Init can end with it.
int CRunContest::StartRunUp()
{
    GetRunRules().SetAnim(RUN_START_S);
    PlayLoop(m_pAmbN);
    m_LoopChannel = -1;
    return 1;
}

void CRunContest::Exit()
{
    StaticRelease(m_pSndStep);
    StaticRelease(m_pSndStarter);
    for (int i = 0; i < ANIM_MAX; ++i)
    {
        StaticRelease(m_apAnims[i]);
        StaticRelease(m_apShadows[i]);
    }
    StaticRelease(m_pTrackMap);
    StaticRelease(m_pTrackTiles);
    StaticRelease(m_pPit);
    StaticRelease(m_pTrack);
    for (CSurface*& pGrass : m_apGrass)
        StaticRelease(pGrass);
    // The base class closes down last, after this class has let go of its own pictures and sounds.
    CContest::Exit();
}

void CRunContest::OnTick(int64_t nDt)
{
    // The contest passes itself in, so the rules change its state, level and score directly, and
    // only the sounds come back, one bit each.
    unsigned int nCues = GetRunRules().Tick(nDt, HasKeyPress(), *this);
    // Only the events with a countdown ask for the shot.
    if (nCues & CUE_STARTER)
        PlayOnce(m_pSndStarter);
    // Both steps use the same sound; separate bits let two steps that fall into one tick be played
    // twice.
    if (nCues & CUE_FOOTSTEP_1)
        PlayOnce(m_pSndStep);
    if (nCues & CUE_FOOTSTEP_2)
        PlayOnce(m_pSndStep);
    PlayCues(nCues);
    CContest::OnTick(nDt);
}
