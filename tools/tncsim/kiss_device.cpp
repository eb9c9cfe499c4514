/*
 * Lets a program talk to a KISS device, over TCP or a serial line, as if it were a TNC with a text
 * interface. Bytes from the device are decoded into frames that a SimTnc hears, and text from the
 * program is written to that same SimTnc. KissCodec is also the Radio the SimTnc transmits into,
 * so its frames and settings come back as KISS bytes in toDevice_. The calls that carry data end
 * in collect, which hands the waiting output to both sides. Frames that name this TNC as their
 * next hop are relayed on the way.
 */
#include "tncsim/kiss_device.h"

#include <algorithm>
#include <utility>

#include "platform/host_port.h"
#include "platform/serial_posix.h"

namespace zolt::tncsim {

namespace {

constexpr double kRelayMemory = 30;  // seconds a relayed frame is not relayed again
constexpr size_t kRelayMemoryFrames = 64;

// Takes plain digits only, so a sign, a space or empty text fails. out is written only on success,
// which leaves a default in place after a bad value.
bool number(const std::string& text, int lo, int hi, int& out) {
    if (text.empty() || text.size() > 5) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

const char* kForm =
    "a KISS device is kiss:tcp:HOST:PORT, kiss:tcp:[IPV6]:PORT or kiss:/dev/PATH[@BAUD]";

}  // namespace

// Splits the text at commas: the first item is the device and the others are options, as in
// "tcp:localhost:8001,port=2,aea". opt is filled along the way, so after a false result it may be
// partly changed.
bool parseKissOptions(const std::string& text, KissOptions& opt, std::string& why) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // For the last item comma is npos, and substr cuts the oversized count at the end of the
        // text. One item is pushed before the loop can end, so items[0] exists even for empty
        // text.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::string dev = items[0];
    if (dev.starts_with("tcp:")) {
        std::string host, port;
        if (!platform::splitHostPort(dev.substr(4), host, port, why)) {
            why = std::string(kForm) + ": " + why;
            return false;
        }
        opt.device = dev;
    } else if (dev.starts_with("/")) {
        // The last @ parts the path from the rate: "/dev/ttyS0@9600" gives the device /dev/ttyS0
        // and baud 9600. Without one, opt.baud keeps its value.
        size_t at = dev.rfind('@');
        if (at != std::string::npos) {
            if (!number(dev.substr(at + 1), 50, 4000000, opt.baud)) {
                why = "kiss: \"" + dev.substr(at + 1) + "\" is not a baud rate";
                return false;
            }
            dev.resize(at);
        }
        opt.device = dev;
    } else {
        why = kForm;
        return false;
    }
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        // An item without "=" gets an empty value, which number refuses, so a bare "port" is
        // reported as a bad value.
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        bool ok = true;
        if (key == "port") {
            ok = number(value, 0, 15, opt.port);
        } else if (key == "txdelay") {
            ok = number(value, 0, 255, opt.txDelay);
        } else if (key == "persist") {
            ok = number(value, 0, 255, opt.persistence);
        } else if (key == "slottime") {
            ok = number(value, 0, 255, opt.slotTime);
        } else if (key == "call" || key == "dest") {
            std::string call = normalCall(value);
            ok = !call.empty();
            (key == "call" ? opt.call : opt.dest) = call;
        } else if (key == "via") {
            // A later via replaces an earlier one instead of adding to it.
            opt.via.clear();
            size_t from = 0;
            for (;;) {
                size_t plus = value.find('+', from);
                std::string hop = normalCall(value.substr(from, plus - from));
                // Tested before the push, so a list of exactly kMaxHops hops passes and one more
                // fails.
                if (hop.empty() || opt.via.size() == kMaxHops) ok = false;
                opt.via.push_back(hop);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        } else if (key == "aea" && eq == std::string::npos) {
            opt.aea = true;
        } else {
            why = "kiss: unknown option \"" + item +
                  "\" (use port=N, txdelay=N, persist=N, slottime=N, call=CALL, dest=CALL, "
                  "via=CALL+CALL, aea)";
            return false;
        }
        if (!ok) {
            why = "kiss: bad value in \"" + item + "\"";
            return false;
        }
    }
    return true;
}

KissCodec::KissCodec(platform::Clock& clock, const KissOptions& opt)
    : clock_(clock), opt_(opt), rx_(opt.port) {
    // The TNC is given this object as its Radio, so it calls back into transmit, settingChanged
    // and the other Radio methods. The via path is passed on only along with a dest.
    tnc_ = std::make_unique<SimTnc>(static_cast<Radio&>(*this), opt.call);
    tnc_->setAea(opt.aea);
    tnc_->preset("TXDELAY", std::to_string(opt.txDelay));
    tnc_->preset("PERSIST", std::to_string(opt.persistence));
    tnc_->preset("SLOTTIME", std::to_string(opt.slotTime));
    if (!opt.dest.empty()) tnc_->presetUnproto(opt.dest, opt.via);
}

KissCodec::~KissCodec() {
    // The TNC holds a reference to this Radio, so it goes first, while the other members it could
    // reach through that reference still exist.
    tnc_.reset();
}

void KissCodec::opened(Out& out) {
    // A half frame from before is no frame, and a restarted TNC has lost its parameters.
    rx_.reset();
    // The values are read back from the TNC, not from opt_, so changes made since the start are
    // sent again after a reopen.
    for (const char* name : {"TXDELAY", "PERSIST", "SLOTTIME"})
        settingChanged(name, std::stoi(tnc_->setting(name)));
    collect(out);
}

void KissCodec::fromDevice(std::string_view bytes, Out& out) {
    rx_.feed(bytes, [this](const Frame& f) { heard(f); });
    collect(out);
}

void KissCodec::fromProgram(std::string_view text, Out& out) {
    tnc_->write(text);
    collect(out);
}

void KissCodec::poll(Out& out) {
    collect(out);
}

double KissCodec::pollDueIn(platform::Clock& clock) const {
    // The TNC's own doings (its beacon) come at its next due time.
    return realSecondsUntil(tnc_->nextDue(), clock);
}

void KissCodec::collect(Out& out) {
    // The TNC is read before toDevice_ is taken, so a frame queued during that read leaves in the
    // same call. The exchange empties toDevice_, and its bytes are handed over once.
    out.toProgram += tnc_->read();
    out.toDevice += std::exchange(toDevice_, {});
}

void KissCodec::transmit(Frame f, SimTnc*) {
    toDevice_ += kissUiFrame(f, opt_.port);
}

void KissCodec::poll() {
    tnc_->tick(now());
}

const char* KissCodec::connectRefusal() const {
    return "*** connected mode is not available on a KISS link (UI frames only)";
}

void KissCodec::settingChanged(const std::string& name, int value) {
    // 0 marks a setting that is not passed to the device. In KISS it is the data frame command, so
    // it cannot be mistaken for one of the parameters.
    uint8_t command = name == "TXDELAY"    ? ax25::kiss::kTxDelay
                      : name == "PERSIST"  ? ax25::kiss::kPersistence
                      : name == "SLOTTIME" ? ax25::kiss::kSlotTime
                                           : 0;
    if (command == 0) return;
    // A KISS parameter is a single byte, so 300 goes out as 255.
    char byte = static_cast<char>(std::clamp(value, 0, 255));
    toDevice_ += ax25::kiss::encode(static_cast<uint8_t>(opt_.port), command, {&byte, 1});
}

// Monitored like any frame; relayed when the next hop is this TNC's call or alias, as a TNC
// with DIGIPEAT on does.
void KissCodec::heard(const Frame& f) {
    tnc_->hear(f);
    // A frame of this TNC's own that comes back through another digipeater must not be relayed
    // again.
    if (!tnc_->digipeats() || f.source == tnc_->myCall()) return;
    // Hops are used up in path order, so only the first one not yet relayed counts: with A done
    // and B and C open, only B may relay. A frame with no open hop has finished its path.
    auto hop = std::find_if(f.path.begin(), f.path.end(), [](const Hop& h) { return !h.relayed; });
    if (hop == f.path.end()) return;
    if (hop->call != tnc_->myCall() && (tnc_->myAlias().empty() || hop->call != tnc_->myAlias()))
        return;
    double t = now();
    // The oldest entries are in front, so clearing can stop at the first one still fresh. An entry
    // later than t means the clock was set back; it is dropped too, or it would block repeats for
    // too long.
    while (!relayed_.empty() &&
           (t - relayed_.front().time > kRelayMemory || t < relayed_.front().time))
        relayed_.pop_front();
    // The path is left out of the key, so a copy that arrives by another route counts as the same
    // frame.
    std::string key = f.source + ">" + f.dest + ":" + f.info;
    for (const auto& r : relayed_)
        if (r.key == key) return;
    if (relayed_.size() == kRelayMemoryFrames) relayed_.pop_front();
    relayed_.push_back({t, key});
    Frame copy = f;
    // hop points into f.path, so its index is used to mark the same hop in the copy.
    copy.path[static_cast<size_t>(hop - f.path.begin())].relayed = true;
    std::string bytes = kissUiFrame(copy, opt_.port);
    // No bytes means there is nothing to send, and the frame is not counted as digipeated.
    if (bytes.empty()) return;
    toDevice_ += bytes;
    ++digipeated_;
}

// Returns null with why filled when the options do not parse. The port moves the bytes, and the
// codec set on it does the TNC's work.
std::unique_ptr<platform::SerialPort> makeKissDevice(platform::Clock& clock,
                                                     const std::string& options, std::string& why) {
    KissOptions opt;
    if (!parseKissOptions(options, opt, why)) return nullptr;
    std::unique_ptr<platform::SerialPort> port;
    if (opt.device.starts_with("tcp:"))
        port = platform::makeSerialDevice(opt.device, why);
    else
        port = std::make_unique<platform::TtySerial>(opt.device, opt.baud);
    if (!port) return nullptr;
    port->setCodec(std::make_unique<KissCodec>(clock, opt));
    return port;
}

void registerKissDevice(platform::Clock& clock) {
    // The lambda keeps a reference to clock, which must outlive every later opening of a "kiss"
    // device.
    platform::registerSerialKind("kiss", [&clock](const std::string& options, std::string& why) {
        return makeKissDevice(clock, options, why);
    });
}

}  // namespace zolt::tncsim
