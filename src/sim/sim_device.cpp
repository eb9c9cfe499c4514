/*
 * Turns an option string into a serial port with a simulated TNC at its far end. The factory
 * parses the options, reads a replay capture if one is named, and the constructor then joins one
 * channel, at most one traffic source and the TNC. From there reads drain the TNC's output, writes
 * feed it, and the channel's next event says how long a reader may wait. A bad option or a capture
 * that fails to load gives a null port, with the reason in why.
 */
#include "sim/sim_device.h"

#include <algorithm>
#include <cstdio>

#include "sim/dx_cluster.h"
#include "sim/replay.h"
#include "sim/scenario.h"

namespace zolt::tncsim {

// Options are applied to opt as they are met, so those before a bad one stay set, and a repeated
// option takes its last value. The flags must come bare: "quiet=1" ends in the unknown-option
// branch.
bool parseSimOptions(const std::string& text, SimOptions& opt, std::string& why) {
    for (const auto& [name, value] : platform::deviceOptions(text)) {
        if (name == "replay" && !value.empty()) {
            opt.replayFile = value;
        } else if (name == "scenario") {
            opt.scenario = value;
            if (value != "demo" && value != "dxcluster") {
                why = "sim: no scenario \"" + value + "\" (demo or dxcluster)";
                return false;
            }
        } else if (name == "call") {
            opt.call = normalCall(value);
            // An empty result from normalCall is the sign of a bad callsign.
            if (opt.call.empty()) {
                why = "sim: \"" + value + "\" is not a callsign";
                return false;
            }
        } else if (name == "aea" && value.empty()) {
            opt.aea = true;
        } else if (name == "nodigi" && value.empty()) {
            opt.digis = false;
        } else if (name == "quiet" && value.empty()) {
            opt.quiet = true;
        } else {
            why = "sim: unknown option \"" + name + (value.empty() ? "" : "=" + value) +
                  "\" (use replay=FILE, scenario=demo|dxcluster, quiet, aea, nodigi, call=CALL)";
            return false;
        }
    }
    return true;
}

SimSerial::SimSerial(platform::Clock& clock, const SimOptions& opt, const std::string& capture)
    : channel_(std::make_unique<Channel>(&clock)) {
    // The demo runs for days inside the station: only the latest frames are kept.
    channel_->logLimit = 500;
    if (opt.digis) channel_->addStandardDigipeaters();
    // A replay outranks the other choices: "replay=FILE,quiet" still plays the capture. With quiet
    // alone the channel gets no source.
    if (!opt.replayFile.empty())
        channel_->addSource(std::make_unique<Replay>(capture));
    else if (!opt.quiet && opt.scenario == "dxcluster")
        channel_->addSource(std::make_unique<DxClusterScenario>());
    else if (!opt.quiet)
        channel_->addSource(std::make_unique<DemoScenario>());
    // The TNC is built on the channel by reference, so the channel comes first; as channel_ is
    // also declared first, it is destroyed last.
    tnc_ = std::make_unique<Tnc>(*channel_, opt.call);
    tnc_->setAea(opt.aea);
}

bool SimSerial::fill(std::string& rx) {
    rx += tnc_->read();
    return true;
}

double SimSerial::deviceInputDueIn(platform::Clock& clock) const {
    // Nothing comes before the channel's next event (a source's frame, a relay, a beacon).
    return realSecondsUntil(channel_->nextDue(), clock);
}

bool SimSerial::doWrite(std::string_view text) {
    tnc_->write(text);
    return true;
}

std::unique_ptr<SimSerial> makeSimSerial(platform::Clock& clock, const std::string& options,
                                         std::string& why) {
    SimOptions opt;
    if (!parseSimOptions(options, opt, why)) return nullptr;
    std::string capture, notice;
    if (!opt.replayFile.empty() && !Replay::load(opt.replayFile, capture, why, &notice))
        return nullptr;
    // A notice can come with a successful load, so it is printed and the port is still built.
    if (!notice.empty()) std::fprintf(stderr, "sim: %s\n", notice.c_str());
    return std::make_unique<SimSerial>(clock, opt, capture);
}

void registerSimDevice(platform::Clock& clock) {
    // Options are parsed when the factory runs, not at registration.
    platform::registerSerialKind(
        "sim",
        [&clock](const std::string& options,
                 std::string& why) -> std::unique_ptr<platform::SerialPort> {
            return makeSimSerial(clock, options, why);
        });
}

}  // namespace zolt::tncsim
