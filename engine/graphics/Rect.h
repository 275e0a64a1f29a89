#pragma once

// The rectangle of every screen position (the point is the input layer's): pixels of the back
// buffer, origin at the top left, right and bottom exclusive.

#include "engine/input/Point.h"

#include <cstdint>

struct RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
