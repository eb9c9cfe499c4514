// Reading a capture: bounded, and never waiting on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sim/replay.h"

namespace zolt::tncsim {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the test. mkdtemp writes the name over the X's, so the template must be
// an array that can be changed.
struct TempDir {
    TempDir() {
        char tmpl[] = "/tmp/zolt-replay-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        path = tmpl;
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

TEST(ReplayFile, OnlyRegularFilesAreReadAndThoseOnlyToTheirLimits) {
    TempDir d;
    std::ofstream(d.path / "ok.cap") << "12:00:00 A1AA>ZOLT:one\n";
    // Two lines are over the limit. The third is 10 characters of header and 1014 of text, exactly
    // 1024, and must not be counted.
    std::ofstream(d.path / "long.cap") << "12:00:00 A1AA>ZOLT:" + std::string(2000, 'x') +
                                              "\nB1BB>ZOLT:" + std::string(1100, 'y') + "\n" +
                                              "C1CC>ZOLT:" + std::string(1014, 'z') + "\n";
    { std::ofstream(d.path / "huge.cap") << "A1AA>ZOLT:one\n"; }
    fs::resize_file(d.path / "huge.cap", 2ull << 30);  // sparse: a damaged capture of 2 GB
    // Nothing writes to this FIFO, so a plain blocking open would wait for ever and hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo((d.path / "fifo.cap").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        bool loads;
        std::string says;  // in the reason or the notice; empty: no notice
    } cases[] = {
        {d.path / "ok.cap", true, ""},
        {d.path / "long.cap", true, "2 lines longer than 1024 characters go out cut"},
        {d.path / "huge.cap", true, "cut at 16 MB, the most a capture may hold"},
        {d.path / "fifo.cap", false, "it is not a regular file"},
        {"/dev/zero", false, "it is not a regular file"},
        {d.path, false, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The notice starts with old text, so a load with nothing to report has to clear it.
        std::string text, why, notice = "old";
        bool loaded = Replay::load(c.path.string(), text, why, &notice);
        EXPECT_EQ(loaded, c.loads) << why;
        // A load that succeeds speaks through the notice, a refused one through the reason, and
        // either has to name the path.
        const std::string& said = c.loads ? notice : why;
        if (c.says.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.path.string()), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
        // For the 2 GB file this shows that the text itself was cut, not just reported as cut.
        EXPECT_LE(text.size(), Replay::kMaxCaptureBytes);
    }
}

}  // namespace
}  // namespace zolt::tncsim
