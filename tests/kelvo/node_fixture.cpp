/*
 * Builds a weather node on simulated hardware and lets a test play its keyboard, serial lines and
 * clock. The platform owns the devices, and the raw pointers kept here reach them after they have
 * been moved in, so they are valid only as long as io_.
 */
#include "kelvo/node_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace zolt::kelvo::testing {

namespace fs = std::filesystem;

NodeFixture::NodeFixture(const Options& o) {
    std::random_device rd;
    folder_ = fs::temp_directory_path() / ("kelvo-test-" + std::to_string(rd()));
    fs::create_directories(folder_);
    auto clock = std::make_unique<platform::ManualClock>();
    clock->setCivil(o.year, o.month, o.day, o.hour, o.minute, o.second);
    clock_ = clock.get();
    io_ = std::make_unique<platform::Platform>(
        std::move(clock), platform::Files(folder_), std::make_unique<platform::HeadlessDisplay>(),
        std::make_unique<platform::RecordingSpeaker>(), std::make_unique<platform::FakeShell>());
    auto tnc = std::make_unique<platform::ScriptedSerial>();
    tnc_ = tnc.get();
    io_->setCom(1, std::move(tnc));
    // Just one of station_ and wx_ is set; the accessor of the other would dereference null.
    if (o.scriptedStation) {
        auto st = std::make_unique<platform::ScriptedSerial>();
        station_ = st.get();
        io_->setCom(2, std::move(st));
    } else {
        auto wx = std::make_unique<simwx::SimWxSerial>(*clock_, simwx::Weather{});
        wx_ = wx.get();
        io_->setCom(2, std::move(wx));
    }
    // Written before any start-up, which reads it; an empty config leaves the file out.
    if (!o.config.empty()) writeFile("WX.CFG", o.config);
    node_ = std::make_unique<Node>(*io_, screen_, o.commandLine);
}

NodeFixture::~NodeFixture() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void NodeFixture::key(const std::string& name) {
    auto k = platform::keyFromName(name);
    // A failed assertion leaves only this function, so the test goes on without the key.
    ASSERT_TRUE(k) << name;
    io_->keys().push(*k);
}

void NodeFixture::type(const std::string& text) {
    for (char c : text) io_->keys().push(std::string(1, c));
}

std::string NodeFixture::readFile(const std::string& name) const {
    // A missing file reads as an empty string, the same as an empty one.
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void NodeFixture::writeFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
}

std::string NodeFixture::tncReply(double seconds) {
    // Time is the test clock's, which the passes move on, so a missing reply costs no real
    // waiting.
    double start = clock_->wallTime();
    while (tnc_->written().empty() && clock_->wallTime() - start < seconds) node_->pass();
    // Let the rest of a multi-line reply follow.
    node_->pass();
    return tnc_->takeWritten();
}

}  // namespace zolt::kelvo::testing
