// The station's screen in an SDL2 window: the framebuffer stretched to the 4:3 shape of the
// display it models, letterboxed when the window has another shape, and the keys typed
// into it delivered as the PC keyboard buffer would.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/window_events.h"
#include "platform/window_keys.h"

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

class WindowDisplay : public Display {
  public:
    ~WindowDisplay() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const std::string& title, std::string& why) {
        // Ctrl-C in the terminal keeps ending the program as it does without a window, and a
        // station left running may let the screen saver in.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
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
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kDefaultWidth, kDefaultHeight, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            why = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            why = SDL_GetError();
            return false;
        }
        SDL_StartTextInput();
        eventFd_ = windowEventFd(window_);
        return true;
    }

    int eventFd() const override { return eventFd_; }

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
                    feed_.press(pressOf(e.key.keysym), e.key.timestamp);
                    break;
                case SDL_TEXTINPUT:
                    feed_.text(e.text.text, e.text.timestamp);
                    break;
                default:
                    break;
            }
        }
        feed_.deliver(keys, SDL_GetTicks());
        if (redraw_ && texture_) render();
    }

    void present(const Graphics& g) override {
        if (!texture_ || textureHeight_ != g.height()) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, Graphics::kWidth, g.height());
            if (!texture_) return;
            textureHeight_ = g.height();
            uploaded_ = ~uint64_t{0};
        }
        // Only a changed frame is converted and sent to the card.
        if (g.version() != uploaded_) {
            const auto& px = g.pixels();
            argb_.resize(px.size());
            for (size_t i = 0; i < px.size(); ++i) argb_[i] = 0xFF000000u | kEgaPalette[px[i] & 15];
            SDL_UpdateTexture(texture_, nullptr, argb_.data(), Graphics::kWidth * 4);
            uploaded_ = g.version();
        }
        render();
    }

    bool headless() const override { return false; }

  private:
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 960;

    void render() {
        redraw_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Rect dst{0, 0, w, h};
        if (w * 3 > h * 4) {
            dst.w = h * 4 / 3;
            dst.x = (w - dst.w) / 2;
        } else {
            dst.h = w * 3 / 4;
            dst.y = (h - dst.h) / 2;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureHeight_ = 0;
    uint64_t uploaded_ = ~uint64_t{0};
    std::vector<uint32_t> argb_;
    bool redraw_ = false;
    WindowKeyFeed feed_;
    int eventFd_ = -1;
};

}  // namespace

std::unique_ptr<Display> makeWindowDisplay(const std::string& title, std::string& why) {
    auto d = std::make_unique<WindowDisplay>();
    if (!d->open(title, why)) return nullptr;
    return d;
}

}  // namespace zolt::platform
