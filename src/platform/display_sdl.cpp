// The station's screen in an SDL2 window: the framebuffer scaled by whole multiples close to
// the 4:3 shape of the display it models (or blended to fill that shape), black borders
// where the window has another shape; the keys typed into it delivered as the PC keyboard
// buffer would, its mouse clicks and wheel turns as mouse events at framebuffer pixels.
#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/display.h"
#include "platform/window_events.h"
#include "platform/window_keys.h"
#include "platform/window_layout.h"

namespace zolt::platform {

namespace {

KeyPress pressOf(const SDL_Keysym& ks) {
    KeyPress k;
    k.shift = ks.mod & KMOD_SHIFT;
    k.ctrl = ks.mod & KMOD_CTRL;
    k.alt = ks.mod & KMOD_ALT;
    bool numLock = ks.mod & KMOD_NUM;
    switch (ks.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            k.key = WindowKey::Enter;
            return k;
        case SDLK_BACKSPACE:
            k.key = WindowKey::Backspace;
            return k;
        case SDLK_ESCAPE:
            k.key = WindowKey::Escape;
            return k;
        case SDLK_TAB:
            k.key = WindowKey::Tab;
            return k;
        case SDLK_UP:
            k.key = WindowKey::Up;
            return k;
        case SDLK_DOWN:
            k.key = WindowKey::Down;
            return k;
        case SDLK_LEFT:
            k.key = WindowKey::Left;
            return k;
        case SDLK_RIGHT:
            k.key = WindowKey::Right;
            return k;
        case SDLK_HOME:
            k.key = WindowKey::Home;
            return k;
        case SDLK_END:
            k.key = WindowKey::End;
            return k;
        case SDLK_PAGEUP:
            k.key = WindowKey::PgUp;
            return k;
        case SDLK_PAGEDOWN:
            k.key = WindowKey::PgDn;
            return k;
        case SDLK_INSERT:
            k.key = WindowKey::Ins;
            return k;
        case SDLK_DELETE:
            k.key = WindowKey::Del;
            return k;
        default:
            break;
    }
    if (ks.sym >= SDLK_F1 && ks.sym <= SDLK_F10) {
        k.key = static_cast<WindowKey>(static_cast<int>(WindowKey::F1) + (ks.sym - SDLK_F1));
        return k;
    }
    if (!numLock) {
        // The keypad as cursor keys, as on a PC with Num Lock off.
        static const std::pair<SDL_Keycode, WindowKey> pad[] = {
            {SDLK_KP_8, WindowKey::Up},   {SDLK_KP_2, WindowKey::Down},
            {SDLK_KP_4, WindowKey::Left}, {SDLK_KP_6, WindowKey::Right},
            {SDLK_KP_7, WindowKey::Home}, {SDLK_KP_1, WindowKey::End},
            {SDLK_KP_9, WindowKey::PgUp}, {SDLK_KP_3, WindowKey::PgDn},
            {SDLK_KP_0, WindowKey::Ins},  {SDLK_KP_PERIOD, WindowKey::Del},
        };
        for (auto& [sym, key] : pad)
            if (ks.sym == sym) {
                k.key = key;
                return k;
            }
    }
    if (ks.sym >= 32 && ks.sym < 127) {
        k.key = WindowKey::Character;
        k.ch = static_cast<char>(ks.sym);
    }
    return k;
}

using Block = uint8_t __attribute__((vector_size(16)));

// 16 bytes a store: as quick as memcpy, whose string instruction the instruction-counting
// benchmarks count byte by byte.
void copyBytes(void* to, const void* from, size_t count) {
    auto* t = static_cast<uint8_t*>(to);
    auto* f = static_cast<const uint8_t*>(from);
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        Block a, b, c, d;
        std::memcpy(&a, f + i, 16);
        std::memcpy(&b, f + i + 16, 16);
        std::memcpy(&c, f + i + 32, 16);
        std::memcpy(&d, f + i + 48, 16);
        std::memcpy(t + i, &a, 16);
        std::memcpy(t + i + 16, &b, 16);
        std::memcpy(t + i + 32, &c, 16);
        std::memcpy(t + i + 48, &d, 16);
    }
    for (; i + 16 <= count; i += 16) {
        Block b;
        std::memcpy(&b, f + i, sizeof b);
        std::memcpy(t + i, &b, sizeof b);
    }
    for (; i < count; ++i) t[i] = f[i];
}

// A source row, two pixels a step, into `Rows` window rows `pitch` bytes apart: each pair's
// window pixels come whole from `table` (8 bytes at the same width, 16 at twice it). The
// index takes the two low nibbles of a little-endian pair, so it is below 256 whatever the
// bytes.
template <int Rows, class Entry>
void storePairs(const uint8_t* __restrict src, uint8_t* __restrict out, ptrdiff_t pitch,
                const Entry* __restrict table) {
    uint8_t* const end = out + Graphics::kWidth / 2 * sizeof(Entry);
    for (; out != end; src += 2, out += sizeof(Entry)) {
        const unsigned two = src[0] | src[1] << 8;
        const Entry* v = &table[(two & 0x0Fu) | ((two >> 4) & 0xF0u)];
#if defined(__SSE2__)
        if constexpr (sizeof(Entry) == 16) {
            const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), w);
            if constexpr (Rows > 1) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + pitch), w);
            if constexpr (Rows > 2)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * pitch), w);
            continue;
        }
