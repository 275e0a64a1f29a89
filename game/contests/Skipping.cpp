/*
 * Gives the skipping rules their frame counts, their ticks and their sounds. Init reads the tuning
 * for both bases, loads the files and fills the animation table from the sprites, which has to
 * happen before the first tick. On a tick CSkippingRules::Tick moves the state it shares with the
 * contest and returns cue bits; OnTick turns those bits into sounds, counts the landings, and then
 * lets CContest::OnTick do the contest's own work. Exit gives back what Init loaded.
 */
#include "game/contests/Skipping.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "engine/sound/SoundDevice.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CSkipping, CContest);

namespace
{
// In the order of ROPE_ANIM, which is the order they load in.
const char* const kAnimFiles[ROPE_ANIM_COUNT] = {
    "Data/Surfaces/Rope/RS_Idle1_Start.spr", "Data/Surfaces/Rope/RS_Idle1_Stop.spr",
    "Data/Surfaces/Rope/RS_Idle1_Cycle.spr", "Data/Surfaces/Rope/RS_Idle1_Blink.spr",
    "Data/Surfaces/Rope/RS_Idle2_Start.spr", "Data/Surfaces/Rope/RS_Idle2_Stop.spr",
    "Data/Surfaces/Rope/RS_Idle2_Cycle.spr", "Data/Surfaces/Rope/RS_Idle2_Blink.spr",
    "Data/Surfaces/Rope/RS_BLess_Start.spr", "Data/Surfaces/Rope/RS_BLess_Cycle.spr",
    "Data/Surfaces/Rope/RS_BLess_Stop.spr",  "Data/Surfaces/Rope/RS_Rope_Start.spr",
    "Data/Surfaces/Rope/RS_Idle_Blink.spr",  "Data/Surfaces/Rope/RS_Rope_Stop.spr",
    "Data/Surfaces/Rope/RS_Rope_Cycle.spr",  "Data/Surfaces/Rope/RS_Rope_Fast.spr",
    "Data/Surfaces/Rope/RS_Rope_Fall.spr",   "Data/Surfaces/Rope/RS_Rope_Fall_Blink.spr",
};
// The loading screen's progress once each group of files is in.
struct Step
{
    // Index in ROPE_ANIM of the group's last file; the bar moves once that one is loaded.
    int nLast;
    float fProgress;
};
// The entries must rise in nLast and end with the last animation. Init only compares with the next
// entry, so one out of order would hold up all that follow, and a file after the last entry would
// be compared past the table's end.
const Step kAnimSteps[] = {{ROPE_IDLE1_BLINK, 0.2f},
                           {ROPE_IDLE2_BLINK, 0.3f},
                           {ROPE_BLESS_STOP, 0.4f},
                           {ROPE_FAST, 0.5f},
                           {ROPE_FALL_BLINK, 0.6f}};
// Paired by index with appSounds in Init, so both lists must change together.
const char* const kSoundFiles[] = {
    "Data/Sounds/Rope/RS_FStep.ogg",  "Data/Sounds/Rope/RS_Rope-N.ogg",
    "Data/Sounds/Rope/RS_Rope-F.ogg", "Data/Sounds/Rope/RS_Fall-S.ogg",
    "Data/Sounds/Rope/RS_Fall-I.ogg", "Data/Sounds/Rope/RS_IDLE1.ogg",
    "Data/Sounds/Rope/RS_IDLE2.ogg",  "Data/Sounds/Rope/RS_BLess.ogg",
};
} // namespace

CSkipping::CSkipping()
    : m_pBackground(nullptr), m_pSndStep(nullptr), m_pSndRope(nullptr), m_pSndRopeFast(nullptr),
      m_pSndFallSlip(nullptr), m_pSndFallImpact(nullptr), m_pSndIdle1(nullptr),
      m_pSndIdle2(nullptr), m_pSndBreath(nullptr), m_nSkips(0)
{
    // An animation that is not loaded yet, or that a failed Init never reached, is a null pointer.
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
}

CSkipping::~CSkipping() {}

