/*
 * Offers a simulated TNC on a simulated channel as a serial device. The options choose what is on
 * the channel: digipeaters, and either a replayed capture, a demo scenario or nothing. SimSerial
 * owns both the channel and the TNC; text written to the port goes to the TNC, and fill returns
 * what the TNC has to say.
 */
#include "tncsim/sim_device.h"

#include <cstdio>

#include "tncsim/replay.h"
#include "tncsim/scenario.h"

namespace zolt::tncsim {

// Empty text and empty items are accepted and change nothing. Items are split at commas, so a
// replay file name cannot contain one.
bool parseSimOptions(const std::string& text, SimOptions& opt, std::string& why) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma - start);
        // Past the last item, start is set beyond the end to stop the loop: in "quiet,aea", 9
        // characters long, it goes from 0 to 6 to 10.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) continue;
        // "replay=" without a file name fails the length test and ends up as an unknown option.
        if (item.starts_with("replay=") && item.size() > 7) {
            opt.replayFile = item.substr(7);
        } else if (item.starts_with("call=")) {
            opt.call = normalCall(item.substr(5));
            if (opt.call.empty()) {
                why = "sim: \"" + item.substr(5) + "\" is not a callsign";
                return false;
            }
        } else if (item == "aea") {
            opt.aea = true;
        } else if (item == "nodigi") {
            opt.digis = false;
        } else if (item == "quiet") {
            opt.quiet = true;
        } else {
            why = "sim: unknown option \"" + item +
                  "\" (use replay=FILE, quiet, aea, nodigi, call=CALL)";
            return false;
        }
    }
    return true;
}

SimSerial::SimSerial(platform::Clock& clock, const SimOptions& opt, const std::string& capture)
    : channel_(std::make_unique<Channel>(&clock)) {
    if (opt.digis) channel_->addStandardDigipeaters();
    // A replay takes the place of the demo, so quiet makes no difference when a replay file is
    // given.
    if (!opt.replayFile.empty())
        channel_->addSource(std::make_unique<Replay>(capture));
    else if (!opt.quiet)
        channel_->addSource(std::make_unique<DemoScenario>());
    // The channel must exist by now, because the TNC is built on a reference to it.
    tnc_ = std::make_unique<SimTnc>(*channel_, opt.call);
    tnc_->setAea(opt.aea);
}

bool SimSerial::fill(std::string& rx) {
    rx += tnc_->read();
    return true;
}

bool SimSerial::doWrite(std::string_view text) {
    tnc_->write(text);
    return true;
}

std::unique_ptr<SimSerial> makeSimSerial(platform::Clock& clock, const std::string& options,
                                         std::string& why) {
    SimOptions opt;
    if (!parseSimOptions(options, opt, why)) return nullptr;
    std::string capture;
    // The capture is loaded before the port is built, so a file that fails to load gives null with
    // a reason, not a device without traffic.
    if (!opt.replayFile.empty() && !Replay::load(opt.replayFile, capture, why)) return nullptr;
    return std::make_unique<SimSerial>(clock, opt, capture);
}

void registerSimDevice(platform::Clock& clock) {
    platform::registerSerialKind(
        "sim",
        [&clock](const std::string& options,
                 std::string& why) -> std::unique_ptr<platform::SerialPort> {
            return makeSimSerial(clock, options, why);
        });
}

}  // namespace zolt::tncsim
