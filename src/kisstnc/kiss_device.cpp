/*
 * Runs a TNC interpreter on top of a KISS link, so that a program speaking TNC text can use a KISS
 * modem. Device bytes pass through the receiver to relay and the TNC, and program text goes to the
 * TNC, which calls back into the codec as its radio to send. Outgoing bytes gather in toDevice_,
 * and collect hands them over at the end of each LinkCodec entry point. Relays wait in relayQueue_
 * until airFreeAt_, so the link has to be polled again when pollDueIn says.
 */
#include "kisstnc/kiss_device.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/host_port.h"
#include "platform/serial_posix.h"

namespace zolt::kisstnc {

namespace {

constexpr double kRelayMemory = 30;  // seconds a relayed frame is not relayed again
constexpr size_t kRelayMemoryFrames = 64;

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

// The first comma-separated item is the device and the rest are options; empty items are skipped
// and a repeated option takes its last value. Values are written to opt as they are read, so after
// a false return opt may be partly changed and should be dropped.
bool parseKissOptions(const std::string& text, KissOptions& opt, std::string& why) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::string dev = items[0];
    if (dev.starts_with("tcp:")) {
        // The host and port are split here just to check them. The device text keeps its "tcp:"
        // prefix, by which makeKissDevice picks the kind of port.
        std::string host, port;
        if (!platform::splitHostPort(dev.substr(4), host, port, why)) {
            why = std::string(kForm) + ": " + why;
            return false;
        }
        opt.device = dev;
    } else if (dev.starts_with("/")) {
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
            opt.via.clear();
            size_t from = 0;
            for (;;) {
                size_t plus = value.find('+', from);
                std::string hop = normalCall(value.substr(from, plus - from));
                // A bad hop or a ninth one only clears ok; the loop still runs to the end of the
                // list, and the refusal comes after it.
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
    tnc_ = std::make_unique<Tnc>(static_cast<Radio&>(*this), opt.call);
    tnc_->setAea(opt.aea);
    tnc_->preset("TXDELAY", std::to_string(opt.txDelay));
    tnc_->preset("PERSIST", std::to_string(opt.persistence));
    tnc_->preset("SLOTTIME", std::to_string(opt.slotTime));
    if (!opt.dest.empty()) tnc_->presetUnproto(opt.dest, opt.via);
}

KissCodec::~KissCodec() {
    // The TNC was given this object as its radio, so it is destroyed first, while the members and
    // the Radio overrides can still be called.
    tnc_.reset();
}

void KissCodec::opened(Out& out) {
    // A half frame from before is no frame, and a restarted TNC has lost its parameters.
    rx_.reset();
    // Values are read from the TNC rather than from opt_, so the device gets the settings in force
    // now. They are queued before collect releases a waiting relay, so the parameters reach the
    // device ahead of it.
    for (const char* name : {"TXDELAY", "PERSIST", "SLOTTIME"})
        settingChanged(name, std::stoi(tnc_->setting(name)));
    collect(out);
}

void KissCodec::fromDevice(std::string_view bytes, Out& out) {
    // For a UI frame the receiver calls the last sink first: relay, then hearLink, then hear. A
    // relay that can go at once therefore stands in toDevice_ ahead of whatever the TNC sends in
    // answer.
    rx_.feed(
        bytes, [this](const Frame& f) { tnc_->hear(f); }, nullptr,
        [this](const ax25::Frame& f, std::string_view raw) {
            relay(f, raw);
            tnc_->hearLink(f);
        });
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
    // The TNC's own doings (its beacon) come at its next due time, a waiting relay when the
    // air is free.
    double due = tnc_->nextDue();
    if (!relayQueue_.empty()) due = std::min(due, airFreeAt_);
    return realSecondsUntil(due, clock);
}

void KissCodec::collect(Out& out) {
    releaseRelay();
    // The TNC is read before toDevice_ is taken, so frames it sends during the read leave in the
    // same pass. The exchange empties the buffer, so nothing is sent twice.
    out.toProgram += tnc_->read();
    out.toDevice += std::exchange(toDevice_, {});
}

void KissCodec::transmit(Frame f, Tnc*) {
    // A frame whose calls cannot be encoded gives an empty string, so nothing is sent for it.
    toDevice_ += kissDataFrame(f, opt_.port);
}

// The Radio side's poll, which moves the TNC's timers on; the overload with Out serves the serial
// link.
void KissCodec::poll() {
    tnc_->tick(now());
}

void KissCodec::transmitLink(const ax25::Frame& f, Tnc*) {
    std::string bytes;
    if (ax25::encodeFrame(f, bytes))
        toDevice_ += ax25::kiss::encode(static_cast<uint8_t>(opt_.port), ax25::kiss::kData, bytes);
}

void KissCodec::settingChanged(const std::string& name, int value) {
    // Data frames have command number 0 in KISS, so 0 is free to mean "not a KISS parameter" and
    // such settings stay within the TNC. The parameter is one byte: a value of 300 goes out as
    // 255.
    uint8_t command = name == "TXDELAY"    ? ax25::kiss::kTxDelay
                      : name == "PERSIST"  ? ax25::kiss::kPersistence
                      : name == "SLOTTIME" ? ax25::kiss::kSlotTime
                                           : 0;
    if (command == 0) return;
    char byte = static_cast<char>(std::clamp(value, 0, 255));
    toDevice_ += ax25::kiss::encode(static_cast<uint8_t>(opt_.port), command, {&byte, 1});
}

// Relayed when the next hop is this TNC's call or alias, as a TNC with DIGIPEAT on does. A
// UI frame already relayed lately (another digipeater's copy) is not relayed again.
void KissCodec::relay(const ax25::Frame& f, std::string_view bytes) {
    if (!tnc_->digipeats() || ax25::addressText(f.source) == tnc_->myCall()) return;
    // Hops are used in order, so the first one without its repeated bit is the next to relay. When
    // there is none the path is used up.
    auto hop = std::find_if(f.digis.begin(), f.digis.end(),
                            [](const ax25::Address& d) { return !d.flag; });
    if (hop == f.digis.end()) return;
    std::string call = ax25::addressText(*hop);
    if (call != tnc_->myCall() && (tnc_->myAlias().empty() || call != tnc_->myAlias())) return;
    size_t index = static_cast<size_t>(hop - f.digis.begin());
    size_t addressEnd = (2 + f.digis.size()) * ax25::kAddressBytes;
    // Only UI frames are checked for copies. A connection repeats identical frames as retries, and
    // those must get through.
    if (f.kind() == ax25::FrameKind::Ui) {
        double t = now();
        // The oldest entry is in front, so pruning stops at the first one still valid. A frame
        // remembered at 100 s blocks copies up to 130 s, and copies do not extend that. Entries
        // dated later than now come from a clock set back and go too.
        while (!relayed_.empty() &&
               (t - relayed_.front().time > kRelayMemory || t < relayed_.front().time))
            relayed_.pop_front();
        // The same frame whatever its path: both end addresses, control, PID and information.
        std::string key = std::string(bytes.substr(0, 2 * ax25::kAddressBytes)) +
                          std::string(bytes.substr(addressEnd));
        for (const auto& r : relayed_)
            if (r.key == key) return;
        if (relayed_.size() == kRelayMemoryFrames) relayed_.pop_front();
        relayed_.push_back({t, std::move(key)});
    }
    if (relayQueue_.size() >= kRelayQueue) {
        ++relaysDropped_;
        return;
    }
    // An address takes 7 bytes with the SSID byte last, and destination and source come first: the
    // first hop's bit is in byte 20, the second's in byte 27. All other bytes stay as received.
    std::string copy(bytes);
    // Bit 7 of the hop's SSID byte: has been repeated.
    copy[(2 + index) * ax25::kAddressBytes + 6] |= static_cast<char>(0x80);
    relayQueue_.push_back(std::move(copy));
    releaseRelay();
}

// One relay at a time: the next goes when the last has had its air time.
void KissCodec::releaseRelay() {
    if (relayQueue_.empty()) return;
    double t = now();
    // A clock set back is no reason to hold relays for its difference.
    if (airFreeAt_ - t > 60) airFreeAt_ = t;
    if (t < airFreeAt_) return;
    std::string bytes = std::move(relayQueue_.front());
    relayQueue_.pop_front();
    int txDelay = std::atoi(tnc_->setting("TXDELAY").c_str());
    // The wait is the keying delay plus the frame's bits at the air rate: with TXDELAY 30 and 56
    // bytes, 0.3 + 60 * 8 / 1200 = 0.7 s. The size is taken before KISS escaping, which never goes
    // on the air. The TNC's own frames do not move airFreeAt_.
    airFreeAt_ = t + txDelay * 0.01 + static_cast<double>(bytes.size() + 4) * 8 / kAirBitsPerSecond;
    toDevice_ += ax25::kiss::encode(static_cast<uint8_t>(opt_.port), ax25::kiss::kData, bytes);
    ++digipeated_;
}

std::unique_ptr<platform::SerialPort> makeKissDevice(platform::Clock& clock,
                                                     const std::string& options, std::string& why) {
    KissOptions opt;
    if (!parseKissOptions(options, opt, why)) return nullptr;
    std::unique_ptr<platform::SerialPort> port;
    // The baud rate matters only to a terminal. Either port then gets its own KissCodec, with a
    // TNC and relay queue not shared with other devices.
    if (opt.device.starts_with("tcp:"))
        port = platform::makeSerialDevice(opt.device, why);
    else
        port = std::make_unique<platform::TtySerial>(opt.device, opt.baud);
    if (!port) return nullptr;
    port->setCodec(std::make_unique<KissCodec>(clock, opt));
    return port;
}

void registerKissDevice(platform::Clock& clock) {
    platform::registerSerialKind("kiss", [&clock](const std::string& options, std::string& why) {
        return makeKissDevice(clock, options, why);
    });
}

}  // namespace zolt::kisstnc
