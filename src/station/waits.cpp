#include "station/waits.h"

#include "station/station.h"

namespace zolt {

double tncWaitFactor(std::string_view tncBaud) {
    if (tncBaud == "4800") return 2;
    if (tncBaud == "2400") return 4;
    if (tncBaud <= std::string_view("1200")) return 8;
    return 1;
}

void pause(Station& s, double seconds) {
    double start = s.now();
    for (;;) {
        double t = s.now();
        if (t < start) start = t;  // midnight: count again from here
        if (t >= start + seconds - 1e-6)
            return;  // the clock's own rounding is no reason to wait on
        // At least a millisecond, so rounding of the clock can never stall the wait.
        double left = start + seconds - t;
        s.io.idle(left > 0.001 ? left : 0.001, false);
    }
}

void tncWait(Station& s, double seconds) {
    if (seconds < 0.1) seconds *= tncWaitFactor(s.cfg.tncBaud);
    pause(s, seconds);
}

}  // namespace zolt
