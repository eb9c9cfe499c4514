#pragma once
// Kept apart from the window code: the window system's headers define names (KeyPress, ...)
// that clash with ours.
struct SDL_Window;

namespace zolt::platform {
// The descriptor the window's events arrive on, or -1 when the window system has none to give.
int windowEventFd(SDL_Window* window);
// Whether a window manager runs, which carries out full-screen requests; true where that
// cannot be told (not X11).
bool windowManagerRuns(SDL_Window* window);
// Moves and sizes the window on the X server itself (where no window manager does it).
void placeWindow(SDL_Window* window, int x, int y, int width, int height);
}  // namespace zolt::platform
