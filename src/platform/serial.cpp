#include "platform/serial.h"

#include <chrono>
#include <utility>

#include "platform/serial_posix.h"

namespace zolt::platform {

namespace {
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
constexpr double kRetrySeconds = 5;

std::map<std::string, SerialFactory>& registry() {
    static std::map<std::string, SerialFactory> kinds;
    return kinds;
}
}  // namespace

bool SerialPort::open(int baud) {
    if (open_) close();
    baud_ = baud;
    rx_.clear();
    if (!doOpen(baud)) {
        open_ = false;
        return false;
    }
    open_ = true;
    failed_ = false;
    doModemLines(dtr_, rts_);
    return true;
}

void SerialPort::close() {
    if (open_) doClose();
    open_ = false;
}

void SerialPort::fail(const std::string& why) {
    if (!failed_ && onError) onError(describe() + ": " + why);
    failed_ = true;
    retryAfter_ = steadyNow() + kRetrySeconds;
    doClose();
}

void SerialPort::pump() {
    if (!open_) return;
    if (failed_) {
        // A vanished device (a USB adapter pulled, a TCP peer gone) is tried again now and then.
        if (steadyNow() < retryAfter_) return;
        if (!doOpen(baud_)) {
            retryAfter_ = steadyNow() + kRetrySeconds;
            return;
        }
        failed_ = false;
        doModemLines(dtr_, rts_);
    }
    if (!fill(rx_)) fail("device I/O error");
}

int SerialPort::waiting() {
    pump();
    return static_cast<int>(rx_.size());
}

std::string SerialPort::readAll() {
    pump();
    return std::exchange(rx_, {});
}

int SerialPort::readChar() {
    pump();
    if (rx_.empty()) return -1;
    int c = static_cast<unsigned char>(rx_.front());
    rx_.erase(0, 1);
    return c;
}

std::string SerialPort::readUntilCr() {
    pump();
    auto cr = rx_.find('\r');
    if (cr == std::string::npos) return std::exchange(rx_, {});
    std::string line = rx_.substr(0, cr + 1);
    rx_.erase(0, cr + 1);
    return line;
}

bool SerialPort::write(std::string_view text) {
    if (!open_) return false;
    if (failed_) {
        pump();
        if (failed_) return false;
    }
    if (!doWrite(text)) {
        fail("write failed");
        return false;
    }
    return true;
}

void SerialPort::setDtr(bool on) {
    dtr_ = on;
    if (open_ && !failed_) doModemLines(dtr_, rts_);
}

void SerialPort::setRts(bool on) {
    rts_ = on;
    if (open_ && !failed_) doModemLines(dtr_, rts_);
}

void registerSerialKind(const std::string& kind, SerialFactory factory) {
    registry()[kind] = std::move(factory);
}

std::unique_ptr<SerialPort> makeSerialDevice(const std::string& spec, std::string& why) {
    if (spec.empty() || spec == "none") return std::make_unique<NullSerial>();
    std::string kind = spec.substr(0, spec.find(':'));
    std::string options =
        spec.find(':') == std::string::npos ? "" : spec.substr(spec.find(':') + 1);
    if (kind == "tcp") {
        auto colon = options.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == options.size()) {
            why = "a TCP device is written tcp:HOST:PORT";
            return nullptr;
        }
        return std::make_unique<TcpSerial>(options.substr(0, colon), options.substr(colon + 1));
    }
    if (auto it = registry().find(kind); it != registry().end()) return it->second(options, why);
    if (!spec.empty() && spec[0] == '/') return std::make_unique<TtySerial>(spec);
    why = "unknown device \"" + spec + "\" (use a device path, tcp:HOST:PORT, sim or none)";
    return nullptr;
}

}  // namespace zolt::platform
