#pragma once
// "HOST:PORT" as device texts and listen options write it; an IPv6 address goes in brackets,
// "[::1]:8001", since its own colons would hide where the port begins.
#include <string>
#include <string_view>

namespace zolt::platform {

// Splits "HOST:PORT" or "[ADDRESS]:PORT" and takes the brackets off. With `portOptional`,
// "HOST" and "[ADDRESS]" alone are taken too and leave `port` as it was. False, with `why`
// set, for an empty host, a port that is no number `lowestPort`-65535, or colons outside
// brackets. A listener takes port 0 (any free one).
bool splitHostPort(std::string_view text, std::string& host, std::string& port, std::string& why,
                   bool portOptional = false, int lowestPort = 1);

// The text back: "[::1]:8001" for an IPv6 address, "HOST:PORT" for any other.
std::string hostPortText(const std::string& host, const std::string& port);

}  // namespace zolt::platform
