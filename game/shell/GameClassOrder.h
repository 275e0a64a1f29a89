#pragma once

// The game registers its class descriptors after the engine's, in this fixed
// order: the contest base, the run-up events' base, the seven events by
// name, then the game class.
// IMPLEMENT_CLASS(Name, Base) picks each one's priority from here.

#include "engine/core/ClassOrder.h"

enum GAME_CLASS_ORDER
{
    CLASS_ORDER_CContest = CLASS_ORDER_PROGRAM + 1,
    CLASS_ORDER_CRunContest,
    CLASS_ORDER_CHurdleRace,
    CLASS_ORDER_CJavelin,
    CLASS_ORDER_CLongJump,
    CLASS_ORDER_CShotput,
    CLASS_ORDER_CSkipping,
    CLASS_ORDER_CSprint,
    CLASS_ORDER_CWeightlifting,
    CLASS_ORDER_CHogathlon,
};
