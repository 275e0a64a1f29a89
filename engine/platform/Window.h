#pragma once

// The game's window on the window system, and the message pump of the run
// loop. A window belongs to a window class registered by name with its window
// procedure; the procedure receives the window's messages (numbers of
// PLAT_WINDOWMESSAGE) and passes what it does not handle on to
// Plat_DefWindowProc. Texts given to the window are Windows-1252.
//
// Messages travel through the thread's message queue (WindowMessages.h). The
// first window installs this layer's pump and dispatcher there: every pass of
// the run loop drains the window system's events, hands keyboard, mouse, text
// and focus events to the input layer and queues what concerns a window as
// its messages; the loop then takes at most one and it reaches the window's
// procedure. A message for a window destroyed meanwhile is dropped.

#include "engine/Export.h"

#include <cstdint>

struct PLAT_WINDOW;

enum PLAT_WINDOWMESSAGE : unsigned int
{
    PLAT_WM_NULL = 0x0000,
    PLAT_WM_CREATE = 0x0001,     // lParam: the creation parameter
    PLAT_WM_DESTROY = 0x0002,    // the window is being destroyed
    PLAT_WM_MOVE = 0x0003,       // lParam: x | y << 16
    PLAT_WM_SIZE = 0x0005,       // lParam: client width | height << 16
    PLAT_WM_ACTIVATE = 0x0006,   // wParam: 1 active, 0 inactive
    PLAT_WM_PAINT = 0x000F,      // the window's content was exposed
    PLAT_WM_CLOSE = 0x0010,      // the player asked to close; the default destroys
    PLAT_WM_QUIT = 0x0012,       // the loop is to end
    PLAT_WM_SHOWWINDOW = 0x0018, // wParam: 1 shown, 0 hidden
};

typedef intptr_t (*PLAT_WNDPROC)(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                 intptr_t lParam);

// 1 when a class of that name is registered.
ENGINE_API int Plat_IsWindowClassRegistered(const char* pszClassName);
// 1 on success; 0 for an empty name or one already registered (with the
// reason for Plat_GetLastError).
ENGINE_API int Plat_RegisterWindowClass(const char* pszClassName, PLAT_WNDPROC pfnWindowProc);
ENGINE_API void Plat_UnregisterWindowClass(const char* pszClassName);

// Creates a hidden window of the class with a client area of nWidth x nHeight
// and sends it PLAT_WM_CREATE with pCreateParam before returning. Null on
// failure (no such class, or the window system refused: see
// Plat_GetLastError). Without a window system the window exists only as a
// record, so the frame and its tests run alike.
ENGINE_API PLAT_WINDOW* Plat_CreateWindow(const char* pszClassName, const char* pszCaption,
                                          int nWidth, int nHeight, void* pCreateParam);
// Sends PLAT_WM_DESTROY, then frees the window. Null is ignored.
ENGINE_API void Plat_DestroyWindow(PLAT_WINDOW* pWindow);
ENGINE_API intptr_t Plat_DefWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage,
                                       uintptr_t wParam, intptr_t lParam);
// The code of the last failure of a window call: 0 none, else nonzero.
ENGINE_API int Plat_GetLastError();

ENGINE_API void Plat_SetWindowUserData(PLAT_WINDOW* pWindow, void* pData);
ENGINE_API void* Plat_GetWindowUserData(const PLAT_WINDOW* pWindow);

ENGINE_API void Plat_ShowWindow(PLAT_WINDOW* pWindow, int bShow);
ENGINE_API void Plat_SetWindowCaption(PLAT_WINDOW* pWindow, const char* pszCaption);
// The caption as given (Windows-1252).
ENGINE_API const char* Plat_GetWindowCaption(const PLAT_WINDOW* pWindow);
// The icon from 32-bit 0xAARRGGBB pixels, rows top to bottom; 1 on success.
ENGINE_API int Plat_SetWindowIcon(PLAT_WINDOW* pWindow, const uint32_t* pPixels, int nWidth,
                                  int nHeight);
// Gives the window a client area for a picture of nWidth x nHeight, centred on
// its screen, and remembers the picture size for the mouse mapping.
ENGINE_API void Plat_SetWindowPictureSize(PLAT_WINDOW* pWindow, int nWidth, int nHeight);
// Resizes the client area as the player would by dragging the frame.
ENGINE_API void Plat_SetWindowClientSize(PLAT_WINDOW* pWindow, int nWidth, int nHeight);
ENGINE_API void Plat_GetWindowClientSize(const PLAT_WINDOW* pWindow, int* pnWidth, int* pnHeight);
// Desktop full screen on or off; the picture stays the same size and is
// scaled. 1 on success.
ENGINE_API int Plat_SetWindowFullScreen(PLAT_WINDOW* pWindow, int bFullScreen);
ENGINE_API int Plat_IsWindowFullScreen(const PLAT_WINDOW* pWindow);
// Window coordinates to picture coordinates, through the letterbox the
// display uses; points over the black bars clamp to the picture's edge.
ENGINE_API void Plat_WindowToPicture(const PLAT_WINDOW* pWindow, int nWindowX, int nWindowY,
                                     int* pnPictureX, int* pnPictureY);

// Where the pointer is now, in picture coordinates of the game's window (the
// first one) through its letterbox, clamped to the picture: asked of the
// window system, not taken from the last mouse event, which a window that
// appears, grows or goes full screen under a still pointer never gets. 0
// where the window system cannot tell (no window, SDL's dummy driver).
ENGINE_API int Plat_GetCursorPicturePosition(int* pnX, int* pnY);
ENGINE_API void Plat_ShowCursor(int bShow);
// The system's hand cursor while bHand, else the arrow.
ENGINE_API void Plat_SetHandCursor(int bHand);

// Queues a message for the window behind those waiting.
ENGINE_API void Plat_PostMessage(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                 intptr_t lParam);
// The caption as the window system shows it (UTF-8); empty without one.
ENGINE_API void Plat_GetWindowSystemCaption(const PLAT_WINDOW* pWindow, char* pszDest,
                                            unsigned int nSize);
// Asks the window system to close the window, as its close box does.
ENGINE_API void Plat_RequestWindowClose(PLAT_WINDOW* pWindow);
// For tests: put a key press or release (nScancode is the window system's
// scan code, for example 40 Return, 44 Space), with or without Alt held, or
// a mouse move to a window position into the window system's queue, as if
// the player did it. The next pump takes them like any other.
ENGINE_API void Plat_SimulateKey(PLAT_WINDOW* pWindow, int nScancode, int bDown, int bAlt);
ENGINE_API void Plat_SimulateMouseMove(PLAT_WINDOW* pWindow, int nX, int nY);
// Drains the window system's events into the message queue and the input
// layer; the run loop does it through the queue's pump, tests call it.
ENGINE_API void Plat_PumpWindowEvents();
