#pragma once
// Kept apart from the window code: the window system's headers define names (KeyPress, ...)
// that clash with ours.
struct SDL_Window;

namespace zolt::platform {
// The descriptor the window's events arrive on, or -1 when the window system has none to give.
int windowEventFd(SDL_Window* window);
}  // namespace zolt::platform
