/*
 * Converts AX.25 frames between bytes and Frame, and callsigns between text and Address. Encoding
 * checks every part before a byte is written, and decoding walks the addresses until one carries
 * the end bit, then reads control, PID and information. Results are built in local variables and
 * handed over only on success, so a failed call leaves the caller's output as it was. No frame
 * check sequence is added or tested here.
 */
#include "ax25/ax25.h"

namespace zolt::ax25 {

namespace {

bool callChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool hasPid(uint8_t control) {
    return (control & 1) == 0 || (control & ~kPollFinal) == kControlUi;
}

bool validAddress(const Address& a) {
    // The SSID has four bits in the frame, hence 0 to 15. Lower case is refused; parseAddress
    // raises it beforehand.
    if (a.call.empty() || a.call.size() > 6 || a.ssid < 0 || a.ssid > 15) return false;
    for (char c : a.call)
        if (!callChar(c)) return false;
    return true;
}

void encodeAddress(const Address& a, bool last, std::string& out) {
    for (size_t i = 0; i < 6; ++i) {
        // Short calls are filled with spaces to six characters. The shift leaves the low bit free
        // for the end mark: 'A', 0x41, is sent as 0x82.
        char c = i < a.call.size() ? a.call[i] : ' ';
        out += static_cast<char>(static_cast<uint8_t>(c) << 1);
    }
    // The two reserved bits are sent as ones.
    uint8_t ssid = static_cast<uint8_t>(0x60 | (a.ssid << 1));
    // SSID 7 starts as 0x6E, becomes 0xEE with the flag and 0xEF when it is also the last address.
    if (a.flag) ssid |= 0x80;
    if (last) ssid |= 0x01;
    out += static_cast<char>(ssid);
}

// One address of 7 bytes; the end bit is returned through `last`.
DecodeError decodeAddress(std::string_view b, Address& a, bool& last) {
    std::string call;
    bool gap = false;
    for (size_t i = 0; i < 6; ++i) {
        auto byte = static_cast<uint8_t>(b[i]);
        // The end bit may stand only in the seventh byte; inside the call it means the address is
        // broken.
        if (byte & 1) return DecodeError::BadCallsign;
        char c = static_cast<char>(byte >> 1);
        if (c == ' ') {
            // Spaces are padding and may only trail: "ABC   " gives ABC, while a character after a
            // space is refused.
            gap = true;
            continue;
        }
        if (gap || !callChar(c)) return DecodeError::BadCallsign;
        call += c;
    }
    if (call.empty()) return DecodeError::BadCallsign;
    // Seven bytes must be present, as the length is not tested here; decodeFrame checks it before
    // calling.
    auto ssid = static_cast<uint8_t>(b[6]);
    a.call = std::move(call);
    a.ssid = (ssid >> 1) & 0x0F;
    a.flag = (ssid & 0x80) != 0;
    last = (ssid & 1) != 0;
    return DecodeError::None;
}

}  // namespace

bool parseAddress(std::string_view text, Address& a) {
    size_t dash = text.find('-');
    // Without a dash, find gives npos and substr takes the whole text.
    std::string_view base = text.substr(0, dash);
    Address r;
    for (char c : base) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        r.call += c;
    }
    if (dash != std::string_view::npos) {
        std::string_view digits = text.substr(dash + 1);
        // At most two digits keeps the sum small: "07" gives 7, and "16" gets through the loop but
        // is refused by validAddress.
        if (digits.empty() || digits.size() > 2) return false;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            r.ssid = r.ssid * 10 + (c - '0');
        }
    }
    if (!validAddress(r)) return false;
    a = std::move(r);
    return true;
}

std::string addressText(const Address& a) {
    // SSID 0 is left out, so "ABC-0" parsed and written again becomes "ABC".
    return a.ssid == 0 ? a.call : a.call + "-" + std::to_string(a.ssid);
}

FrameKind Frame::kind() const {
    if ((control & 1) == 0) return FrameKind::I;
    // The low two bits tell the rest apart: 01 is a supervisory frame, 11 an unnumbered one, from
    // which UI is then split off.
    if ((control & 3) == 1) return FrameKind::S;
    return (control & ~kPollFinal) == kControlUi ? FrameKind::Ui : FrameKind::U;
}

