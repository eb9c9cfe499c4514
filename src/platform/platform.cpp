#include "platform/platform.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zolt::platform {

Platform::Platform(std::unique_ptr<Clock> clock, Files files, std::unique_ptr<Display> display,
                   std::unique_ptr<Speaker> speaker, std::unique_ptr<Shell> shell)
    : clock_(std::move(clock)),
      files_(std::move(files)),
      display_(std::move(display)),
      speaker_(std::move(speaker)),
      shell_(std::move(shell)) {
    com_[0] = std::make_unique<NullSerial>();
    com_[1] = std::make_unique<NullSerial>();
}

int Platform::portNumber(const std::string& name) {
    // Asked at every look at a port: read in place, whatever the case.
    auto up = [&](size_t i) {
        char c = name[i];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (name.size() < 4 || up(0) != 'C' || up(1) != 'O' || up(2) != 'M') return 0;
    if (name[3] == '1') return 1;
    if (name[3] == '2') return 2;
    return 0;
}

SerialPort& Platform::com(int n) {
    return *com_[n == 2 ? 1 : 0];
}

void Platform::setCom(int n, std::unique_ptr<SerialPort> port) {
    com_[n == 2 ? 1 : 0] = port ? std::move(port) : std::make_unique<NullSerial>();
}

void Platform::report(const std::string& text) {
    if (onReport) {
        onReport(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void Platform::pump() {
    display_->pump(keys_);
    speaker_->settle();
    if (script_) {
        ScriptScreen screen = graphicsScreen(gfx_);
        screen.windowshot = [this](const std::string& path, std::string& why) {
            std::vector<uint32_t> rgb;
            int w = 0, h = 0;
            if (!display_->windowPixels(rgb, w, h)) {
                why = "no window";
                return false;
            }
            for (auto& p : rgb) p |= 0xFF000000u;
            return writeRgbaPng(path, w, h, rgb, why);
        };
        script_->step(*clock_, keys_, screen);
    }
    if (gfx_.version() != shownVersion_) {
        display_->present(gfx_);
        shownVersion_ = gfx_.version();
    }
}

void Platform::idle(double maxSeconds, bool wakeOnKey, bool wakeOnMouse) {
    pump();
    if ((wakeOnKey && keys_.hasKey()) || (wakeOnMouse && keys_.hasMouse()) || maxSeconds <= 0)
        return;
    if (script_ && !script_->finished()) {
        double left = script_->waitLeft(*clock_);
        if (left <= 0) return;  // the script has more to do right away
        maxSeconds = std::min(maxSeconds, left);
    }
    if (clock_->rate() <= 0) {  // a test clock: time moves only because we idle
        clock_->idle(maxSeconds);
        return;
    }
    pollfd fds[3];
    int n = 0;
    double realSeconds = maxSeconds / clock_->rate();
    for (auto& port : com_) {
        // Input nobody reads now (a prompt is waiting for the operator) would keep its
        // descriptor ready and the wait spinning: it goes into the port's buffer first.
        port->receive();
        int fd = port->pollFd();
        // A queue the device could not take yet goes on as soon as it can take more.
        if (fd >= 0)
            fds[n++] = {fd, static_cast<short>(POLLIN | (port->wantsToSend() ? POLLOUT : 0)), 0};
        realSeconds = std::min(realSeconds, port->inputDueIn(*clock_));
    }
    if (!display_->headless()) {
        // A window whose events come on a descriptor wakes us itself, unless its library has
        // already taken them off it. Others are looked at every 20 ms.
        int fd = display_->eventFd();
        realSeconds = std::min(realSeconds, display_->keysDueIn());
        if (fd >= 0) {
            if (display_->eventsWaiting()) return;
            fds[n++] = {fd, POLLIN, 0};
        } else {
            realSeconds = std::min(realSeconds, 0.02);
        }
    }
    if (realSeconds <= 0) return;
    // Rounded up, so that a wait ends after its time, not a hair before it.
    int ms = static_cast<int>(std::min(std::ceil(realSeconds * 1000), 3600e3));
    poll(fds, static_cast<nfds_t>(n), std::max(ms, 1));
}

}  // namespace zolt::platform
