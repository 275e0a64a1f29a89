/*
 * Joins the run-up contest to the hurdle rules in one object, which passes itself to the rules as
 * the contest whose state and level they change. Init reads the tuning and loads the sprites, then
 * copies their frame counts and rates into the rules, which time the jump and the falls by these
 * numbers. The action key leads to Jump, and Exit gives up the hurdles and their sprite before the
 * base class cleans up.
 */
#include "game/contests/HurdleRace.h"

#include "engine/command/Config.h"
#include "engine/graphics/Sprite.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CHurdleRace, CRunContest);

namespace
{
const CRunContest::OwnAnim kOwnAnims[] = {
    {HURDLE_ANIM_JUMP, "Jump", "Jump_Shad"},
};
static_assert(HURDLE_ANIM_JUMP < CRunContest::ANIM_MAX, "the jump has its place");

const CRunContest::Scene kScene = {
    "Data/Surfaces/Run/Track.tga",
    {{"Data/Surfaces/Run/Grass.tga", -940, 385}, {nullptr, 0, 0}}, // one strip of grass
    nullptr,                                                       // no pit
    "Data/Surfaces/Hurdle/HR_Track_Tiles.spr",
    "Data/Surfaces/Hurdle/HR_Track.tlm",
    "Data/Surfaces/Hurdle/HR_",
    kOwnAnims,
    1,
    450, // the anchor
    359,
    CRunContest::SHADOW_UNDER_MAP,
};
} // namespace

CHurdleRace::CHurdleRace() : CRunContest(kScene), m_pHurdleAnim(nullptr) {}

CHurdleRace::~CHurdleRace() {}

int CHurdleRace::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    // Named in full because the run rules have a ReadTuning of their own, which ReadHurdleTuning
    // calls with the same prefix.
    CContestRules::ReadTuning(pGame->GetConfig(), "HR");
    ReadHurdleTuning(pGame->GetConfig());
    if (!LoadRunUp())
        return 0;
    if ((m_pHurdleAnim = LoadSprite("Data/Surfaces/Hurdle/HR_Hurdle_Tiles.spr")) == nullptr)
        return 0;
    StaticReadFrames(&m_apAnims[HURDLE_ANIM_JUMP], 1, &m_nJumpFrames, &m_fJumpFps);
    StaticReadFrames(&m_pHurdleAnim, 1, &m_nHurdleFrames, &m_fHurdleFps);
    return StartRunUp();
}

void CHurdleRace::Exit()
{
    StaticRelease(m_pHurdleAnim);
    // A count of 0 frees the row and leaves a null pointer, so the destructor's later delete[]
    // does nothing.
    BuildHurdles(0, 0.0f, 0.0f);
    CRunContest::Exit();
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
