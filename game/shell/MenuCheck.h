#pragma once

// Checks a menu script against what the game needs of it before the game
// shows any of its screens: a script whose buttons or screens are out of
// range would otherwise start a screen without buttons, and so without a way
// out.

#include <cstddef>

class CMenu;

// 1 when every screen named in apszScreens exists (the script's top one
// counts), every item names a button picture below nButtons, and no item
// goes back more screens than lie above it. Otherwise 0, with the first
// fault described in pszWhy.
int CheckMenuScript(const CMenu* pMenu, const char* const* apszScreens, int nScreens,
                    unsigned int nButtons, char* pszWhy, size_t nWhySize);
