/*
 * Runs the sprint as a plain run-up: the constructor hands kScene to CRunContest, and Init reads
 * the tuning before it loads and starts the run-up, returning 0 at the first step that fails.
 */
#include "game/contests/Sprint.h"

#include "game/shell/Hogathlon.h"

IMPLEMENT_CLASS(CSprint, CRunContest);

namespace
{
const CRunContest::Scene kScene = {
    "Data/Surfaces/Run/Track.tga",
    {{"Data/Surfaces/Run/Grass.tga", -940, 385}, {nullptr, 0, 0}}, // one strip of grass
    nullptr,                                                       // no pit
    "Data/Surfaces/Sprint/SP_Track_Tiles.spr",
    "Data/Surfaces/Sprint/SP_Track.tlm",
    "Data/Surfaces/Sprint/SP_",
    nullptr, // nothing of its own
    0,
    450, // the anchor
    359,
    CRunContest::SHADOW_UNDER_MAP,
};
} // namespace

CSprint::CSprint() : CRunContest(kScene) {}

CSprint::~CSprint() {}

int CSprint::Init(CHogathlon* pGame)
{
    if (!CContest::Init(pGame))
        return 0;
    // Both bases have a ReadTuning, so each call names its class.
    CContestRules::ReadTuning(pGame->GetConfig(), "SP");
    CRunRules::ReadTuning(pGame->GetConfig(), "SP");
    if (!LoadRunUp())
        return 0;
    return StartRunUp();
}
