/*
 * Builds a whole station on fake devices in its own temporary folder and lets tests feed it keys
 * and files and read back its screen. The constructor goes from the folder to the platform and
 * then to the station, since each needs the one before. The platform owns the devices, while the
 * raw pointers kept here only reach them.
 */
#include "support/test_station.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/keyboard.h"

namespace zolt::testing {

namespace fs = std::filesystem;

// A display that shows nothing but tells the test what it would have shown.
class WatchedDisplay : public platform::HeadlessDisplay {
  public:
    void present(const platform::Graphics& g) override {
        if (watcher) watcher(g);
    }
    std::function<void(const platform::Graphics&)> watcher;
};

TestStation::TestStation(double wall) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/zolt-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    folder_ = tmpl;
    for (const char* sub : {"MAPS", "BAKS", "HSTS", "LOGS", "README"})
        fs::create_directory(folder_ / sub);
    auto clock = std::make_unique<platform::ManualClock>();
    if (wall == 0)
        clock->setCivil(2026, 12, 20, 12, 0, 0);
    else
        clock->set(wall);
    // Taken before the move below hands the clock to the platform; the pointer is good while io_
    // lives. The same goes for the other devices.
    clock_ = clock.get();
    auto speaker = std::make_unique<platform::RecordingSpeaker>();
    speaker_ = speaker.get();
    auto shell = std::make_unique<platform::FakeShell>();
    shell_ = shell.get();
    auto display = std::make_unique<WatchedDisplay>();
    display_ = display.get();
    io_ = std::make_unique<platform::Platform>(std::move(clock), platform::Files(folder_),
                                               std::move(display), std::move(speaker),
                                               std::move(shell));
    auto c1 = std::make_unique<platform::ScriptedSerial>();
    auto c2 = std::make_unique<platform::ScriptedSerial>();
    com1_ = c1.get();
    com2_ = c2.get();
    io_->setCom(1, std::move(c1));
    io_->setCom(2, std::move(c2));
    station_ = std::make_unique<Station>(*io_);
}

TestStation::~TestStation() {
    std::error_code ec;
    // This form reports a failure through ec instead of throwing out of the destructor.
    fs::remove_all(folder_, ec);
}

void TestStation::onPresent(std::function<void(const platform::Graphics&)> f) {
    display_->watcher = std::move(f);
}

void TestStation::key(const std::string& name) {
    auto k = platform::keyFromName(name);
    if (!k) throw std::invalid_argument("unknown key " + name);
    io_->keys().push(*k);
}

void TestStation::type(const std::string& text) {
    for (char c : text) io_->keys().push(std::string(1, c));
}

std::string TestStation::row(int r) {
    return io_->gfx().textRow(r);
}
std::string TestStation::screen() {
    return io_->gfx().textDump();
}

void TestStation::writeFile(const std::string& relPath, const std::string& content) {
    fs::path p = folder_ / relPath;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the content is in the file for
    // the next reader.
    std::ofstream(p, std::ios::binary) << content;
}

std::string TestStation::readFile(const std::string& relPath) const {
    std::ifstream in(folder_ / relPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // A file that is not there reads as empty text, the same as an empty file.
    return ss.str();
}

}  // namespace zolt::testing
