#pragma once

// A point of the 800 x 600 picture, origin at the top left (the layout of the
// Windows point record).
struct POINT
{
    int x;
    int y;
};
