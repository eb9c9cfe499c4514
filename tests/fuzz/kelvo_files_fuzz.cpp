// The weather node's own files as an operator may have edited them: WX.CFG, then (after a
// NUL byte) WX.DAT. The node either refuses them with its message or runs on them: a
// five-minute cycle, a beacon and a connected user's //WX, all in lines of its own.
#include <string>
#include <string_view>

#include "fuzz/fuzz_node.h"
#include "fuzz/fuzz_target.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(kelvo_files) {
    auto& fn = fuzz::FuzzNode::get();
    size_t nul = bytes.find('\0');
    std::string_view config = bytes.substr(0, nul);
    std::string_view extremes = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
    try {
        kelvo::Node& node = fn.fresh(config, extremes);
        const std::string heard = "*** CONNECTED to KD9XYZ\r//WX\r";
        fn.clock().advance(300);
        node.pass();
        fn.io().keys().push(*platform::keyFromName("ALT-T"));
        node.pass();
        fn.tnc().feed(heard);
        node.pass();
        fuzz::requireOwnLines(fn.tnc().written(), heard);
    } catch (const platform::ProgramExit&) {
        // "WX.CFG is not usable: ..." and the like.
    }
}
