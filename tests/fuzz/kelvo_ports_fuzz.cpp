// The weather node's two ports: what its TNC prints (connect and disconnect notices, a
// connected user's //WX, //BEACON and //BYE, the channel) and what its weather station sends
// (Ultimeter II records, serial noise), interleaved in chunks, with time passing for the
// five-minute cycles and the keys that beacon and switch the services. The node keeps its
// buffers bounded and sends its TNC only its own lines.
#include <string>
#include <string_view>

#include "fuzz/fuzz_node.h"
#include "fuzz/fuzz_target.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
const char* const kKeys[] = {"ALT-T", "ALT-U", "ALT-X", "ESC"};
}

ZOLT_FUZZ_TARGET(kelvo_ports) {
    auto& fn = fuzz::FuzzNode::get();
    kelvo::Node* node = nullptr;
    try {
        node = &fn.fresh();
    } catch (const platform::ProgramExit&) {
        require(false, "the node starts on a good station");
    }
    fn.tnc().takeWritten();
    auto& st = node->state();
    std::string heard;
    // Chunks: a byte that says where the next 1-32 bytes go (bit 0: station, else TNC),
    // whether 150 s pass after them (bit 6) and whether a key is pressed (bit 7).
    try {
        for (size_t at = 0; at < bytes.size() && !node->hasQuit();) {
            auto h = static_cast<uint8_t>(bytes[at++]);
            size_t len = ((h >> 1) & 31) + 1;
            std::string_view chunk = bytes.substr(at, len);
            at += chunk.size();
            if (h & 1) {
                fn.station().feed(chunk);
            } else {
                fn.tnc().feed(chunk);
                heard += chunk;
            }
            if (h & 128) fn.io().keys().push(*platform::keyFromName(kKeys[len % 4]));
            node->pass();
            node->pass();
            if (h & 64) {
                fn.clock().advance(150);
                node->pass();
            }
            require(st.stationBuffer.size() <= 15, "the station buffer holds one record");
            require(st.rxLine.size() <= 4096, "a TNC line without an end stays bounded");
            require(st.peakWind.size() == 3, "the peak wind keeps its three characters");
            for (const auto& c : st.recentConnects)
                require(c.size() <= 4096, "connect lines stay bounded");
        }
    } catch (const platform::ProgramExit&) {
    }
    fuzz::requireOwnLines(fn.tnc().written(), heard);
}
