/*
 * Joins the station to an internet packet server beside its TNC. attachGate stores the port, and
 * the first gateHeard or gateStep that finds a callsign builds the rules and opens the link. From
 * then on gateHeard passes heard lines to the server, while gateStep reads the server, shows its
 * lines and transmits what is due. Both note packets in one list of recently shown ones, so a
 * packet arriving both ways appears once. The option functions split the gate's text and keep its
 * pass code apart from the configuration, and the last functions turn the link's state and counts
 * into screen text.
 */
#include "tnc/gate_link.h"

#include <cmath>

#include "forms/text.h"
#include "lists/list_screens.h"
#include "platform/files.h"
#include "platform/net_device.h"
#include "platform/serial.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "tnc/receive.h"
#include "tnc/tnc_link.h"

namespace zolt {
namespace {

// In seconds, measured on the wall clock.
constexpr double kShownWindow = 30;

double wall(Station& s) { return s.io.clock().wallTime(); }

// "SRC>DEST:INFO" without the path, which differs between the ways a packet comes.
std::string packetKey(const std::string& line) {
    // A line that is no packet serves whole as its own key. Otherwise "ab>cd,x:Hi" gives
    // "AB>CD:Hi": the calls ignore case, the text does not.
    GatePacket p;
    if (!splitGatePacket(line, p)) return line;
    return upper(p.source) + ">" + upper(p.dest) + ":" + p.info;
}

// True when the packet was shown within the window; notes it as shown now otherwise.
bool shownLately(GateLink& g, const std::string& key, double now) {
    while (!g.shown.empty() && std::fabs(now - g.shown.front().first) > kShownWindow) g.shown.pop_front();
    // A repeat doesn't renew the time noted. A packet coming at 0, 20 and 40 s is therefore shown
    // at 0 and again at 40.
    for (const auto& [at, k] : g.shown)
        if (k == key) return true;
    // The cap bounds memory and search time. Past it a new packet is not noted, so a second copy
    // would be shown too.
    if (g.shown.size() < 4096) g.shown.emplace_back(now, key);
    return false;
}

std::string withoutPrompt(std::string line) {
    if (line.rfind("cmd:", 0) == 0 || line.rfind("pms:", 0) == 0) line.erase(0, 4);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Null until a gate is attached and the callsign is not blank, so every caller must test it. Once
// built, the gate is handed back as it is; a callsign changed later is not picked up here.
Gate* ready(Station& s) {
    if (!s.gate) return nullptr;
    GateLink& g = *s.gate;
    if (!g.gate) {
        std::string call(trailingTrimmed(s.cfg.myCall));
        if (call.empty()) return nullptr;
        // The call goes into a copy, leaving the stored settings with the limits alone.
        GateSettings settings = g.settings;
        settings.call = upper(call);
        settings.listenFirst = listenSlot(call);
        g.gate.emplace(settings);
        // The link gets the call before the port opens, so it has it from the first connection.
        // `net` is null when the port is no server link.
        if (g.net) g.net->setGateLines(call);
        g.port->open(9600);
    }
    return &*g.gate;
}

}  // namespace

// "net:host,hourly=5,filter=x" leaves "net:host,filter=x" in `link` and sets the hourly limit to
// 5. On failure the limits read before the bad item have already been changed, so the caller
// should drop both results.
bool splitGateSpec(const std::string& spec, std::string& link, GateSettings& limits, std::string& why) {
    // One of the two member pointers is set in each row and tells whether the value goes to an int
    // or a double field.
    struct Limit {
        const char* name;
        int low, high;
        const char* what;
        int GateSettings::*whole = nullptr;
        double GateSettings::*seconds = nullptr;
    };
    static const Limit kLimits[] = {
        {"interval", 1, 3600, "the seconds between two packets to the air", nullptr, &GateSettings::airGap},
        {"hourly", 0, 3600, "the packets to the air in an hour (0: none)", &GateSettings::airPerHour},
        {"wait", 30, 3600, "the seconds a packet may wait for the air", nullptr, &GateSettings::maxWait},
    };
    size_t comma = spec.find(',');
    link = spec.substr(0, comma);
    while (comma != std::string::npos) {
        size_t next = spec.find(',', comma + 1);
        std::string item = spec.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
        comma = next;
        std::string name = item.substr(0, item.find('='));
        std::string value = item.find('=') == std::string::npos ? "" : item.substr(item.find('=') + 1);
        const Limit* limit = nullptr;
        for (const Limit& l : kLimits)
            if (name == l.name) limit = &l;
        if (!limit) {
            link += "," + item;  // the server link's own, checked there
            continue;
        }
        // At most four digits keeps stoi from overflowing; signs, spaces and fractions are
        // refused.
        bool digits = !value.empty() && value.size() <= 4 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
        // -1 lies below every lower bound in the table, so the range test catches malformed values
        // as well.
        int n = digits ? std::stoi(value) : -1;
        if (n < limit->low || n > limit->high) {
            why = item + ": " + limit->what + " must be a whole number from " + std::to_string(limit->low) +
                  " to " + std::to_string(limit->high);
            return false;
        }
        if (limit->whole) limits.*(limit->whole) = n;
        else limits.*(limit->seconds) = n;
    }
    return true;
}

// Only builds the port; it is opened later, by ready(). The gate's own limits are taken out first,
// so the device maker sees just the server link's options.
std::unique_ptr<platform::SerialPort> makeGatePort(const std::string& spec, GateSettings& limits,
                                                   std::string& why) {
    std::string link;
    if (spec.rfind("net:", 0) != 0) {
        why = "a gate's link is a server link: net:HOST[:PORT][,pass=CODE][,filter=TEXT]"
              "[,interval=S][,hourly=N][,wait=S]";
        return nullptr;
    }
    if (!splitGateSpec(spec, link, limits, why)) return nullptr;
    return platform::makeSerialDevice(link, why);
}

namespace {
// Empty items are kept: "a,,b" gives three items and an empty text gives one.
std::vector<std::string> specItems(const std::string& spec) {
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        size_t comma = spec.find(',', from);
        items.push_back(spec.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return items;
        from = comma + 1;
    }
}
bool isPass(const std::string& item) { return item.rfind("pass=", 0) == 0; }
}  // namespace

// A text whose first item is not empty and that has no pass item comes back unchanged. Callers
// rely on this and compare result and input to learn whether a pass was given.
std::string withoutPass(const std::string& spec) {
    std::string out;
    for (const std::string& item : specItems(spec))
        if (!isPass(item)) out += (out.empty() ? "" : ",") + item;
    return out;
}

// The limits and options read here are thrown away; only whether they parse matters.
bool checkGateSetting(const std::string& text, std::string& why) {
    std::string link;
    GateSettings limits;
    platform::NetOptions options;
    if (text.rfind("net:", 0) != 0) {
        why = "it is not a server link net:HOST[:PORT][,filter=TEXT][,call=CALL][,LIMITS]";
        return false;
    }
    if (withoutPass(text) != text) {
        // The message leaves out the text itself, so the code isn't shown.
        why = std::string("a pass code is never kept in the configuration: put it in ") + kGatePassFile;
        return false;
    }
    // Both checks are needed: the first knows only the gate's limits, the second the server link's
    // own options, without the leading "net:".
    return splitGateSpec(text, link, limits, why) && platform::parseNetOptions(link.substr(4), options, why);
}

bool gateToRun(const std::string& commandLine, const std::string& configured, const platform::Files& files,
               std::string& spec, std::string& why) {
    // The command line replaces the configured text as a whole; the two are not merged.
    spec = commandLine.empty() ? configured : commandLine;
    // The file is left unread when there is no gate, when the text already has a pass, or when the
    // file doesn't exist.
    if (spec.empty() || withoutPass(spec) != spec || !files.exists(kGatePassFile)) return true;
    std::string name = kGatePassFile;
    // As with any key file: a code others could read is no secret, and is not used.
    if (!files.ownerOnly(kGatePassFile)) {
        why = name + " may be read by others: make it the owner's alone (chmod 600 " + name + ")";
        return false;
    }
    std::vector<std::string> lines;
    if (files.readLines(kGatePassFile, lines) != 0 || lines.empty() || trim(lines[0]).empty()) {
        why = name + " holds no pass code on its first line";
        return false;
    }
    // From here on `spec` holds the code. It must go through withoutPass before it is saved or
    // shown.
    spec += ",pass=" + std::string(trim(lines[0]));
    return true;
}

std::unique_ptr<platform::SerialPort> openGatePort(const std::string& commandLine, const std::string& configured,
                                                   const platform::Files& files, GateSettings& limits,
                                                   std::string& why) {
    std::string spec;
    // Cleared first, because null with an empty `why` tells the caller that there is no gate
    // rather than an error.
    why.clear();
    if (!gateToRun(commandLine, configured, files, spec, why) || spec.empty()) return nullptr;
    return makeGatePort(spec, limits, why);
}

// The port must not be null. Its link is looked up before the pointer is moved; the move leaves
// the port object in place, so `net` stays valid as long as the port does.
void attachGate(Station& s, std::unique_ptr<platform::SerialPort> port, GateSettings limits) {
    s.gate = std::make_shared<GateLink>();
    s.gate->settings = std::move(limits);
    s.gate->net = platform::netLink(*port);
    s.gate->port = std::move(port);
}

void gateHeard(Station& s, const std::string& heard) {
    Gate* gate = ready(s);
    if (!gate) return;
    std::string line = withoutPrompt(heard);
    double now = wall(s);
    // The answer is ignored: the call only notes the packet, so that the server's copy within the
    // window isn't shown again. The rules below look for duplicates themselves.
    shownLately(*s.gate, packetKey(line), now);
    std::string out;
    if (gate->fromAir(line, now, out) == GateRule::Gated) s.gate->port->write(out + "\r");
}

bool gateStep(Station& s) {
    Gate* gate = ready(s);
    if (!gate) return false;
    GateLink& g = *s.gate;
    bool busy = false;
    int lines = 0;
    // A flooding server must not keep the keyboard waiting: the rest comes next pass.
    while (g.port->waiting() > 0 && ++lines <= kLinesPerPass) {
        std::string line = withoutPrompt(g.port->readUntilCr());
        if (line.empty()) continue;
        busy = true;
        double now = wall(s);
        // The rules see each line before the check for repeats, so a packet already shown can
        // still be queued for the air or update what the gate knows.
        GateRule r = gate->fromNet(line, now);
        if (r == GateRule::Own || r == GateRule::Malformed || r == GateRule::BadBytes) continue;
        if (shownLately(g, packetKey(line), now)) continue;
        s.tm.lastRxTime = s.now();
        s.tnc.logTag = "Hrd:";
        processLine(s, line);
    }
    // The server link's state on row 1 whenever it changes, beside the TNC's own.
    std::string state = g.port->isOpen() && g.net ? g.net->stateText() : "down";
    // While another notice is still waiting, lastState is left alone, so the change is found again
    // on a later pass instead of being lost.
    if (state != g.lastState && s.tnc.linkNotice.empty()) {
        g.lastState = state;
        if (!state.empty()) {
            s.tnc.linkNotice = " " + gateStateText(s) + " ";
            s.tnc.linkNoticeColour = 11;
            s.io.report("zolt: " + gateStateText(s));
        }
    }
    // Taking a packet removes it from the queue and counts it as sent, so none is taken without a
    // TNC to transmit it.
    if (s.cfg.tncPresent) {
        std::string air = gate->takeForAir(wall(s));
        if (!air.empty()) {
            transmitText(s, air);
            busy = true;
        }
    }
    return busy;
}

std::string gateStateText(Station& s) {
    if (!s.gate) return {};
    GateLink& g = *s.gate;
    std::string state = "GATE ";
    if (!g.port->isOpen())
        state += "down";
    else if (g.net && !g.net->stateText().empty())
        state += g.net->stateText().substr(4);  // without its "NET "
    else
        state += "connecting";
    // Drops the leading "GATE " of the summary, which `state` already has.
    if (g.gate) state += " " + g.gate->summary(wall(s)).substr(5);
    return state;
}

// `colour` is left unchanged when there is no gate.
std::string gateField(Station& s, int& colour) {
    if (!s.gate) return {};
    GateLink& g = *s.gate;
    using Login = platform::NetCodec::Login;
    // A port without a server link counts as waiting and shows "GATE?" while open.
    Login login = g.net ? g.net->login() : Login::Waiting;
    if (!g.port->isOpen() || login == Login::Refused) {
        colour = 12;
        return "GATE!";
    }
    colour = login == Login::Verified ? 10 : 14;
    return login == Login::Verified ? "GATE*" : login == Login::ReceiveOnly ? "GATE-" : "GATE?";
}

// Empty until the rules exist, which is how showGateScreen tells that there is nothing to list
// yet.
std::vector<std::string> gateScreenLines(Station& s) {
    std::vector<std::string> out;
    if (!s.gate || !s.gate->gate) return out;
    Gate& gate = *s.gate->gate;
    double now = wall(s);
    out.push_back(gateStateText(s));
    out.push_back("Last hour            air>net  net>air");
    for (size_t r = 0; r < kGateRules; ++r) {
        auto rule = static_cast<GateRule>(r);
        uint64_t a = gate.lastHour(Gate::Way::ToNet, rule, now), n = gate.lastHour(Gate::Way::ToAir, rule, now);
        // The first rule, gated, keeps its row even at zero; the others appear only when they have
        // a count.
        if (r != 0 && a == 0 && n == 0) continue;
        std::string name = gateRuleName(rule);
        name.resize(20, ' ');
        std::string an = std::to_string(a), nn = std::to_string(n);
        // Right-aligns each count in seven columns: 42 gets five spaces. The min keeps the
        // subtraction from wrapping for longer numbers.
        out.push_back(name + " " + std::string(7 - std::min<size_t>(7, an.size()), ' ') + an + "  " +
                      std::string(7 - std::min<size_t>(7, nn.size()), ' ') + nn);
    }
    std::string calls = "Reachable on the air:";
    for (const auto& c : gate.reachable(now)) calls += " " + c;
    out.push_back(calls);
    const GateSettings& lim = gate.settings();
    out.push_back("To the air: one every " + std::to_string(static_cast<int>(lim.airGap)) + " s, " +
                  std::to_string(lim.airPerHour) + " an hour, dropped after waiting " +
                  std::to_string(static_cast<int>(lim.maxWait)) + " s");
    return out;
}

void showGateScreen(Station& s) {
    auto lines = gateScreenLines(s);
    if (lines.empty()) {
        showRxLine(s, 1, s.gate ? "GATE: no callsign yet" : "Not a gate: start with --gate net:HOST");
        return;
    }
    listFrame(s, "GATE", 11);
    auto& g = s.gfx();
    g.printAt(2, 5, " GATE (air and internet) ");
    // Rows 4 to 22 are used; further lines are left out, and each is cut at 80 characters.
    int row = 4;
    for (const auto& l : lines)
        if (row <= 22) g.printAt(row++, 1, l.substr(0, 80));
}

}  // namespace zolt
