#include "platform/serial.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/gpsd_device.h"
#include "platform/host_port.h"
#include "platform/net_device.h"
#include "platform/serial_posix.h"

namespace zolt::platform {

namespace {
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Built on first use, so a registration made during static initialization finds the map ready.
std::map<std::string, SerialFactory>& registry() {
    static std::map<std::string, SerialFactory> kinds;
    return kinds;
}
}  // namespace

double SerialPort::steady() const {
    return now_ ? now_() : steadyNow();
}

std::string SerialPort::name() const {
    return codec_ ? codec_->prefix() + describe() : describe();
}

bool SerialPort::open(int baud) {
    close();
    baud_ = baud;
    rx_.clear();
    head_ = 0;
    tx_.clear();
    fullSince_ = -1;
    reported_ = false;
    inOpen_ = true;
    delay_ = kFirstRetry;
    problem_.clear();
    attempt();
    // A connection under way gets a moment, so that the program's first words reach it.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kOpenWait);
    while (link_ == Link::Connecting && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        progress();
    }
    inOpen_ = false;
    return link_ == Link::Up;
}

void SerialPort::close() {
    if (link_ != Link::Closed) doClose();
    link_ = Link::Closed;
}

void SerialPort::attempt() {
    if (!doOpen(baud_)) {
        if (problem_.empty()) problem_ = "cannot be opened";
        down();
        return;
    }
    link_ = Link::Connecting;
    connectStart_ = steady();
    progress();
}

void SerialPort::progress() {
    int p = openProgress();
    if (p > 0) {
        up();
        return;
    }
    if (p == 0 && steady() - connectStart_ <= kConnectLimit) return;
    if (p == 0) problem_ = "no answer";
    if (problem_.empty()) problem_ = "cannot be reached";
    doClose();
    down();
}

void SerialPort::up() {
    link_ = Link::Up;
    // Coming up anywhere but inside open() means the program's words went nowhere meanwhile.
    restoring_ = !inOpen_;
    proving_ = true;
    tx_.clear();
    fullSince_ = -1;
    doModemLines(dtr_, rts_);
    if (codec_) {
        LinkCodec::Out out;
        codec_->opened(out);
        deliver(out);
    }
    settle();
}

// The outage ends once the link works as its codec sees it.
void SerialPort::settle() {
    if (!proving_ || link_ != Link::Up || (codec_ && !codec_->proven())) return;
    proving_ = false;
    if (restoring_) ++restores_;
    reported_ = false;
    delay_ = kFirstRetry;
    problem_.clear();
}

// Not usable now: reported once, tried again after the current delay, which then grows.
void SerialPort::down() {
    link_ = Link::Down;
    if (!reported_) {
        reported_ = true;
        if (onError) onError(name() + ": " + problem_);
    }
    retryAt_ = steady() + delay_;
    // From a first loss the tries come after 1, 2, 4, 8, 16 and then 30 seconds.
    delay_ = std::min(delay_ * 2, kLongestRetry);
}

void SerialPort::fail(const std::string& why) {
    if (link_ != Link::Up) return;
    if (!why.empty()) problem_ = why;
    if (problem_.empty()) problem_ = "device I/O error";
    tx_.clear();
    fullSince_ = -1;
    doClose();
    if (codec_) codec_->closed();
    // A link that never worked since it came up keeps the growing delay of its outage.
    if (!proving_) delay_ = kFirstRetry;
    proving_ = false;
    down();
}

void SerialPort::deliver(LinkCodec::Out& out) {
    rx_ += out.toProgram;
    keepWithinLimit();
    if (!out.toDevice.empty()) queue(out.toDevice);
    if (!out.fail.empty()) fail(out.fail);
    settle();
}

// A text goes whole or not at all, so that a device never gets half a line or half a frame.
void SerialPort::queue(std::string_view bytes) {
    if (link_ != Link::Up) return;
    if (tx_.size() + bytes.size() > kSendLimit) flushQueue();
    if (link_ != Link::Up) return;
    if (tx_.size() + bytes.size() > kSendLimit) {
        droppedSend_ += bytes.size();
        if (fullSince_ < 0) fullSince_ = steady();
    } else {
        tx_.append(bytes);
    }
    flushQueue();
}

void SerialPort::flushQueue() {
    while (!tx_.empty()) {
        long n = doSend(tx_);
        if (n < 0) {
            fail("write failed");
            return;
        }
        if (n == 0) break;
        tx_.erase(0, static_cast<size_t>(n));
        fullSince_ = -1;
    }
    if (tx_.empty()) fullSince_ = -1;
    if (fullSince_ >= 0 && steady() - fullSince_ >= kStallLimit)
        fail("takes nothing, the send queue has been full for " +
             std::to_string(static_cast<int>(kStallLimit)) + " s");
}

void SerialPort::keepWithinLimit() {
    if (buffered() <= kReceiveLimit) return;
    // The oldest input goes, up to the end of the line it cuts, so that what is left starts
    // with a whole line and no fragment is taken for a station.
    size_t cut = head_ + buffered() - kReceiveLimit;
    // With head_ at 0 and 100 bytes too many, cut is 100; a CR at 130 makes end 131, so 131 bytes
    // go. Without a CR from the cut on, just the 100 go.
    size_t cr = rx_.find('\r', cut);
    size_t end = cr == std::string::npos ? cut : cr + 1;
    dropped_ += end - head_;
    consumed(end - head_);
}

void SerialPort::consumed(size_t n) {
    head_ += n;
    if (head_ >= rx_.size()) {
        rx_.clear();
        head_ = 0;
    } else if (head_ > 4096 && head_ * 2 > rx_.size()) {
        // Fewer bytes move than were taken: with 10000 held and head_ at 5001, 4999 move.
        rx_.erase(0, head_);  // now and then, so each byte is moved a bounded number of times
        head_ = 0;
    }
}

double SerialPort::inputDueIn(Clock& clock) const {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    switch (link_) {
        case Link::Closed:
            return kNone;
        case Link::Down: {
            // A try already due happens at the next look at the port; nobody waits for it
            // sooner.
            double left = retryAt_ - steady();
            return left > 0 ? left : kNone;
        }
        case Link::Connecting:
            return 0.05;  // a connection's progress is looked at, not announced
        case Link::Up:
            break;
    }
    double due = deviceInputDueIn(clock);
    if (codec_) due = std::min(due, codec_->pollDueIn(clock));
    // A stalled device is lost at the end of its time, whether or not it sends anything.
    if (fullSince_ >= 0) due = std::min(due, std::max(0.05, fullSince_ + kStallLimit - steady()));
    return due;
}

double SerialPort::secondsUntilWall(double wall, Clock& clock) {
    double rate = clock.rate();
    double left = (wall - clock.wallTime()) / (rate > 0 ? rate : 1);
    return left > 0 ? left : 0.001;
}

// A link that is not up is brought on (a retry when due, a connection's progress); true when
// it is up now.
bool SerialPort::comeUp() {
    switch (link_) {
        case Link::Closed:
            return false;
        case Link::Down:
            // A vanished device (a USB adapter pulled, a TCP peer gone) is tried again.
            if (steady() < retryAt_) return false;
            attempt();
            break;
        case Link::Connecting:
            progress();
            break;
        case Link::Up:
            break;
    }
    return link_ == Link::Up;
}

// Out of pump, so the look that finds the link well builds no message text.
void SerialPort::lost() {
    fail("");
}

// Every look at the port comes here, most of them finding nothing new: the plain path makes
// no calls but the device's read, and the rarer ones are functions of their own.
void SerialPort::pump() {
    if (link_ != Link::Up && !comeUp()) return;
    if (tx_.empty()) {
        fullSince_ = -1;
    } else {
        flushQueue();
        if (link_ != Link::Up) return;
    }
    if (codec_) {
        pumpCodec();
        return;
    }
    if (!fill(rx_)) lost();
    if (buffered() > kReceiveLimit) keepWithinLimit();
}

void SerialPort::pumpCodec() {
    std::string raw;
    if (!fill(raw)) {
        fail("");
        return;
    }
    LinkCodec::Out out;
    if (!raw.empty()) codec_->fromDevice(raw, out);
    codec_->poll(out);
    deliver(out);
}

int SerialPort::waiting() {
    pump();
    return static_cast<int>(buffered());
}

std::string SerialPort::readAll() {
    pump();
    std::string all = rx_.substr(head_);
    rx_.clear();
    head_ = 0;
    return all;
}

int SerialPort::readChar() {
    pump();
    if (buffered() == 0) return -1;
    // Unsigned, so that byte 0xFF gives 255 and not the -1 that means nothing waits.
    int c = static_cast<unsigned char>(rx_[head_]);
    consumed(1);
    return c;
}

std::string SerialPort::readUntilCr() {
    std::string line;
    appendUntilCr(line);
    return line;
}

bool SerialPort::appendUntilCr(std::string& to) {
    pump();
    size_t n = buffered();
    if (n == 0) return false;
    const char* from = rx_.data() + head_;
    const void* cr = std::memchr(from, '\r', n);
    if (cr) n = static_cast<size_t>(static_cast<const char*>(cr) - from) + 1;
    to.append(from, n);
    consumed(n);
    return cr != nullptr;
}

bool SerialPort::takeLine(std::string& to) {
    size_t n = buffered();
    if (n == 0) return false;
    const char* from = rx_.data() + head_;
    const void* cr = std::memchr(from, '\r', n);
    if (!cr) return false;
    size_t length = static_cast<size_t>(static_cast<const char*>(cr) - from);
    // Written over the string's room: assign would go through its general replace.
    to.resize(length);
    std::memcpy(to.data(), from, length);
    consumed(length + 1);
    return true;
}

bool SerialPort::write(std::string_view text) {
    if (link_ != Link::Up) {
        pump();
        if (link_ != Link::Up) return false;
    }
    if (codec_) {
        LinkCodec::Out out;
        codec_->fromProgram(text, out);
        deliver(out);
    } else {
        queue(text);
    }
    return link_ == Link::Up;
}

void SerialPort::setDtr(bool on) {
    // Kept while the link is not up; up() applies it.
    dtr_ = on;
    if (link_ == Link::Up) doModemLines(dtr_, rts_);
}

void SerialPort::setRts(bool on) {
    rts_ = on;
    if (link_ == Link::Up) doModemLines(dtr_, rts_);
}

std::vector<std::pair<std::string, std::string>> deviceOptions(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        // Without a comma the count is huge and substr stops at the end of the text; start then
        // goes past the end, which ends the loop.
        std::string item = text.substr(start, comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) continue;
        size_t eq = item.find('=');
        // Split at the first '=': "a=b=c" gives a with the value "b=c".
        out.emplace_back(item.substr(0, eq), eq == std::string::npos ? "" : item.substr(eq + 1));
    }
    return out;
}

