// Which gate a run uses and where its pass code comes from: the command line, the
// configuration, and GATE.PAS, refused when others may read it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/test_station.h"
#include "tnc/gate_link.h"

namespace zolt::testing {
namespace {

namespace fs = std::filesystem;
// Read and write for the owner alone. The cases refused over the mode add one group or other bit
// to it, and a write bit is refused like a read bit.
constexpr fs::perms kOwner = fs::perms::owner_read | fs::perms::owner_write;

TEST(GatePass, TheCommandLineGoesBeforeTheConfigurationAndItsPassBeforeTheFile) {
    struct Case {
        const char* commandLine;
        const char* configured;
        const char* file;  // GATE.PAS, null: none
        fs::perms mode;
        const char* spec;  // the gate run, "" none
        const char* why;   // the start of the refusal, "" none
    } cases[] = {
        {"", "", nullptr, kOwner, "", ""},
        {"", "", "24680\n", kOwner, "", ""},
        {"", "net:cfg.invalid", nullptr, kOwner, "net:cfg.invalid", ""},
        {"", "net:cfg.invalid,filter=m/50", "24680\r\n", kOwner, "net:cfg.invalid,filter=m/50,pass=24680", ""},
        {"", "net:cfg.invalid", "  -1  \nsecond line\n", fs::perms::owner_read, "net:cfg.invalid,pass=-1", ""},
        {"net:cmd.invalid", "net:cfg.invalid", nullptr, kOwner, "net:cmd.invalid", ""},
        {"net:cmd.invalid", "net:cfg.invalid", "24680\n", kOwner, "net:cmd.invalid,pass=24680", ""},
        {"net:cmd.invalid,pass=13579", "net:cfg.invalid", "24680\n", kOwner, "net:cmd.invalid,pass=13579", ""},
        // pass= on the command line needs no file, so a file others may read is not looked at.
        {"net:cmd.invalid,pass=13579", "", "24680\n", fs::perms::all, "net:cmd.invalid,pass=13579", ""},
        {"", "net:cfg.invalid", "24680\n", kOwner | fs::perms::group_read, "", "GATE.PAS may be read by others"},
        {"", "net:cfg.invalid", "24680\n", kOwner | fs::perms::others_read, "", "GATE.PAS may be read by others"},
        {"net:cmd.invalid", "", "24680\n", kOwner | fs::perms::others_write, "", "GATE.PAS may be read by others"},
        {"", "net:cfg.invalid", "", kOwner, "", "GATE.PAS holds no pass code"},
        {"", "net:cfg.invalid", "   \n24680\n", kOwner, "", "GATE.PAS holds no pass code"},
    };
    for (const Case& c : cases) {
        TestStation t;
        std::string shown = std::string(c.commandLine) + " | " + c.configured + " | " + (c.file ? c.file : "-");
        // Null and empty differ: null leaves GATE.PAS out, which is no error, while "" writes an
        // empty file, which is refused for holding no pass code.
        if (c.file) {
            t.writeFile("GATE.PAS", c.file);
            // The mode comes after the writing, since an ordinary user could not open a file with
            // owner_read alone for writing. It replaces whatever mode the process umask gave.
            fs::permissions(t.folder() / "GATE.PAS", c.mode);
        }
        std::string spec, why;
        bool ok = gateToRun(c.commandLine, c.configured, t.io().files(), spec, why);
        // An empty why stands for success, so the first case, with no gate anywhere, is ok with an
        // empty spec.
        EXPECT_EQ(ok, !*c.why) << shown;
        if (ok) {
            EXPECT_EQ(spec, c.spec) << shown;
        }
        // rfind from position 0 can match only at the start. An empty expected text matches
        // whatever why holds, so successful cases are not held to an empty why.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << shown << ": " << why;
        // The pass code in the file must not turn up in the message, whether the run was refused
        // or not.
        EXPECT_EQ(why.find("24680"), std::string::npos) << why;
    }
}

TEST(GatePass, WithoutPassKeepsEverythingButTheCode) {
    EXPECT_EQ(withoutPass("net:hub.invalid:14580,pass=24680,filter=r/1/2/3,hourly=5"),
              "net:hub.invalid:14580,filter=r/1/2/3,hourly=5");
    // Each pass= goes, not just the first, and its comma with it.
    EXPECT_EQ(withoutPass("net:hub.invalid,pass=1,pass=2"), "net:hub.invalid");
    // The name counts up to the equals sign: passage=x shares the first four letters and stays.
    EXPECT_EQ(withoutPass("net:hub.invalid,passage=x"), "net:hub.invalid,passage=x");
    EXPECT_EQ(withoutPass("net:hub.invalid"), "net:hub.invalid");
}

}  // namespace
}  // namespace zolt::testing
