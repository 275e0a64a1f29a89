/*
 * Ties the hammer throw's rules to its pictures and sounds. Init reads the tuning, loads the files
 * and hands the sprites' frame counts and rates to the rules, which time everything by them. From
 * then on OnCmdAction passes the release to the rules, and OnTick steps them and turns the cue
 * bits they return into sounds. The object is both the contest and its rules, so it passes itself
 * to them as the contest.
 */
#include "game/contests/Shotput.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CShotput, CContest);

namespace
{
// In the order of HAMMER_ANIM, which is the order they load in.
const char* const kAnimFiles[HAMMER_ANIM_COUNT] = {
    "Data/Surfaces/Hammer/HA_Start.spr",       "Data/Surfaces/Hammer/HA_Cycle.spr",
    "Data/Surfaces/Hammer/HA_Stop.spr",        "Data/Surfaces/Hammer/HA_Throw.spr",
    "Data/Surfaces/Hammer/HA_Look_Cycle.spr",  "Data/Surfaces/Hammer/HA_Look_Down.spr",
    "Data/Surfaces/Hammer/HA_Fall.spr",        "Data/Surfaces/Hammer/HA_Hammer_Land.spr",
    "Data/Surfaces/Hammer/HA_Idle_Blink.spr",  "Data/Surfaces/Hammer/HA_Idle1_Start.spr",
    "Data/Surfaces/Hammer/HA_Idle1_Stop.spr",  "Data/Surfaces/Hammer/HA_Idle1_Cycle.spr",
    "Data/Surfaces/Hammer/HA_Idle1_Blink.spr",
};
} // namespace

CShotput::CShotput()
    : m_pBackground(nullptr), m_pSndHammer(nullptr), m_pSndThrow(nullptr), m_pSndHit(nullptr),
      m_pSndLand(nullptr), m_pSndIdle(nullptr)
{
    for (CSprite*& pAnim : m_apAnims)
        pAnim = nullptr;
}

CShotput::~CShotput() {}

int CShotput::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    // Both bases have a ReadTuning, so each call must name its class; a bare call would be
    // ambiguous.
    CContestRules::ReadTuning(pConfig, "HA");
    CShotputRules::ReadTuning(pConfig);
    m_TextY[TEXT_TRY] = pConfig->GetVarFloat("g_HA_TxtYTry");
    pGame->DrawLoading(0.1f, 1);

    if ((m_pBackground = LoadSurface("Data/Surfaces/Hammer/HA_Backgrd.tga")) == nullptr)
        return 0;
    // On a failure the sprites loaded so far stay in their slots, where Exit releases them.
    for (int i = 0; i < HAMMER_ANIM_COUNT; ++i)
    {
        if ((m_apAnims[i] = LoadSprite(kAnimFiles[i])) == nullptr)
            return 0;
    }
    if ((m_pKeyHelp = LoadSprite("Data/Surfaces/Hammer/HA_Keys.spr")) == nullptr)
        return 0;
    // Paired by index with the file names below; the count given to LoadSounds must match both
    // arrays.
    CSound** const appSounds[] = {&m_pSndHammer, &m_pSndThrow, &m_pSndHit, &m_pSndLand,
                                  &m_pSndIdle};
    const char* const apszSounds[] = {
        "Data/Sounds/Hammer/HA_Hammer.ogg", "Data/Sounds/Hammer/HA_Throw.ogg",
        "Data/Sounds/Hammer/HA_Hit.ogg",    "Data/Sounds/Hammer/HA_Hammer_Land.ogg",
        "Data/Sounds/Hammer/HA_IDLE1.ogg",
    };
    if (!LoadSounds(appSounds, apszSounds, 5))
        return 0;

    // Needs the sprites loaded above. The rules do not advance HAMMER_START while waiting or at
    // the start, so the pig stands on its first frame until the spin.
    StaticReadFrames(m_apAnims, HAMMER_ANIM_COUNT, m_anFrames, m_afAnimFps);
    SetAnim(HAMMER_START);
    m_LoopChannel = PlayLoop(m_pAmbN);
    return 1;
}

// Undoes Init in reverse, with the base class last.
void CShotput::Exit()
{
    StopLoop();
    StaticRelease(m_pSndIdle);
    StaticRelease(m_pSndLand);
    StaticRelease(m_pSndHit);
    StaticRelease(m_pSndThrow);
    StaticRelease(m_pSndHammer);
    StaticRelease(m_pKeyHelp);
    for (CSprite*& pAnim : m_apAnims)
        StaticRelease(pAnim);
    StaticRelease(m_pBackground);
    CContest::Exit();
}

void CShotput::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    // Counts only during the spin cycle. Position and level are noted now but judged when the turn
    // completes, so a second press before then replaces the first.
    RequestRelease(*this);
}

void CShotput::OnTick(int64_t nDt)
{
    // Several cues can come in one tick, so each bit is tested by itself.
    unsigned int nCues = CShotputRules::Tick(nDt, HasKeyPress(), *this);
    if (nCues & CUE_HAMMER_SWISH)
        PlayOnce(m_pSndHammer);
    if (nCues & CUE_HAMMER_THROW)
        PlayOnce(m_pSndThrow);
    if (nCues & CUE_HAMMER_HIT)
    {
        PlayOnce(m_pSndHit);
        PlayOnce(m_pAmbS);
    }
    if (nCues & CUE_HAMMER_LAND)
        PlayOnce(m_pSndLand);
    if (nCues & CUE_HAMMER_IDLE)
        PlayOnce(m_pSndIdle);
    if (nCues & CUE_HAMMER_CROWD)
        PlayCrowdReaction();
    // Gets all the bits, since shared ones such as CUE_BLINK are not handled above.
    PlayCues(nCues);
    CContest::OnTick(nDt);
}
