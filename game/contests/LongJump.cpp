/*
 * Ties the long jump's rules to its pictures: the tables name the event's files and animation
 * slots, and Init reads the tuning, loads the sprites and hands their frame counts and speeds to
 * the rules. Each step of Init needs the one before it, and a failed load ends it with 0.
 */
#include "game/contests/LongJump.h"

#include "engine/command/Config.h"
#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CLongJump, CRunContest);

namespace
{
// The fall has no shadow; the long jump's scene has no place for the
// others' either, but they load with their animations.
const CRunContest::OwnAnim kOwnAnims[] = {
    {LONGJUMP_ANIM_FALL, "Jump_Fall", nullptr},
    {LONGJUMP_ANIM_JUMP, "Jump", "Jump_Shad"},
};
static_assert(LONGJUMP_ANIM_END <= CRunContest::ANIM_MAX, "the jump has its places");

// The 2 after kOwnAnims is the number of entries the loader reads, so it must change with the
// table.
const CRunContest::Scene kScene = {
    "Data/Surfaces/Jump/Track.tga",
    {{"Data/Surfaces/Jump/Grass_top.tga", -940, 390},
     {"Data/Surfaces/Jump/Grass_bottom.tga", -180, 530}},
    "Data/Surfaces/Jump/SenBunker_BackGround.tga",
    nullptr, // no tile map
    nullptr,
    "Data/Surfaces/Jump/JU_",
    kOwnAnims,
    2,
    410, // the anchor
    309,
    CRunContest::SHADOW_NONE,
};
} // namespace

CLongJump::CLongJump() : CRunContest(kScene) {}

CLongJump::~CLongJump() {}

int CLongJump::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    CConfig* pConfig = pGame->GetConfig();
    CContestRules::ReadTuning(pConfig, "JU");
    m_TextY[TEXT_TRY] = pConfig->GetVarFloat("g_JU_TxtYTry");
    ReadJumpTuning(pConfig);
    if (!LoadRunUp())
        return 0;
    // Slots from RUN_ANIM_COUNT on are the event's own; they hold sprites only after LoadRunUp.
    StaticReadFrames(&m_apAnims[RUN_ANIM_COUNT], LONGJUMP_ANIM_END - RUN_ANIM_COUNT, m_anJumpFrames,
                     m_afJumpFps);
    return StartRunUp();
}

void CLongJump::OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut)
{
    CContest::OnCmdAction(tok, pOut);
    Jump(*this);
}
