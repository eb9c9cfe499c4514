#include "platform/gpsd_device.h"

#include "platform/serial_posix.h"

namespace zolt::platform {

namespace {
constexpr char kWatch[] = "?WATCH={\"enable\":true,\"nmea\":true};\n";
// Far longer than any sentence or report gpsd sends: a peer that never ends a line is not gpsd.
constexpr size_t kLongestLine = 8192;

class GpsdSerial : public TcpSerial {
  public:
    GpsdSerial(std::string host, std::string port)
        : TcpSerial(host, port), name_("gpsd:" + hostPortText(host, port)) {}
    std::string describe() const override { return name_; }

  protected:
    bool doOpen(int baud) override {
        partial_.clear();
        return TcpSerial::doOpen(baud);
    }
    // Every connection, also one made again after gpsd restarted, asks for the stream as soon
    // as it stands; a fresh socket takes the few bytes at once.
    int openProgress() override {
        int p = TcpSerial::openProgress();
        if (p > 0 && FdSerial::doSend(kWatch) != static_cast<long>(sizeof kWatch - 1)) {
            setProblem("cannot ask gpsd for its sentences");
            return -1;
        }
        return p;
    }
    bool fill(std::string& rx) override {
        std::string raw;
        bool ok = FdSerial::fill(raw);
        rx += nmeaFromGpsd(partial_, raw);
        return ok;
    }
    // gpsd takes no corrections from its clients: what the station passes on is dropped.
    bool doWrite(std::string_view) override { return true; }
    long doSend(std::string_view text) override { return static_cast<long>(text.size()); }

  private:
    std::string name_;
    std::string partial_;
};
}  // namespace

std::string nmeaFromGpsd(std::string& partial, std::string_view received) {
    std::string out;
    partial.append(received);
    size_t start = 0;
    for (;;) {
        size_t end = partial.find('\n', start);
        if (end == std::string::npos) break;
        std::string_view line(partial.data() + start, end - start);
        // A sentence holds no control characters: the line ends at the first (its CR).
        size_t stop = 0;
        while (stop < line.size() && static_cast<unsigned char>(line[stop]) >= 32) ++stop;
        line = line.substr(0, stop);
        if (!line.empty() && (line[0] == '$' || line[0] == '!')) {
            out.append(line);
            out += "\r\n";
        }
        start = end + 1;
    }
    partial.erase(0, start);
    if (partial.size() > kLongestLine) partial.clear();
    return out;
}

std::unique_ptr<SerialPort> makeGpsdDevice(const std::string& options, std::string& why) {
    std::string host, port = "2947";
    std::string text = options.empty() || options[0] == ':' ? "localhost" + options : options;
    if (!splitHostPort(text, host, port, why, true)) {
        why =
            "a gpsd device is written gpsd:HOST:PORT or gpsd:[IPV6]:PORT (port 2947 when left "
            "out): " +
            why;
        return nullptr;
    }
    return std::make_unique<GpsdSerial>(host, port);
}

}  // namespace zolt::platform
