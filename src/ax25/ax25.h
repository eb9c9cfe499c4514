#pragma once
// AX.25 frames as they travel between a program and a KISS TNC: the address field (callsigns
// shifted left by one, the SSID byte with its command/response or has-been-repeated bit and
// the end-of-addresses bit), the control byte and the protocol identifier.
//
//   Frame f = uiFrame({"ZOLT"}, {"N0ABC", 7}, {{"RELAY"}}, "!4903.50N/07201.75W-");
//   std::string bytes;
//   encodeFrame(f, bytes);
//   Frame back;
//   DecodeError e = decodeFrame(bytes, back);
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::ax25 {

constexpr size_t kAddressBytes = 7;
constexpr size_t kMaxDigis = 8;
constexpr size_t kMaxAddresses = 2 + kMaxDigis;
constexpr size_t kMaxInfo = 256;
// The longest frame: every address, a two-byte control field, the PID and a full information
// field (the checksum never travels over KISS).
constexpr size_t kMaxFrameBytes = kMaxAddresses * kAddressBytes + 2 + 1 + kMaxInfo;
static_assert(kMaxFrameBytes == 329);

constexpr uint8_t kControlUi = 0x03;
constexpr uint8_t kPollFinal = 0x10;
constexpr uint8_t kPidNoLayer3 = 0xF0;

struct Address {
    std::string call;   // 1-6 upper-case letters and digits
    int ssid = 0;       // 0-15
    bool flag = false;  // bit 7 of the SSID byte: C on destination and source, H on a digipeater
};

// "N0ABC-7" as a TNC takes it (any case); false when it is not a callsign with an SSID 0-15.
bool parseAddress(std::string_view text, Address& a);
// "N0ABC-7"; SSID 0 is left out, as monitors print it.
std::string addressText(const Address& a);

enum class FrameKind { I, S, U, Ui };

struct Frame {
    Address dest, source;
    std::vector<Address> digis;
    uint8_t control = kControlUi;
    int pid = kPidNoLayer3;  // -1 for frame types without one
    std::string info;

    FrameKind kind() const;
    // An AX.25 version 2 command: C set on the destination, clear on the source.
    bool isCommand() const { return dest.flag && !source.flag; }
};

// An unnumbered-information command frame with PID F0 (no layer 3), H bits clear.
Frame uiFrame(Address dest, Address source, std::vector<Address> digis, std::string info);

// Appends the frame's bytes. False (nothing appended) when a callsign, an SSID, the number of
// digipeaters or the length of the information field is out of range.
bool encodeFrame(const Frame& f, std::string& out);

enum class DecodeError {
    None,
    TooShort,          // fewer bytes than two addresses and a control byte (and PID)
    NoAddressEnd,      // the bytes ran out before an address with the end bit
    TooFewAddresses,   // the end bit already on the destination
    TooManyAddresses,  // more than two addresses and eight digipeaters
    BadCallsign,       // a character that is no letter or digit, a gap, or an end bit inside
};
const char* decodeErrorText(DecodeError e);

// Reads one frame of any type. On an error the frame is left unchanged.
DecodeError decodeFrame(std::string_view bytes, Frame& f);

}  // namespace zolt::ax25
