#pragma once
// The in-process simulated TNC as a serial device kind: "sim" (the demo scenario),
// "sim:replay=FILE" (a capture), options separated by commas:
//   replay=FILE  play a monitor capture instead of the demo traffic
//   scenario=demo|dxcluster  the demo traffic (the default) or a DX cluster node
//   quiet        no traffic but what the TNC itself sends
//   aea          AEA monitor format
//   nodigi       no digipeaters on the channel
//   call=CALL    the TNC's MYCALL before the station sets one
#include <memory>
#include <string>

#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "sim/channel.h"

namespace zolt::tncsim {

struct SimOptions {
    std::string replayFile;
    std::string scenario = "demo";
    bool quiet = false;
    bool aea = false;
    bool digis = true;
    std::string call = "NOCALL";
};

// False, with the reason, for an option it does not know or a bad value.
bool parseSimOptions(const std::string& text, SimOptions& opt, std::string& why);

class SimSerial : public platform::SerialPort {
  public:
    // The capture text is already read (empty without replay).
    SimSerial(platform::Clock& clock, const SimOptions& opt, const std::string& capture);
    std::string describe() const override { return "sim"; }
    Tnc& tnc() { return *tnc_; }
    Channel& channel() { return *channel_; }

  protected:
    bool doOpen(int) override { return true; }
    bool fill(std::string& rx) override;
    bool doWrite(std::string_view text) override;
    double deviceInputDueIn(platform::Clock& clock) const override;

  private:
    std::unique_ptr<Channel> channel_;
    std::unique_ptr<Tnc> tnc_;
};

// Builds the device for the options; null, with the reason, when they are wrong.
std::unique_ptr<SimSerial> makeSimSerial(platform::Clock& clock, const std::string& options,
                                         std::string& why);

// The simulation runs on the program's clock, which must outlive every sim device.
void registerSimDevice(platform::Clock& clock);

}  // namespace zolt::tncsim
