#include "platform/host_port.h"

namespace zolt::platform {

namespace {
bool goodPort(std::string_view p, int lowest) {
    if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    long n = 0;
    for (char c : p) n = n * 10 + (c - '0');
    return n >= lowest && n <= 65535;
}
}  // namespace

bool splitHostPort(std::string_view text, std::string& host, std::string& port, std::string& why,
                   bool portOptional, int lowestPort) {
    std::string_view h, p;
    bool hasPort = false;
    if (text.starts_with('[')) {
        size_t close = text.find(']');
        if (close == std::string_view::npos) {
            why = "\"" + std::string(text) + "\": no \"]\" after the address";
            return false;
        }
        h = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') {
            why = "\"" + std::string(text) + "\": \":PORT\" must follow \"]\"";
            return false;
        }
        hasPort = !rest.empty();
        if (hasPort) p = rest.substr(1);
    } else {
        size_t colon = text.rfind(':');
        hasPort = colon != std::string_view::npos;
        h = text.substr(0, hasPort ? colon : text.size());
        if (hasPort) p = text.substr(colon + 1);
        if (h.find(':') != std::string_view::npos) {
            why = "\"" + std::string(text) + "\": an IPv6 address goes in brackets, [ADDRESS]:PORT";
            return false;
        }
    }
    if (h.empty()) {
        why = "\"" + std::string(text) + "\": no host";
        return false;
    }
    if (!hasPort && !portOptional) {
        why = "\"" + std::string(text) + "\": no port (HOST:PORT)";
        return false;
    }
    if (hasPort && !goodPort(p, lowestPort)) {
        why = "\"" + std::string(text) + "\": the port is a number " + std::to_string(lowestPort) +
              "-65535";
        return false;
    }
    host = std::string(h);
    if (hasPort) port = std::string(p);
    return true;
}

std::string hostPortText(const std::string& host, const std::string& port) {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

}  // namespace zolt::platform