void registerSerialKind(const std::string& kind, SerialFactory factory) {
    // A second registration replaces the first. The names tcp and gpsd are matched before the
    // registry, so a factory under them is not called.
    registry()[kind] = std::move(factory);
}

std::unique_ptr<SerialPort> makeSerialDevice(const std::string& spec, std::string& why) {
    if (spec.empty() || spec == "none") return std::make_unique<NullSerial>();
    std::string kind = spec.substr(0, spec.find(':'));
    std::string options =
        spec.find(':') == std::string::npos ? "" : spec.substr(spec.find(':') + 1);
    if (kind == "tcp") {
        std::string host, port;
        if (!splitHostPort(options, host, port, why)) {
            why = "a TCP device is written tcp:HOST:PORT or tcp:[IPV6]:PORT: " + why;
            return nullptr;
        }
        return std::make_unique<TcpSerial>(host, port);
    }
    if (kind == "gpsd") return makeGpsdDevice(options, why);
    if (kind == "net") return makeNetDevice(options, why);
    if (auto it = registry().find(kind); it != registry().end()) return it->second(options, why);
    if (!spec.empty() && spec[0] == '/') return std::make_unique<TtySerial>(spec);
    why = "unknown device \"" + spec +
          "\" (use a device path, tcp:HOST:PORT, gpsd:HOST:PORT, net:HOST[:PORT], sim or none)";
    return nullptr;
}

}  // namespace zolt::platform