int CSkipping::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "RS");
    CSkippingRules::ReadTuning(pConfig);

    pGame->DrawLoading(0.1f, 1);
    if ((m_pBackground = LoadSurface("Data/Surfaces/Rope/RS_Backgrd.tga")) == nullptr)
        return 0;
    int nStep = 0;
    for (int i = 0; i < ROPE_ANIM_COUNT; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kAnimFiles[i])) == nullptr)
            return 0;
        if (i == kAnimSteps[nStep].nLast)
            pGame->DrawLoading(kAnimSteps[nStep++].fProgress, 1);
    }
    if ((m_pKeyHelp = LoadSprite("Data/Surfaces/Rope/RS_Keys.spr")) == nullptr)
        return 0;
    CSound** const appSounds[] = {&m_pSndStep,       &m_pSndRope,  &m_pSndRopeFast, &m_pSndFallSlip,
                                  &m_pSndFallImpact, &m_pSndIdle1, &m_pSndIdle2,    &m_pSndBreath};
    // Two sounds a step: 0.7 to 1.0.
    for (int i = 0; i < 8; i += 2)
    {
        if (!LoadSounds(appSounds + i, kSoundFiles + i, 2))
            return 0;
        pGame->DrawLoading(0.7f + 0.1f * static_cast<float>(i / 2), 1);
    }

    // This needs every sprite loaded: the rules know an animation has ended only by the frame
    // count read here.
    StaticReadFrames(m_apAnims, ROPE_ANIM_COUNT, m_anFrames, m_afAnimFps);
    SetAnim(ROPE_START);
    m_LoopChannel = PlayLoop(m_pAmbN);
    return 1;
}

void CSkipping::Exit()
{
    // The ambience loop is stopped before any sound is released, and the base, which Init set up
    // first, is taken down last.
    StopLoop();
    CSound** const appSounds[] = {&m_pSndStep,       &m_pSndRope,  &m_pSndRopeFast, &m_pSndFallSlip,
                                  &m_pSndFallImpact, &m_pSndIdle1, &m_pSndIdle2,    &m_pSndBreath};
    StaticRelease(appSounds, 8);
    StaticRelease(m_pKeyHelp);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    StaticRelease(m_pBackground);
    CContest::Exit();
}

void CSkipping::OnTick(int64_t nDt)
{
    unsigned int nCues = CSkippingRules::Tick(nDt, HasKeyPress(), *this);
    if (nCues & CUE_ROPE_STEP)
    {
        // At most one skip is counted per tick, since a landing is a single bit. In the fast cycle
        // the same mark also sets CUE_ROPE_FAST, so both sounds play.
        ++m_nSkips;
        PlayOnce(m_pSndStep);
    }
    if (nCues & CUE_ROPE_NORMAL)
        PlayOnce(m_pSndRope);
    if (nCues & CUE_ROPE_FAST)
        PlayOnce(m_pSndRopeFast);
    if (nCues & CUE_ROPE_TRIP)
        PlayOnce(m_pAmbS);
    if (nCues & CUE_ROPE_FALL_SLIP)
        PlayOnce(m_pSndFallSlip);
    if (nCues & CUE_ROPE_FALL_IMPACT)
        PlayOnce(m_pSndFallImpact);
    if (nCues & CUE_ROPE_IDLE1)
        PlayOnce(m_pSndIdle1);
    if (nCues & CUE_ROPE_IDLE2)
        PlayOnce(m_pSndIdle2);
    if (nCues & CUE_ROPE_BREATH)
        PlayOnce(m_pSndBreath);
    // Each change into the fast cycle asks for the cheer, so a level that swings around 8 asks
    // often; a cheer still playing is left to finish.
    if ((nCues & CUE_ROPE_CHEER) && m_pAmbE && !m_pGame->GetSoundDevice()->IsPlaying(m_pAmbE))
        PlayOnce(m_pAmbE);
    if (nCues & CUE_ROPE_CROWD)
        PlayCrowdReaction();
    PlayCues(nCues);
    CContest::OnTick(nDt);
}
