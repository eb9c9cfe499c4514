/*
 * Turns elapsed clock time into received bytes: next_ is the first second not yet sent, and fill()
 * catches it up to now.
 */
#include "platform/every_second_serial.h"

#include <cmath>

namespace zolt::platform {

bool EverySecondSerial::doOpen(int) {
    next_ = std::floor(clock_.wallTime()) + 1;
    return true;
}

bool EverySecondSerial::fill(std::string& rx) {
    double now = clock_.wallTime();
    // With keep_ = 10, next_ = 50 and now = 100.5, next_ jumps to 91, leaving the ten seconds 91
    // to 100.
    if (now - next_ > keep_) next_ = std::floor(now) - (keep_ - 1);
    while (next_ <= now) {
        rx += at(next_);
        next_ += 1;
    }
    return true;
}

}  // namespace zolt::platform
