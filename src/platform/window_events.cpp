/*
 * Asks SDL for the window's X11 connection and returns its descriptor.
 */
#include "platform/window_events.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace zolt::platform {

int windowEventFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure.
    SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

}  // namespace zolt::platform
