#pragma once

// The game's stand against a window system that goes away under it. Xlib's
// own answer to a window destroyed by another program (a protocol error) or
// to a lost connection (the server ended) is exit(1) from inside whatever
// call noticed it: the game's files are not written, and the process ends
// with its sound threads still running over data that exit's destructors
// free. With the guard a protocol error is only reported, a lost connection
// is only noted, and both reach the game as a request to close its windows,
// so that it ends by its usual path and keeps the player's files.
//
// For the window layer only; elsewhere than on X11 nothing changes.

union SDL_Event;
struct SDL_Window;

// Takes over the window system's error handling for the connection behind
// pWindow, once per connection. Call it for every window made.
void Plat_GuardWindowSystem(SDL_Window* pWindow);
// 1 once the connection to the window system was lost: nothing may wait
// for an answer from it then.
int Plat_IsWindowSystemLost();
// 1 once, the first time it is asked after the connection to the window
// system was lost; 0 otherwise.
int Plat_TakeWindowSystemLoss();
// 1 when e tells that another program destroyed pWindow on the window
// system.
int Plat_IsWindowDestroyedOutside(const SDL_Event& e, SDL_Window* pWindow);
// Before SDL destroys a window that another program destroyed already: SDL
// first hides a window it believes shown and waits for the server to
// confirm the unmapping, which for a window that is gone may never come
// (under a window manager, one end in two hung for ever). The confirmation
// is queued for it here.
void Plat_ConfirmWindowGone(SDL_Window* pWindow);
