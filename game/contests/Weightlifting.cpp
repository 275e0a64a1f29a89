/*
 * Loads and plays the weightlifting around its rules. Init fills the rules' animation table from
 * the sprites; from then on each tick runs the rules first, turns the cue bits they return into
 * sounds, and ends with the contest's own tick. The object passes itself to the rules as the
 * contest, so both work on the same state and score.
 */
#include "game/contests/Weightlifting.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CWeightlifting, CContest);

namespace
{
// In the order of WEIGHT_ANIM, which is the order they load in.
const char* const kAnimFiles[WEIGHT_ANIM_COUNT] = {
    "Data/Surfaces/Weight/WL_Prolog.spr", "Data/Surfaces/Weight/WL_Red.spr",
    "Data/Surfaces/Weight/WL_Green.spr",  "Data/Surfaces/Weight/WL_Yellow.spr",
    "Data/Surfaces/Weight/WL_Drop.spr",   "Data/Surfaces/Weight/WL_Trans1.spr",
    "Data/Surfaces/Weight/WL_Trans2.spr",
};
// Both transitions sound the same; each has its own handle.
const char* const kSoundFiles[] = {
    "Data/Sounds/Weight/WL_Red.ogg",           "Data/Sounds/Weight/WL_Green.ogg",
    "Data/Sounds/Weight/WL_Yellow.ogg",        "Data/Sounds/Weight/WL_Trans1.ogg",
    "Data/Sounds/Weight/WL_Trans1.ogg",        "Data/Sounds/Weight/WL_Drop.ogg",
    "Data/Sounds/Weight/WL_Drop_Dumbbell.ogg",
};
} // namespace

CWeightlifting::CWeightlifting()
    : m_pBackground(nullptr), m_pSndRed(nullptr), m_pSndGreen(nullptr), m_pSndYellow(nullptr),
      m_pSndTrans1(nullptr), m_pSndTrans2(nullptr), m_pSndDrop(nullptr), m_pSndDumbbell(nullptr),
      m_HeldTime(0)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
}

CWeightlifting::~CWeightlifting() {}

int CWeightlifting::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "WL");
    CWeightliftingRules::ReadTuning(pConfig);

    pGame->DrawLoading(0.1f, 1);
    if ((m_pBackground = LoadSurface("Data/Surfaces/Weight/WL_Backgrd.tga")) == nullptr)
        return 0;
    pGame->DrawLoading(0.2f, 1);
    // The bar moves from 0.3 after the first of the seven animations to 0.9 after the last.
    for (int i = 0; i < WEIGHT_ANIM_COUNT; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kAnimFiles[i])) == nullptr)
            return 0;
        pGame->DrawLoading(0.3f + 0.1f * static_cast<float>(i), 1);
    }
    // Must keep the order of kSoundFiles, since handles and files are matched by position.
    CSound** const appSounds[] = {&m_pSndRed,    &m_pSndGreen, &m_pSndYellow,  &m_pSndTrans1,
                                  &m_pSndTrans2, &m_pSndDrop,  &m_pSndDumbbell};
    if (!LoadSounds(appSounds, kSoundFiles, 7))
        return 0;

    // Needs the sprites loaded. Until this runs each animation has one frame and a rate of 0, and
    // a prologue at rate 0 would never end.
    StaticReadFrames(m_apAnims, WEIGHT_ANIM_COUNT, m_anFrames, m_afAnimFps);
    SetAnim(WEIGHT_PROLOG);
    // The ambience plays on by itself; the channel kept is the phase's.
    PlayLoop(m_pAmbN);
    // With -1 here, the first SwitchLoop finds no loop to stop and leaves the ambience playing.
    m_LoopChannel = -1;
    return 1;
}

void CWeightlifting::Exit()
{
    // The loop is silenced before the sound it plays is released.
    StopLoop();
    CSound** const appSounds[] = {&m_pSndRed,    &m_pSndGreen, &m_pSndYellow,  &m_pSndTrans1,
                                  &m_pSndTrans2, &m_pSndDrop,  &m_pSndDumbbell};
    StaticRelease(appSounds, 7);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    StaticRelease(m_pBackground);
    CContest::Exit();
}

void CWeightlifting::SwitchLoop(CSound* pSound)
{
    StopLoop();
    m_LoopChannel = PlayLoop(pSound);
}

void CWeightlifting::OnTick(int64_t nDt)
{
    unsigned int nCues = CWeightliftingRules::Tick(nDt, HasKeyPress(), *this);
    // The state is read after the rules have run: the tick that enters the green phase counts in
    // full, and the tick that drops the weight does not count.
    if (m_State == WEIGHT_GREEN_STATE)
        m_HeldTime += nDt;
    // Raised on entering a phase, not in a transition or the drop, so the old phase's sound loops
    // on through those.
    if (nCues & CUE_WEIGHT_LOOP)
        SwitchLoop(m_nLoopPhase == WEIGHT_RED      ? m_pSndRed
                   : m_nLoopPhase == WEIGHT_YELLOW ? m_pSndYellow
                                                   : m_pSndGreen);
    if (nCues & CUE_WEIGHT_TRANS1)
        PlayOnce(m_pSndTrans1);
    if (nCues & CUE_WEIGHT_TRANS2)
    {
        PlayOnce(m_pAmbE);
        PlayOnce(m_pSndTrans2);
    }
    if (nCues & CUE_WEIGHT_DROP)
    {
        PlayOnce(m_pAmbS);
        PlayOnce(m_pSndDrop);
    }
    if (nCues & CUE_WEIGHT_DOWN)
        PlayOnce(m_pSndDumbbell);
    if (nCues & CUE_WEIGHT_CROWD)
        PlayCrowdReaction();
    // The event's bits start at 1 << 8, so the whole word can go to the shared cues as well.
    PlayCues(nCues);
    CContest::OnTick(nDt);
}
