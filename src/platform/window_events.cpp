/*
 * Reaches the X11 display and window behind an SDL window and talks to Xlib directly. Each
 * function asks SDL for these handles anew, so no state is kept between calls. Where they are not
 * X11's, the answer is -1 or true, or nothing is done.
 */
#include "platform/window_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace zolt::platform {

int windowEventFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills info, so it must be set first.
    SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    // A running window manager names its own window on the root window.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup does not create the atom: None means no client has named it yet, so no manager
    // has announced itself.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success also covers a missing property, which comes back with type None and count 0.
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void placeWindow(SDL_Window* window, int x, int y, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Xlib buffers requests; without the flush the move could wait for a later call.
    XFlush(info.info.x11.display);
#else
    (void)window, (void)x, (void)y, (void)width, (void)height;
#endif
}

}  // namespace zolt::platform
