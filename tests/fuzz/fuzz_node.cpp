/*
 * Runs the weather node on a fake platform and checks what it sends. One shared FuzzNode holds the
 * platform; each fresh() drops the old node, empties the folder, writes the files and swaps in new
 * ports before it starts another. A target then drives that node and hands the bytes written to
 * its TNC to requireOwnLines.
 */
#include "fuzz/fuzz_node.h"

#include <fstream>

#include "fuzz/fuzz_target.h"

namespace zolt::fuzz {

namespace fs = std::filesystem;

FuzzNode& FuzzNode::get() {
    static FuzzNode node;
    return node;
}

FuzzNode::FuzzNode() {
    auto c = std::make_unique<platform::ManualClock>();
    clock_ = c.get();
    io_ = std::make_unique<platform::Platform>(
        std::move(c), platform::Files(folder()), std::make_unique<platform::HeadlessDisplay>(),
        std::make_unique<platform::RecordingSpeaker>(), std::make_unique<platform::FakeShell>());
}

kelvo::Node& FuzzNode::fresh(std::string_view config, std::string_view extremes) {
    // The old node was built on the screen and ports replaced below, so it goes before them.
    node_.reset();
    // Everything the last input made goes, the files its configuration named too: otherwise
    // inputs see each other and every start-up lists a fuller folder.
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    auto write = [&](const char* name, std::string_view content) {
        std::ofstream(folder() / name, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    };
    write("WX.CFG", config);
    if (!extremes.empty()) write("WX.DAT", extremes);
    clock_->setCivil(2026, 12, 20, 12, 7, 40);
    io_->keys().clear();
    auto t = std::make_unique<platform::ScriptedSerial>();
    auto s = std::make_unique<platform::ScriptedSerial>();
    // Ownership moves to the platform below, so the raw pointers are taken first; every fresh()
    // sets them anew.
    tnc_ = t.get();
    station_ = s.get();
    io_->setCom(1, std::move(t));
    io_->setCom(2, std::move(s));
    for (int i = 0; i < 3; ++i) station_->feed(kStationRecord);
    screen_ = std::make_unique<platform::TextScreen>();
    node_ = std::make_unique<kelvo::Node>(*io_, *screen_, "");
    node_->startUp();
    return *node_;
}

void requireOwnLines(const std::string& sent, std::string_view heard) {
    for (size_t from = 0, cr; from < sent.size(); from = cr + 1) {
        cr = sent.find('\r', from);
        if (cr == std::string::npos) cr = sent.size();
        std::string_view line = std::string_view(sent).substr(from, cr - from);
        if (line == "\x03") continue;
        for (char c : line)
            require(static_cast<unsigned char>(c) >= 32 && c != 127,
                    "no control characters to the TNC");
        // Without the length test an empty line, which is found in any text, would fail here.
        require(line.size() < 24 || heard.find(line) == std::string_view::npos,
                "nothing heard is sent back to the TNC");
    }
}

}  // namespace zolt::fuzz
