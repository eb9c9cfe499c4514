#pragma once
// Frames over KISS: what a KISS host or TNC sends becomes frames, and frames become KISS data
// frames. Only UI frames with PID F0 carry text the monitor prints; the frames of connections
// go to whoever holds links, and everything else is counted and dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ax25/ax25.h"
#include "ax25/kiss.h"
#include "kisstnc/frame.h"

namespace zolt::kisstnc {

struct KissStats {
    ax25::kiss::Counters framing;
    uint64_t otherPort = 0;  // data frames for another TNC port
    uint64_t commands = 0;   // parameter and other non-data frames
    uint64_t broken = 0;     // an address field that is no address field
    uint64_t notUi = 0;      // I, S and U frames: the link's, not the monitor's
    uint64_t otherPid = 0;   // UI frames for another protocol (no text to show)
    uint64_t taken = 0;      // frames handed on
};

// A frame as the channel holds it: SSID 0 left out, the H bits as relayed hops, the whole
// information field; any frame but a UI frame is carried whole as well.
Frame frameFromAx25(const ax25::Frame& in);
// The KISS data frame of the frame (a UI frame with PID F0 unless it carries a frame of a
// connection); empty when a call cannot be sent.
std::string kissDataFrame(const Frame& f, int port);

class KissReceiver {
  public:
    using FrameSink = std::function<void(const Frame&)>;
    // Non-data frames with their command number and data (TXDELAY and the like).
    using CommandSink = std::function<void(uint8_t command, std::string_view data)>;
    // Every well-formed data frame of the port, of any kind, with its bytes as they came.
    using AnySink = std::function<void(const ax25::Frame& frame, std::string_view bytes)>;
    explicit KissReceiver(int port = 0) : port_(port) {}
    void feed(std::string_view bytes, const FrameSink& onFrame,
              const CommandSink& onCommand = nullptr, const AnySink& onAny = nullptr);
    void reset() { decoder_.reset(); }
    KissStats stats() const;

  private:
    int port_;
    ax25::kiss::Decoder decoder_;
    KissStats stats_;
};

}  // namespace zolt::kisstnc
