#pragma once
// KISS framing between a host and a TNC: each frame is FEND, a type byte (the command in the
// low nibble, the TNC port in the high one), the data with FEND and FESC escaped, FEND.
//
//   std::string wire = kiss::encode(0, kiss::kData, frameBytes);
//   kiss::Decoder d;
//   d.feed(wire, [](uint8_t port, uint8_t command, std::string_view data) { ... });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ax25/ax25.h"

namespace zolt::ax25::kiss {

constexpr uint8_t kFend = 0xC0;
constexpr uint8_t kFesc = 0xDB;
constexpr uint8_t kTfend = 0xDC;
constexpr uint8_t kTfesc = 0xDD;

constexpr uint8_t kData = 0;
constexpr uint8_t kTxDelay = 1;      // in 10 ms units
constexpr uint8_t kPersistence = 2;  // p = (value + 1) / 256
constexpr uint8_t kSlotTime = 3;     // in 10 ms units
constexpr uint8_t kTxTail = 4;
constexpr uint8_t kFullDuplex = 5;
constexpr uint8_t kSetHardware = 6;
constexpr uint8_t kReturn = 0xFF;  // leave KISS mode; a type byte of its own, on no port

// One frame on the wire. Port 0-15, command 0-15 (or kReturn with any port).
std::string encode(uint8_t port, uint8_t command, std::string_view data);

struct Counters {
    uint64_t frames = 0;     // complete frames handed on
    uint64_t badEscape = 0;  // FESC before anything but TFEND or TFESC (or a closing FEND)
    uint64_t oversize = 0;   // longer than the longest AX.25 frame
    uint64_t noise = 0;      // bytes before the first FEND
};

class Decoder {
  public:
    using Sink = std::function<void(uint8_t port, uint8_t command, std::string_view data)>;
    explicit Decoder(size_t maxData = kMaxFrameBytes) : maxData_(maxData) {}

    // Hands each complete frame to the sink. Empty frames (FENDs back to back) are no frames;
    // a broken or oversized frame is counted and skipped up to the next FEND. At most maxData
    // bytes are ever held, whatever arrives.
    void feed(std::string_view bytes, const Sink& sink);
    // The link was reopened: a half-received frame is forgotten, and bytes before the next
    // FEND are noise again.
    void reset();
    bool midFrame() const { return state_ != State::Hunt && (!buf_.empty() || typed_); }
    const Counters& counters() const { return counters_; }

  private:
    enum class State { Hunt, Frame, Escape, Skip };
    size_t maxData_;
    State state_ = State::Hunt;
    bool typed_ = false;
    uint8_t type_ = 0;
    std::string buf_;
    Counters counters_;
};

}  // namespace zolt::ax25::kiss
