#pragma once
// One frame on the air and its monitored text forms: an unconnected (UI) text frame, or a frame
// of a connection carried whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ax25/ax25.h"

namespace zolt::kisstnc {

struct Hop {
    std::string call;
    bool relayed = false;
};

struct Frame {
    std::string source;
    std::string dest;
    std::vector<Hop> path;
    std::string info;
    // A line from a capture that is not a frame: monitoring TNCs print it as it stands.
    bool raw = false;
    std::string rawText;
    // Replayed frames were already relayed when they were recorded.
    bool noRelay = false;
    // A frame of a connection (I, S or U) as it came from a KISS link: the fields above name
    // its addresses and the hops it has been through; only TNCs that hold links take it.
    std::optional<ax25::Frame> link;
};

// The AX.25 frame of a connection with the has-been-repeated bits its hops have now.
ax25::Frame linkFrame(const Frame& f);

constexpr size_t kMaxHops = 8;

// A call as a TNC takes it: 1-6 letters and digits, at least one digit or letter, optional
// "-SSID" 0-15. Returns the upper-cased call, or empty when it is not one.
std::string normalCall(std::string_view text);

// "SRC>DEST,D1,D2*:info" (TNC-2) or "SRC>D1>D2*>DEST:info" (AEA). Only the last hop that
// relayed the frame carries the "*". With showPath false the hops are left out.
std::string monitorHeader(const Frame& f, bool aea, bool showPath = true);
std::string monitorLine(const Frame& f, bool aea, bool showPath = true);
// The information field as a monitor prints it: up to its first CR or LF, which would end the
// printed line early. The frame itself keeps all of it.
std::string_view monitorInfo(const Frame& f);

// Reads a line in either form back into a frame. False when the line is not a frame header
// of plausible calls; the frame is then unchanged.
bool parseMonitorLine(std::string_view line, Frame& f);

}  // namespace zolt::kisstnc
