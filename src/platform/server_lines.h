#pragma once
// The line protocol of the internet servers that carry packet reports: the pass code, the
// log-in line and its answer, packet lines both ways, and a bounded reader of what a server
// sends. Plain text work, no sockets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::platform {

// The usual port of a server's filtered feed.
constexpr const char* kServerPort = "14580";

// The pass code the servers expect of a callsign: its SSID and case do not matter.
int passCode(std::string_view call);
// The words of a server line separated by blanks (they point into `text`).
std::vector<std::string_view> words(std::string_view text);

// "user CALL pass CODE vers ZOLT VERSION filter FILTER" with CR LF; no filter part when
// `filter` is empty.
std::string loginLine(std::string_view call, std::string_view code, std::string_view version,
                      std::string_view filter);

// A text with the code after every "pass " replaced, fit for logs and screens.
std::string maskPass(std::string_view text);

// The server's answer to the log-in: "# logresp CALL verified, server NAME".
struct LoginReply {
    enum class Kind { None, Verified, Unverified, Refused } kind = Kind::None;
    std::string server;
};
// Kind::None for a comment that is not an answer to the log-in.
LoginReply readLoginReply(std::string_view line);

// A packet as the server takes it: "CALL>DEST,TCPIP*:INFO" with CR LF.
std::string packetLine(std::string_view call, std::string_view dest, std::string_view info);

// The source callsign of a server packet line, or empty when the line is not a packet
// ("SRC>DEST...:INFO" with a plausible source).
std::string packetSource(std::string_view line);

// "r/LAT/LON/KM" around a position (longitude positive west, as the station keeps it) with
// the radius of a map range in miles, held to 50-500 km.
std::string rangeFilter(double lat, double lonWest, double rangeMiles);

// Splits what a server sends into lines (LF ends one, a CR before it is dropped). A line
// longer than kMaxLine bytes, or with a byte below 32 in it, is dropped and counted; an
// over-long line is skipped as it arrives, so memory stays within kMaxLine whatever comes.
class ServerLineReader {
  public:
    static constexpr size_t kMaxLine = 512;
    // Appends each good line, without its line end, to `lines`.
    void feed(std::string_view bytes, std::vector<std::string>& lines);
    // The connection ended: an unfinished line goes (counted when it was not empty).
    void reset();
    uint64_t tooLong() const { return tooLong_; }
    uint64_t withControl() const { return withControl_; }
    uint64_t cutOff() const { return cutOff_; }
    uint64_t dropped() const { return tooLong_ + withControl_ + cutOff_; }

  private:
    std::string line_;
    bool skipping_ = false;  // the line under way is already too long
    bool control_ = false;   // the line under way holds a control byte
    bool cr_ = false;        // the last byte was a CR, which only a line end may follow
    uint64_t tooLong_ = 0, withControl_ = 0, cutOff_ = 0;
};

}  // namespace zolt::platform
