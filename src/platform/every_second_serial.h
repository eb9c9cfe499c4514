#pragma once
// A simulated instrument as a serial device: it sends what it has to say at every whole second
// of the program clock from its opening on. After a long pause only the latest `keepSeconds`
// are delivered, as a real receive buffer would have overflowed.
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/serial.h"

namespace zolt::platform {

class EverySecondSerial : public SerialPort {
  public:
    EverySecondSerial(Clock& clock, double keepSeconds) : clock_(clock), keep_(keepSeconds) {}

  protected:
    // What the instrument sends at the whole second `wall` (program wall time).
    virtual std::string at(double wall) = 0;
    bool doOpen(int baud) override;
    bool fill(std::string& rx) override;
    // Nothing comes before the next whole second.
    double deviceInputDueIn(Clock& clock) const override { return secondsUntilWall(next_, clock); }
    // What the program writes to the instrument is taken and forgotten.
    bool doWrite(std::string_view) override { return true; }

  private:
    Clock& clock_;
    double keep_;
    double next_ = 0;
};

}  // namespace zolt::platform