Frame uiFrame(Address dest, Address source, std::vector<Address> digis, std::string info) {
    Frame f;
    f.dest = std::move(dest);
    f.source = std::move(source);
    // Destination flag set and source flag clear marks a command frame in AX.25 version 2. The
    // digipeater flags are cleared because none has repeated the frame yet.
    f.dest.flag = true;
    f.source.flag = false;
    f.digis = std::move(digis);
    for (auto& d : f.digis) d.flag = false;
    f.info = std::move(info);
    return f;
}

bool encodeFrame(const Frame& f, std::string& out) {
    if (!validAddress(f.dest) || !validAddress(f.source) || f.digis.size() > kMaxDigis ||
        f.info.size() > kMaxInfo)
        return false;
    for (const auto& d : f.digis)
        if (!validAddress(d)) return false;
    bool pid = hasPid(f.control);
    // A pid of -1 stands for none, so it is refused where the control byte calls for one and
    // ignored elsewhere.
    if (pid && (f.pid < 0 || f.pid > 255)) return false;
    std::string b;
    encodeAddress(f.dest, false, b);
    // The end bit goes on the source when there are no digipeaters, otherwise on the last of them.
    encodeAddress(f.source, f.digis.empty(), b);
    for (size_t i = 0; i < f.digis.size(); ++i)
        encodeAddress(f.digis[i], i + 1 == f.digis.size(), b);
    b += static_cast<char>(f.control);
    if (pid) b += static_cast<char>(f.pid);
    b += f.info;
    // The frame is appended, so whatever out already holds stays in front of it.
    out += b;
    return true;
}

const char* decodeErrorText(DecodeError e) {
    switch (e) {
        case DecodeError::None:
            return "ok";
        case DecodeError::TooShort:
            return "frame too short";
        case DecodeError::NoAddressEnd:
            return "address field without an end";
        case DecodeError::TooFewAddresses:
            return "fewer than two addresses";
        case DecodeError::TooManyAddresses:
            return "more than ten addresses";
        case DecodeError::BadCallsign:
            return "not a callsign";
    }
    return "?";
}

DecodeError decodeFrame(std::string_view bytes, Frame& f) {
    Frame r;
    size_t at = 0;
    std::vector<Address> addrs;
    // Two addresses of 7 bytes and the control byte make 15, the shortest frame possible.
    if (bytes.size() < 2 * kAddressBytes + 1) return DecodeError::TooShort;
    for (;;) {
        // Tested before the next address is read, so a full list whose last entry had no end bit
        // stops here.
        if (addrs.size() == kMaxAddresses) return DecodeError::TooManyAddresses;
        // at never passes the end of bytes, because each step was checked first, so the
        // subtraction cannot wrap.
        if (bytes.size() - at < kAddressBytes) return DecodeError::NoAddressEnd;
        Address a;
        bool last = false;
        if (auto e = decodeAddress(bytes.substr(at, kAddressBytes), a, last);
            e != DecodeError::None)
            return e;
        at += kAddressBytes;
        addrs.push_back(std::move(a));
        if (last) break;
    }
    if (addrs.size() < 2) return DecodeError::TooFewAddresses;
    // Digipeaters may have used up the bytes: 21 bytes with three addresses leave no control byte.
    if (at >= bytes.size()) return DecodeError::TooShort;
    r.control = static_cast<uint8_t>(bytes[at++]);
    r.pid = -1;
    if (hasPid(r.control)) {
        // A UI frame of exactly 15 bytes ends here, as its PID is missing. Empty information after
        // the PID is accepted.
        if (at >= bytes.size()) return DecodeError::TooShort;
        r.pid = static_cast<uint8_t>(bytes[at++]);
    }
    r.info = std::string(bytes.substr(at));
    r.dest = std::move(addrs[0]);
    r.source = std::move(addrs[1]);
    // At least two addresses are known to exist, so begin() + 2 is valid and may equal end(),
    // which gives no digipeaters.
    r.digis.assign(std::make_move_iterator(addrs.begin() + 2),
                   std::make_move_iterator(addrs.end()));
    f = std::move(r);
    return DecodeError::None;
}

}  // namespace zolt::ax25
