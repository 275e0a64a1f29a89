#pragma once

// A point of the 800 x 600 picture, origin at the top left (the layout of the
// Windows point record). One record serves the input and the drawing code, so
// that a mouse position can be tested against a window rectangle directly.
#include "engine/graphics/Rect.h"
