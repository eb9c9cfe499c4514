/*
 * Makes the bearings of a simulated direction finder and sends them at a steady rate. Each bearing
 * is computed from the options and its sample number alone, so samples can be skipped without
 * changing later ones. Opening the port sets the start time and the count; fill then works out how
 * many bearings the elapsed wall time calls for and sends those not yet sent. The wait estimate
 * repeats fill's arithmetic, so the two must change together.
 */
#include "sim/sim_df.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace zolt::simdf {

namespace {

// The whole text must be a finite number: "12x" stops at the x, and "inf" and "nan" fail the last
// test. Empty text needs its own check, since strtod leaves end on the terminator there too. out
// is written even on failure.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// Two independent uniform numbers in (0, 1) from the seed and the sample number.
double uniform(uint64_t seed, uint64_t i, uint64_t which) {
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + i * 0xBF58476D1CE4E5B9ull + which;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision, and the added half keeps zero out, so the
    // logarithm in sampleBearing stays finite.
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
}

}  // namespace

bool parseOptions(const std::string& text, Options& opt, std::string& why) {
    for (const auto& [name, value] : platform::deviceOptions(text)) {
        double v = 0;
        if (name == "design" && (value == "doppler" || value == "vorka")) {
            opt.design = value == "vorka" ? Design::Vorka : Design::DopplerSystems;
        } else if (name == "bearing" && number(value, v) && v >= 0 && v <= 360) {
            opt.bearing = v;
        } else if (name == "noise" && number(value, v) && v >= 0 && v <= 360) {
            // Rate 0 is refused here because in Options it means the design's own rate.
            opt.noise = v;
        } else if (name == "rate" && number(value, v) && v > 0 && v <= 100) {
            opt.rate = v;
        } else if (name == "seed" && number(value, v) && v >= 0) {
            opt.seed = static_cast<uint64_t>(v);
        } else {
            why = "sim-df: bad option \"" + name + (value.empty() ? "" : "=" + value) +
                  "\" (use bearing=0-360, noise=DEG, design=doppler|vorka, rate=1-100, seed=N)";
            return false;
        }
    }
    return true;
}

double samplesPerSecond(const Options& opt) {
    if (opt.rate > 0) return opt.rate;
    return opt.design == Design::Vorka ? 8 : 2;
}

double sampleBearing(const Options& opt, uint64_t i) {
    double b = opt.bearing;
    if (opt.noise > 0) {
        // Box-Muller: two uniform numbers give one normally distributed one, scaled by the noise.
        double u1 = uniform(opt.seed, i, 1), u2 = uniform(opt.seed, i, 2);
        b += opt.noise * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
    }
    // fmod keeps the sign, so -370 becomes -10 and then 350.
    b = std::fmod(b, 360);
    return b < 0 ? b + 360 : b;
}

std::string sampleText(Design design, double bearing) {
    if (design == Design::Vorka) {
        // Rounds to the nearest sixteenth, and the remainder joins the circle: 225 gives sector
        // 10, "J"; 350 rounds to 16, which wraps to 0, "@".
        long sector = std::lround(bearing / 22.5) % 16;
        if (sector < 0) sector += 16;
        return std::string(1, static_cast<char>('@' + sector));
    }
    // Rounding can reach 360, which must go out as "000": 359.6 does.
    long deg = std::lround(bearing) % 360;
    if (deg < 0) deg += 360;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03ld\r", deg);
    return buf;
}

bool SimDfSerial::doOpen(int) {
    start_ = clock_.wallTime();
    next_ = 0;
    return true;
}

bool SimDfSerial::fill(std::string& rx) {
    const double rate = samplesPerSecond(opt_);
    // Bearings of one design all have the same length, so one sample gives the width: 4 characters
    // or 1.
    const size_t width = sampleText(opt_.design, 0).size();
    double now = clock_.wallTime();
    if (now < start_) start_ = now;  // the clock was set back
    uint64_t due = static_cast<uint64_t>(std::floor((now - start_) * rate));
    uint64_t keep = kBuffered / width;
    // Drops the oldest bearings beyond the buffer. At 4 characters keep is 256, so with 1200 due
    // and none sent, sending resumes at number 944.
    if (due > next_ + keep) next_ = due - keep;
    for (; next_ < due; ++next_) rx += sampleText(opt_.design, sampleBearing(opt_, next_));
    return true;
}

double SimDfSerial::deviceInputDueIn(platform::Clock& clock) const {
    // Bearing next_ is sent once floor((wall - start_) x rate) passes it, as fill counts;
    // the first wall time at which that holds.
    const double rate = samplesPerSecond(opt_);
    double due = start_ + static_cast<double>(next_ + 1) / rate;
    // Rounding in the division can leave due a hair early, where fill would still send nothing;
    // stepping to the next double makes sure a reader that waits until then gets its bearing.
    while (static_cast<uint64_t>(std::floor((due - start_) * rate)) <= next_)
        due = std::nextafter(due, std::numeric_limits<double>::infinity());
    return secondsUntilWall(due, clock);
}

void registerSimDfDevice(platform::Clock& clock) {
    platform::registerSerialKind(
        "sim-df",
        [&clock](const std::string& options,
                 std::string& why) -> std::unique_ptr<platform::SerialPort> {
            Options opt;
            if (!parseOptions(options, opt, why)) return nullptr;
            return std::make_unique<SimDfSerial>(clock, opt);
        });
}

}  // namespace zolt::simdf
