#pragma once

// The record behind a window handle, shared by the platform files that talk
// to the window system about it.

#include "engine/platform/Window.h"

struct PLAT_DISPLAY;
struct SDL_Window;

struct PLAT_WINDOW
{
    SDL_Window* pSdlWindow; // null where there is no window system
    PLAT_WNDPROC pfnWindowProc;
    void* pUserData;
    char* pszCaption;
    int nPictureWidth;
    int nPictureHeight;
    int nClientWidth; // used where there is no window system
    int nClientHeight;
    int bFullScreen;
    // The size to come back to from full screen (0 until known): the window
    // manager would restore the window it first saw, which for a game that
    // starts in full screen is the small one made before the devices.
    int nWindowedWidth;
    int nWindowedHeight;
    int bShown;
    int bGoneOutside;       // another program destroyed it on the window system
    PLAT_DISPLAY* pDisplay; // the display presenting into it, if any
};
