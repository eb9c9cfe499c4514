// The TNC's output while the station talks to it in command mode: prompts with and without
// line ends, answers, echoes and monitored frames glued onto them, in pieces as the port
// delivers them, taken by reply reads, flushes, the beacon's command-mode check and the
// reception loop in an order the first byte sets. Only whole frames are held, never with a
// prompt, never more than the bound; a reply is never a frame; everything held reaches the
// reception loop.
#include <string>
#include <string_view>

#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "tnc/receive.h"
#include "tnc/tnc_link.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(tnc_replies) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    if (bytes.empty()) return;
    auto order = static_cast<uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    s.sw.xmitEnabled = false;

    size_t at = 0;
    for (int piece = 0; at < bytes.size(); ++piece) {
        size_t end = std::min(bytes.size(), at + 43);
        fs.com1().feed(bytes.substr(at, end - at));
        at = end;
        switch ((order >> (2 * (piece % 4))) & 3) {
            case 0: {
                std::string reply = readTncReply(s, 1);
                require(!frameLine(std::string_view(reply).substr(promptLength(reply))),
                        "a frame is never taken as a reply");
                break;
            }
            case 1:
                flushTnc(s);
                break;
            case 2:
                commandModeCheck(s);
                break;
            default:
                s.io.keys().push("\x1b");  // a "*** CONN" line opens the terminal
                receivePackets(s);
                s.io.keys().clear();
        }
        require(s.tnc.heldBytes <= platform::SerialPort::kReceiveLimit, "held frames stay bounded");
        for (const auto& f : s.tnc.heldFrames) {
            require(frameLine(f), "only frames are held");
            require(promptLength(f) == 0, "a held frame carries no prompt");
        }
        fuzz::requireTablesInShape(s);
    }
    for (int i = 0; i < 10 && framesHeld(s); ++i) {
        s.io.keys().push("\x1b");
        receivePackets(s);
        s.io.keys().clear();
    }
    require(!framesHeld(s), "every held frame reaches the reception loop");
}
