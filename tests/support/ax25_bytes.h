#pragma once
// Byte strings for AX.25 and KISS tests, written out as they are on the wire.
#include <initializer_list>
#include <string>

namespace zolt::testing {

inline std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// One address field entry: the call shifted left by one and padded to six, then the SSID
// byte exactly as given (0x60 | SSID << 1, plus 0x80 for C or H and 0x01 for the last).
inline std::string addr(const std::string& call, int ssidByte) {
    std::string s;
    for (size_t i = 0; i < 6; ++i) s += static_cast<char>((i < call.size() ? call[i] : ' ') << 1);
    return s + static_cast<char>(ssidByte);
}

}  // namespace zolt::testing
