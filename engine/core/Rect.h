#pragma once

// The rectangle and point of every screen position: pixels of the back
// buffer (the 800 x 600 picture), origin at the top left, right and bottom
// exclusive.

#include <cstdint>

struct RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT
{
    int32_t x;
    int32_t y;
};
