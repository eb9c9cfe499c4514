#pragma once
// The station as a gate: a server link beside the TNC. Lines heard on the air go to the
// server by the gate's rules; the server's lines are shown like heard ones (each packet once,
// whichever way it came), and the messages it may pass wait for the air.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tnc/gate_rules.h"

namespace zolt {
namespace platform {
class SerialPort;
class NetCodec;
class Files;
}  // namespace platform
struct Station;

struct GateLink {
    std::unique_ptr<platform::SerialPort> port;
    platform::NetCodec* net = nullptr;
    GateSettings settings;     // the limits given with --gate; the call comes later
    std::optional<Gate> gate;  // made once the station's callsign is known
    std::deque<std::pair<double, std::string>> shown;  // packets shown in the last 30 s
    std::string lastState;
    std::string saved;  // the link and options as the configuration keeps them, without pass
};

// Takes the gate's own options out of `spec` ("interval=S", "hourly=N", "wait=S": the
// limits to the air) into `limits`, leaving the server link's in `link`. False with `why`
// for a bad value.
bool splitGateSpec(const std::string& spec, std::string& link, GateSettings& limits, std::string& why);
// Checks that `spec` is a server link ("net:HOST[:PORT][,pass=CODE]...") with good gate
// options; null with `why`.
std::unique_ptr<platform::SerialPort> makeGatePort(const std::string& spec, GateSettings& limits,
                                                   std::string& why);
// The file of the station folder that holds the gate's pass code, readable by its owner alone.
inline constexpr const char* kGatePassFile = "GATE.PAS";
// `spec` without its pass= option: what the configuration may keep.
std::string withoutPass(const std::string& spec);
// Checks the configuration's gate line: a server link with good options and no pass code.
bool checkGateSetting(const std::string& text, std::string& why);
// The gate this run uses: the command line's, else the configuration's; its pass code the
// command line's pass=, else the first line of GATE.PAS, else none. `spec` empty: no gate.
// False with `why` (never holding the code) for a pass file others may read or a bad one.
bool gateToRun(const std::string& commandLine, const std::string& configured, const platform::Files& files,
               std::string& spec, std::string& why);
// The port of the gate this run uses (gateToRun, then makeGatePort); null with `why`, and
// null with `why` empty when there is no gate.
std::unique_ptr<platform::SerialPort> openGatePort(const std::string& commandLine, const std::string& configured,
                                                   const platform::Files& files, GateSettings& limits,
                                                   std::string& why);
void attachGate(Station& s, std::unique_ptr<platform::SerialPort> port, GateSettings limits = {});
// A line the TNC heard, before it is decoded.
void gateHeard(Station& s, const std::string& line);
// Reads the server, shows and passes on what it sent, and sends what may go to the air now.
// True when it did something.
bool gateStep(Station& s);
// "GATE verified NAME air>net 3 net>air 1 wait 0 drop 12", or empty without a gate.
std::string gateStateText(Station& s);
// Row 1's field of the gate's link beside the TNC's, in its frame colour: "GATE*" logged in
// and verified (10), "GATE?" connecting (14), "GATE-" receive-only (14), "GATE!" down or
// refused (12); empty without a gate.
std::string gateField(Station& s, int& colour);
// The gate screen's lines: counts of the last hour by rule, and the air stations reachable.
std::vector<std::string> gateScreenLines(Station& s);
// The Y key: the gate screen, or a word on row 25 when the station is no gate.
void showGateScreen(Station& s);

}  // namespace zolt
