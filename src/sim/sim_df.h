#pragma once
// A simulated Doppler direction finder: raw bearings toward a transmitter, with noise, in the
// output form of either unit design, and a serial device that sends them on a program clock.
//
//   Doppler Systems unit: each bearing as three digits and CR ("225\r"), 300 baud.
//   VORKA design: one character per bearing, "@" (north) to "O" in sixteenths of a circle
//   clockwise, 2400 baud.
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/serial.h"

namespace zolt::simdf {

enum class Design { DopplerSystems, Vorka };

struct Options {
    double bearing = 0;  // true bearing to the transmitter, degrees
    double noise = 0;    // standard deviation of a raw bearing, degrees
    Design design = Design::DopplerSystems;
    double rate = 0;  // bearings a second; 0 is the design's own (2, or 8 for VORKA)
    uint64_t seed = 1;
};

// "bearing=DEG,noise=DEG,design=doppler|vorka,rate=N,seed=N", any of them, in any order.
// False, with the reason, for an unknown option or a bad value.
bool parseOptions(const std::string& text, Options& opt, std::string& why);

double samplesPerSecond(const Options& opt);
// Raw bearing number i: the true bearing plus noise, the same for the same seed.
double sampleBearing(const Options& opt, uint64_t i);
// A bearing as the unit sends it.
std::string sampleText(Design design, double bearing);

// The unit's output from the moment the port opens. After a long pause only the latest
// kBuffered characters arrive, as a receive buffer that overflowed would keep them.
class SimDfSerial : public platform::SerialPort {
  public:
    static constexpr size_t kBuffered = 1024;
    SimDfSerial(platform::Clock& clock, const Options& opt) : opt_(opt), clock_(clock) {}
    std::string describe() const override { return "sim-df"; }
    const Options& options() const { return opt_; }

  protected:
    bool doOpen(int baud) override;
    bool fill(std::string& rx) override;
    bool doWrite(std::string_view) override { return true; }
    // Nothing comes before the next bearing.
    double deviceInputDueIn(platform::Clock& clock) const override;

  private:
    Options opt_;
    platform::Clock& clock_;
    double start_ = 0;
    uint64_t next_ = 0;
};

// The device kind "sim-df" for --com2, on the program's clock (which must outlive it).
void registerSimDfDevice(platform::Clock& clock);

}  // namespace zolt::simdf
