// Bytes from an internet server, in pieces, through the net: device as the station uses it.
// Whatever arrives, every line that reaches the program is one whole server packet of at
// most 512 bytes with no control byte in it, never the station's own, and the server gets
// nothing but one log-in line per connection (the station wrote no packet).
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/net_device.h"
#include "platform/serial.h"
#include "platform/server_lines.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(server_lines) {
    std::string_view in = bytes;
    double t = 1000;
    platform::ScriptedSerial port;
    port.setTimeSource([&t] { return t; });
    platform::NetOptions opt;
    port.setCodec(std::make_unique<platform::NetCodec>(opt, [&t] { return t; }));
    require(port.open(9600), "the port opens");
    port.write("\x03MON ON\rUN ZOLT VIA RELAY\rMYCALL N0ZZZ-9\rconv\r");
    port.readAll();
    // The first byte chooses the size of the pieces, and how much time passes between them.
    size_t piece = in.empty() ? 1 : 1 + static_cast<uint8_t>(in[0]) % 64;
    double step = in.empty() ? 0 : static_cast<uint8_t>(in[0]) / 16;
    std::string out;
    for (size_t at = 0; at < in.size(); at += piece) {
        port.feed(in.substr(at, piece));
        out += port.readAll();
        t += step;
    }
    size_t start = 0;
    for (size_t cr = out.find('\r'); cr != std::string::npos; cr = out.find('\r', start)) {
        std::string_view line = std::string_view(out).substr(start, cr - start);
        // The command prompt of the TNC face is the one other thing the program reads.
        if (line != "\ncmd:" && line != "cmd:" && line != "\n") {
            require(line.size() <= platform::ServerLineReader::kMaxLine, "lines within 512");
            for (char c : line)
                require(static_cast<unsigned char>(c) >= 32, "no control bytes in a line");
            std::string src = platform::packetSource(line);
            require(!src.empty(), "every line is a packet");
            require(src != "N0ZZZ-9", "own echoes are not shown");
        }
        start = cr + 1;
    }
    require(start == out.size() || out.substr(start) == "\ncmd:" || out.substr(start) == "cmd:",
            "the program reads whole lines only");
    // A refused or silent server is connected to again: one log-in for each connection.
    std::string sent = port.written();
    int logins = 0;
    for (size_t at = 0; at < sent.size(); ++logins) {
        size_t end = sent.find('\n', at);
        require(end != std::string::npos, "whole lines to the server");
        require(sent.compare(at, 18, "user N0ZZZ-9 pass ") == 0, "only log-ins go to the server");
        at = end + 1;
    }
    require(logins <= port.opens, "one log-in per connection");
}