#endif
        std::memcpy(out, v, sizeof(Entry));
        if constexpr (Rows > 1) std::memcpy(out + pitch, v, sizeof(Entry));
        if constexpr (Rows > 2) std::memcpy(out + 2 * pitch, v, sizeof(Entry));
    }
}

// The framebuffer goes into the window's own surface, scaled there and sent to the window
// system as the rows that changed: no renderer, no graphics library, nothing while idle.
class WindowDisplay : public Display {
  public:
    ~WindowDisplay() override {
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const std::string& title, std::string& why, const WindowOptions& options) {
        smooth_ = options.smooth;
        // Ctrl-C in the terminal keeps ending the program as it does without a window, and a
        // station left running may let the screen saver in.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The window's surface is the window system's own image, not a texture of a renderer
        // (which would bring a whole OpenGL stack along for one copy a frame).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL falls back to an invisible off-screen window when there is no display; that is
        // only wanted when asked for by name (SDL_VIDEODRIVER, as the tests do).
        bool named = std::getenv("SDL_VIDEODRIVER") != nullptr;
        if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return false;
        }
        started_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!named && driver &&
            (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
            why = "no window system could be reached";
            return false;
        }
        // A window larger than the screen would open partly off it: keep 4:3 within the
        // usable area of the first display.
        int width = kDefaultWidth, height = kDefaultHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Sharp: the largest whole multiple that fits; else as large a 4:3 as fits.
            PictureLayout l = layOutPicture(usable.w * 9 / 10, usable.h * 9 / 10,
                                            Graphics::kWidth, 350, smooth_);
            if (l.sx > 0) {
                width = l.w;
                height = l.h;
            } else {
                int fit = std::min(usable.w * 9 / 10 / 4, usable.h * 9 / 10 / 3);
                if (fit * 4 < width) {
                    width = std::max(fit * 4, 320);
                    height = width * 3 / 4;
                }
            }
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            why = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        if (options.iconSize > 0 &&
            options.icon.size() == static_cast<size_t>(options.iconSize) * options.iconSize) {
            SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(options.icon.data()), options.iconSize, options.iconSize,
                32, options.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
            if (icon) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
        }
        if (!SDL_GetWindowSurface(window_)) {
            why = SDL_GetError();
            return false;
        }
        SDL_StartTextInput();
        eventFd_ = windowEventFd(window_);
        return true;
    }

    int eventFd() const override { return eventFd_; }

    double keysDueIn() const override {
        double at = feed_.nextDelivery();
        if (at < 0) return std::numeric_limits<double>::infinity();
        return std::max(0.0, (at - SDL_GetTicks()) / 1000.0);
    }

    bool eventsWaiting() override {
        SDL_PumpEvents();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void pump(Keyboard& keys) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    if (onCloseRequest) onCloseRequest();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN)
                        redraw_ = true;
                    break;
                case SDL_KEYDOWN:
                    // F11 and Alt-Enter are the window's own: full screen on and off.
                    if (e.key.keysym.sym == SDLK_F11 ||
                        ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                         (e.key.keysym.mod & KMOD_ALT))) {
                        if (!e.key.repeat) toggleFullScreen();
                        break;
                    }
                    feed_.press(pressOf(e.key.keysym), e.key.timestamp);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) mouseAt(MouseEvent::Kind::Click,
                                                                    e.button.x, e.button.y, keys);
                    break;
                case SDL_MOUSEWHEEL: {
                    int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    for (; turn > 0; --turn) mouseAt(MouseEvent::Kind::WheelUp, mx, my, keys);
                    for (; turn < 0; ++turn) mouseAt(MouseEvent::Kind::WheelDown, mx, my, keys);
                    break;
                }
                case SDL_TEXTINPUT:
                    feed_.text(e.text.text, e.text.timestamp);
                    break;
                default:
                    break;
            }
        }
        feed_.deliver(keys, SDL_GetTicks());
        // The window lost its picture (exposed, resized): it gets the last frame again.
        if (redraw_ && shownHeight_ > 0) show(shown_, shownHeight_, true);
    }

    void present(const Graphics& g) override { show(g.pixels(), g.height(), false); }

    bool windowPixels(std::vector<uint32_t>& rgb, int& w, int& h) const override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->format->BytesPerPixel != 4) return false;
        w = surface->w;
        h = surface->h;
        rgb.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < w; ++x) {
                uint8_t r, gr, b;
                SDL_GetRGB(row[x], surface->format, &r, &gr, &b);
                rgb[static_cast<size_t>(y) * w + x] = uint32_t{r} << 16 | uint32_t{gr} << 8 | b;
            }
        }
        return true;
    }

    bool headless() const override { return false; }

    void toggleFullScreen() override {
        const bool on = !fullScreen();
        if (on) {
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        }
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        redraw_ = true;
        if (windowed_.w <= 0) return;
        if (windowManagerRuns(window_)) {
            if (!on) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            return;
        }
        // Nobody carries the request out: the window covers the screen itself, and takes its
        // place back after.
        SDL_Rect screen;
        if (on && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0)
            placeWindow(window_, screen.x, screen.y, screen.w, screen.h);
        else if (!on)
            placeWindow(window_, windowed_.x, windowed_.y, windowed_.w, windowed_.h);
    }

    bool fullScreen() const override {
        return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

  private:
    // A mouse event at window point (x, y), given at the framebuffer pixel it shows; clicks
    // on the borders are nobody's. Wheel turns count wherever the pointer is.
    void mouseAt(MouseEvent::Kind kind, int x, int y, Keyboard& keys) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0 && surfaceW_ > 0) {  // window points into surface pixels
            x = static_cast<int>(static_cast<long long>(x) * surfaceW_ / ww);
            y = static_cast<int>(static_cast<long long>(y) * surfaceH_ / wh);
        }
        MouseEvent m{kind, 0, 0};
        PictureLayout l{dst_.x, dst_.y, dst_.w, dst_.h, 0, 0};
        if (!pictureAt(l, Graphics::kWidth, std::max(shownHeight_, 1), x, y, m.x, m.y) &&
            kind == MouseEvent::Kind::Click)
            return;
        keys.pushMouse(m);
    }

    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 960;

    // Puts a frame of `height` rows into the window: the rows that differ from the frame
    // shown before, or all of it (`all`, or when the window's size or the frame's changed).
    void show(const std::vector<uint8_t>& px, int height, bool all) {
        redraw_ = false;
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (surface->w != surfaceW_ || surface->h != surfaceH_ || height != shownHeight_ ||
            surface->format != format_) {
            all = true;
            layOut(surface, height);
        }
        const int w = Graphics::kWidth;
        // The rows to send, as bands of consecutive source rows.
        rects_.clear();
        bool any = false;
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &px[static_cast<size_t>(y) * w];
            bool changed = all || std::memcmp(src, &shown_[static_cast<size_t>(y) * w], w) != 0;
            if (!changed) continue;
            any = true;
            const int top = rowTop_[static_cast<size_t>(y)],
                      bottom = rowTop_[static_cast<size_t>(y) + 1];
            if (!rects_.empty() && rects_.back().y + rects_.back().h == top)
                rects_.back().h += bottom - top;
            else if (bottom > top)
                rects_.push_back(SDL_Rect{dst_.x, top, dst_.w, bottom - top});
            changedRows_[static_cast<size_t>(y)] = 1;
        }
        if (!any) return;
        if (&px != &shown_) copyBytes(shown_.data(), px.data(), static_cast<size_t>(w) * height);
        if (smooth_ && surface->format->BytesPerPixel == 4) {
            std::fill(changedRows_.begin(), changedRows_.end(), 0);
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
            drawBlended(surface, height);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            if (all && !bars_.empty())
                SDL_FillRects(surface, bars_.data(), static_cast<int>(bars_.size()), black_);
            SDL_UpdateWindowSurface(window_);
            return;
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (surface->format->BytesPerPixel == 4) {
            for (int y = 0; y < height; ++y) {
                if (!changedRows_[static_cast<size_t>(y)]) continue;
                changedRows_[static_cast<size_t>(y)] = 0;
                drawRow(surface, &shown_[static_cast<size_t>(y) * w],
                        rowTop_[static_cast<size_t>(y)], rowTop_[static_cast<size_t>(y) + 1]);
            }
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        } else {
            // Another pixel format: the library converts and scales the whole frame.
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            std::fill(changedRows_.begin(), changedRows_.end(), 0);
            showConverted(surface, height);
            all = true;
        }
        if (all) {
            if (!bars_.empty()) {
                SDL_FillRects(surface, bars_.data(), static_cast<int>(bars_.size()), black_);
            }
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        }
    }

    // The 4:3 picture centred in the window, black bars beside it, and where each source row
    // and column lands (the nearest source pixel to each window pixel's centre).
    void layOut(SDL_Surface* surface, int height) {
        surfaceW_ = surface->w;
        surfaceH_ = surface->h;
        format_ = surface->format;
        shownHeight_ = height;
        shown_.resize(static_cast<size_t>(Graphics::kWidth) * height);
        changedRows_.assign(static_cast<size_t>(height), 0);
        int w = surface->w, h = surface->h;
        const PictureLayout l = layOutPicture(w, h, Graphics::kWidth, height, smooth_);
        dst_ = SDL_Rect{l.x, l.y, l.w, l.h};
        bars_.clear();
        if (dst_.x > 0) bars_.push_back(SDL_Rect{0, 0, dst_.x, h});
        if (dst_.x + dst_.w < w)
            bars_.push_back(SDL_Rect{dst_.x + dst_.w, 0, w - dst_.x - dst_.w, h});
        if (dst_.y > 0) bars_.push_back(SDL_Rect{0, 0, w, dst_.y});
        if (dst_.y + dst_.h < h)
            bars_.push_back(SDL_Rect{0, dst_.y + dst_.h, w, h - dst_.y - dst_.h});
        black_ = SDL_MapRGB(surface->format, 0, 0, 0);
        for (int i = 0; i < 16; ++i)
            palette_[i] = SDL_MapRGB(surface->format, (kEgaPalette[i] >> 16) & 0xFF,
                                     (kEgaPalette[i] >> 8) & 0xFF, kEgaPalette[i] & 0xFF);
        for (int a = 0; a < 16; ++a) {
            for (int b = 0; b < 16; ++b) {
                const uint32_t once[2] = {palette_[a], palette_[b]};
                const uint32_t twice[4] = {palette_[a], palette_[a], palette_[b], palette_[b]};
                std::memcpy(&pairOnce_[a | b << 4], once, sizeof once);
                std::memcpy(&pairTwice_[a | b << 4], twice, sizeof twice);
            }
        }
        // Source row y covers window rows rowTop_[y] .. rowTop_[y + 1] - 1; window column dx
        // shows source column colOf_[dx].
        rowTop_.assign(static_cast<size_t>(height) + 1, dst_.y + dst_.h);
        for (int dy = dst_.h - 1; dy >= 0; --dy) {
            int sy = static_cast<int>((2LL * dy + 1) * height / (2LL * dst_.h));
            rowTop_[static_cast<size_t>(sy)] = dst_.y + dy;
        }
        for (int y = height - 1; y >= 0; --y)  // a source row no window row shows
            if (rowTop_[static_cast<size_t>(y)] > rowTop_[static_cast<size_t>(y) + 1])
                rowTop_[static_cast<size_t>(y)] = rowTop_[static_cast<size_t>(y) + 1];
        colOf_.resize(static_cast<size_t>(dst_.w));
        for (int dx = 0; dx < dst_.w; ++dx)
            colOf_[static_cast<size_t>(dx)] =
                static_cast<int>((2LL * dx + 1) * Graphics::kWidth / (2LL * dst_.w));
    }

    // One source row into window rows top .. bottom - 1: made once, copied below.
    void drawRow(SDL_Surface* surface, const uint8_t* src, int top, int bottom) {
        if (top >= bottom) return;
        auto rowAt = [&](int y) {
            return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                               static_cast<size_t>(y) * surface->pitch) +
                   dst_.x;
        };
        uint32_t* first = rowAt(top);
        // A whole number of window columns to a pixel (the usual widths) repeats each colour
        // that often; any other width looks up each window column's pixel.
        auto repeat = [&](auto times) {
            for (int x = 0; x < Graphics::kWidth; ++x) {
                const uint32_t c = palette_[src[x] & 15];
                for (int k = 0; k < times; ++k) first[x * times + k] = c;
            }
        };
        // Once or twice: two pixels at a time, from a table of their window colours, stored
        // straight into each of the window rows the source row covers (up to three; more are
        // copied after).
        const int rows = bottom - top, direct = std::min(rows, 3);
        uint8_t* out[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < direct; ++k) out[k] = reinterpret_cast<uint8_t*>(rowAt(top + k));
        auto pairs = [&](const auto* table) {
            const ptrdiff_t pitch = surface->pitch;
            if (direct == 3)
                storePairs<3>(src, out[0], pitch, table);
            else if (direct == 2)
                storePairs<2>(src, out[0], pitch, table);
            else
                storePairs<1>(src, out[0], pitch, table);
        };
        if (dst_.w == Graphics::kWidth)
            pairs(pairOnce_);
        else if (dst_.w == 2 * Graphics::kWidth)
            pairs(pairTwice_);
        else if (dst_.w == 3 * Graphics::kWidth)
            repeat(std::integral_constant<int, 3>{});
        else
            for (int dx = 0; dx < dst_.w; ++dx)
                first[dx] = palette_[src[colOf_[static_cast<size_t>(dx)]] & 15];
        const bool paired = dst_.w == Graphics::kWidth || dst_.w == 2 * Graphics::kWidth;
        for (int y = top + (paired ? direct : 1); y < bottom; ++y)
            copyBytes(rowAt(y), first, static_cast<size_t>(dst_.w) * sizeof(uint32_t));
    }

    // Each window pixel blended from the four frame pixels around its centre.
    void drawBlended(SDL_Surface* surface, int height) {
        struct Tap {
            int a, b, t;  // the two frame pixels and the second's weight of 256
        };
        auto taps = [](int out, int in) {
            std::vector<Tap> v(static_cast<size_t>(std::max(out, 0)));
            for (int d = 0; d < out; ++d) {
                double f = (d + 0.5) * in / out - 0.5;
                int a = static_cast<int>(std::floor(f));
                int t = static_cast<int>((f - a) * 256 + 0.5);
                v[static_cast<size_t>(d)] = {std::clamp(a, 0, in - 1), std::clamp(a + 1, 0, in - 1),
                                             t};
            }
            return v;
        };
        const std::vector<Tap> across = taps(dst_.w, Graphics::kWidth), down = taps(dst_.h, height);
        auto mix = [](uint32_t p, uint32_t q, int t) {
            uint32_t out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int a = (p >> shift) & 0xFF, b = (q >> shift) & 0xFF;
                out |= static_cast<uint32_t>((a * (256 - t) + b * t) >> 8) << shift;
            }
            return out;
        };
        for (int dy = 0; dy < dst_.h; ++dy) {
            const Tap& r = down[static_cast<size_t>(dy)];
            const uint8_t* ra = &shown_[static_cast<size_t>(r.a) * Graphics::kWidth];
            const uint8_t* rb = &shown_[static_cast<size_t>(r.b) * Graphics::kWidth];
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<size_t>(dst_.y + dy) *
                                                        surface->pitch) +
                        dst_.x;
            for (int dx = 0; dx < dst_.w; ++dx) {
                const Tap& c = across[static_cast<size_t>(dx)];
                const uint32_t upper =
                    mix(kEgaPalette[ra[c.a] & 15], kEgaPalette[ra[c.b] & 15], c.t);
                const uint32_t lower =
                    mix(kEgaPalette[rb[c.a] & 15], kEgaPalette[rb[c.b] & 15], c.t);
                const uint32_t rgb = mix(upper, lower, r.t);
                out[dx] = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF,
                                     rgb & 0xFF);
            }
        }
    }

    void showConverted(SDL_Surface* surface, int height) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
            shown_.data(), Graphics::kWidth, height, 8, Graphics::kWidth, SDL_PIXELFORMAT_INDEX8);
        if (!frame) return;
        SDL_Color colours[16];
        for (int i = 0; i < 16; ++i)
            colours[i] = SDL_Color{static_cast<Uint8>(kEgaPalette[i] >> 16),
                                   static_cast<Uint8>(kEgaPalette[i] >> 8),
                                   static_cast<Uint8>(kEgaPalette[i]), 255};
        SDL_SetPaletteColors(frame->format->palette, colours, 0, 16);
        SDL_Rect to = dst_;
        SDL_BlitScaled(frame, nullptr, surface, &to);
        SDL_FreeSurface(frame);
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    // The frame the window shows, and how it is laid out in the window.
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> changedRows_;
    int shownHeight_ = 0;
    int surfaceW_ = 0, surfaceH_ = 0;
    const SDL_PixelFormat* format_ = nullptr;
    SDL_Rect dst_{0, 0, 0, 0};
    std::vector<SDL_Rect> bars_, rects_;
    std::vector<int> rowTop_, colOf_;
    uint32_t palette_[16] = {};
    // Two neighbouring pixels (low nibble the left) as they look in the window at the same
    // width and at twice it.
    uint64_t pairOnce_[256] = {};
    alignas(16) Block pairTwice_[256] = {};
    uint32_t black_ = 0;
    bool redraw_ = false;
    WindowKeyFeed feed_;
    int eventFd_ = -1;
    bool smooth_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  // the place to return to from full screen
};

}  // namespace

std::unique_ptr<Display> makeWindowDisplay(const std::string& title, std::string& why,
                                           const WindowOptions& options) {
    auto d = std::make_unique<WindowDisplay>();
    if (!d->open(title, why, options)) return nullptr;
    return d;
}

}  // namespace zolt::platform
