// A full disk and a read-only station folder: every save (FILE Save, quitting, SETUP SAVE, the
// track history, the beacon log) says on the screen that it failed, the file it would have
// replaced stays as it was, quitting does not end the program, and the lists stay in memory:
// once the trouble is gone the same saves write them whole.
//
// The full disk is a small tmpfs mounted over the station folder and filled up, where this
// process may mount; otherwise a limit on the size of written files stands in for it. The
// read-only folder is a read-only bind mount (root ignores file permissions), or the
// folder's permissions taken away when not running as root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/menus.h"
#include "files/backup.h"
#include "files/logs.h"
#include "forms/text.h"
#include "platform/program_exit.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;

enum class Trouble { FullDisk, ReadOnly };

// The station folder of a test station, in trouble from start() until end().
class TroubledFolder {
  public:
    TroubledFolder(testing::TestStation& t, Trouble kind) : t_(t), kind_(kind) {
        if (kind == Trouble::FullDisk &&
            mount("zolt-test", dir().c_str(), "tmpfs", 0, "size=512k") == 0) {
            mounted_ = true;
            for (const char* sub : {"MAPS", "BAKS", "HSTS", "LOGS", "README"})
                fs::create_directory(dir() / sub);
        }
    }
    ~TroubledFolder() {
        end();
        if (mounted_) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir(), ec)) fs::remove_all(e.path(), ec);
            umount(dir().c_str());
        }
    }
    // How the trouble is made here; empty when it cannot be.
    std::string how() const {
        if (kind_ == Trouble::FullDisk) return mounted_ ? "a full tmpfs" : "a file size limit";
        if (geteuid() != 0) return "no write permission";
        return canMount() ? "a read-only bind mount" : "";
    }
    void start() {
        if (kind_ == Trouble::FullDisk && mounted_) {
            std::ofstream filler(dir() / "FILLER", std::ios::binary);
            std::string block(4096, 'F');
            while (filler.write(block.data(), block.size())) filler.flush();
        } else if (kind_ == Trouble::FullDisk) {
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit none{0, saved_.rlim_max};
            setrlimit(RLIMIT_FSIZE, &none);
        } else if (geteuid() == 0) {
            mount(dir().c_str(), dir().c_str(), nullptr, MS_BIND | MS_REC, nullptr);
            mount(nullptr, dir().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
            bound_ = true;
        } else {
            for (const char* sub : {"", "BAKS", "HSTS", "LOGS"})
                fs::permissions(
                    dir() / sub,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
        }
        on_ = true;
    }
    void end() {
        if (!on_) return;
        on_ = false;
        if (kind_ == Trouble::FullDisk && mounted_) {
            fs::remove(dir() / "FILLER");
        } else if (kind_ == Trouble::FullDisk) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            signal(SIGXFSZ, SIG_DFL);
        } else if (bound_) {
            umount(dir().c_str());
            bound_ = false;
        } else {
            for (const char* sub : {"", "BAKS", "HSTS", "LOGS"})
                fs::permissions(dir() / sub, fs::perms::owner_write, fs::perm_options::add);
        }
    }

  private:
    const fs::path& dir() const { return t_.folder(); }
    static bool canMount() {
        char probe[] = "/tmp/zolt-mount-XXXXXX";
        if (!mkdtemp(probe)) return false;
        bool ok = mount("zolt-probe", probe, "tmpfs", 0, "size=4k") == 0;
        if (ok) umount(probe);
        rmdir(probe);
        return ok;
    }
    testing::TestStation& t_;
    Trouble kind_;
    bool mounted_ = false, bound_ = false, on_ = false;
    rlimit saved_{};
};

// A station that has heard the channel for a while: stations, positions, beacons, a track.
void heardChannel(testing::TestStation& t) {
    Station& s = t.st();
    s.cfg.quiet = true;
    s.sw.logOn = true;
    refreshStamps(s);
    auto& tab = s.tab;
    tab.LatestList[0] = padTo("N0DEMO    201200 @201200/ZOLT 6.0 on line.", kLatestLen);
    tab.PositList[0] = padTo("N0DEMO    201200 @201200/3858.80N/07628.80W-Home", kPositLen);
    for (int i = 1; i <= 30; ++i) {
        std::string key =
            padTo("KD9X" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i), 10);
        tab.LatestList[i] = padTo(key + "201201 Test Hill net", kLatestLen);
        tab.PositList[i] = padTo(key + "201201 @201201/3858.50N/07629.52W-", kPositLen);
        tab.AllList[i] = tab.LatestList[i];
        tab.TrackHistory[i] = tab.PositList[i];
    }
    tab.latestCount = tab.positCount = tab.allCount = tab.trackCount = 30;
}

// The files each save replaces, as they were before the trouble.
const std::map<std::string, std::string> kOld = {
    {"BAKS/FREQ1234.BK", "c, 1 , 2 , 64 \r\nl,N0DEMO    old lists\r\n"},
    {"BAKS/BACKUP.BK", "c, 1 , 2 , 64 \r\nl,N0DEMO    old quit lists\r\n"},
    {"CFIG59d.ZLT", "N0DEMO    201200 old configuration\r\n"},
    {"HSTS/TK201200.HST", "KD9OLD    201100 old track\r\n"},
    {"LOGS/BL201200.LOG", "KD9OLD    201100 old beacons\r\n"},
};

class SaveTrouble : public ::testing::TestWithParam<Trouble> {};

TEST_P(SaveTrouble, EverySaveSaysItFailedAndKeepsTheOldFileAndTheLists) {
    testing::TestStation t;
    TroubledFolder folder(t, GetParam());
    if (folder.how().empty()) GTEST_SKIP() << "this process can make no read-only folder";
    SCOPED_TRACE(folder.how());
    Station& s = t.st();
    heardChannel(t);
    for (const auto& [name, content] : kOld) t.writeFile(name, content);
    const std::string lists = writeBackup(s);
    folder.start();

    auto failed = [&](const char* what) {
        // Said from row 1, column 60, running on into row 2 when it is long.
        std::string said = t.row(1).substr(59) + t.row(2);
        EXPECT_TRUE(said.find("-DiskFull") != std::string::npos ||
                    said.find("-WriteErr") != std::string::npos ||
                    said.find("ERROR! Check your ZOLT SUBDIRECTORIES") != std::string::npos)
            << what << ": the screen says \"" << said << "\"";
        EXPECT_NE(s.op.errNum, 0) << what;
        EXPECT_EQ(writeBackup(s), lists) << what << " changed the lists";
        s.gfx().cls();
        s.op.errNum = 0;
    };
    t.key("ENTER");
    saveLists(s, "FREQ1234");
    EXPECT_NE(t.row(24).find("NOT SAVED!"), std::string::npos);
    failed("FILE Save");
    // Quitting saves BACKUP.BK first; when that fails the station goes on.
    t.key("Q");
    t.key("ENTER");
    EXPECT_NO_THROW(quitCommand(s)) << "the station quit although its lists were not saved";
    failed("quitting");
    t.key("ENTER");
    saveConfig(s);
    EXPECT_NE(t.row(23).find("Config NOT saved"), std::string::npos) << t.row(23);
    failed("SETUP SAVE");
    flushTrackHistory(s);
    EXPECT_EQ(s.tab.trackCount, 30) << "the track memory let its lines go";
    failed("the track history");
    flushBeaconLog(s);
    failed("the beacon log");

    folder.end();
    for (const auto& [name, content] : kOld) EXPECT_EQ(t.readFile(name), content) << name;
    // The same saves, now that there is room: the lists were all kept.
    t.key("ENTER");
    saveLists(s, "FREQ1234");
    EXPECT_EQ(s.op.errNum, 0);
    EXPECT_EQ(t.readFile("BAKS/FREQ1234.BK"), lists);
    EXPECT_NE(t.readFile("HSTS/TK201200.HST").find("KD9XB1    201201"), std::string::npos);
    EXPECT_NE(t.readFile("LOGS/BL201200.LOG").find("KD9XB1    201201 Test Hill net"),
              std::string::npos);
    t.key("ENTER");
    saveConfig(s);
    EXPECT_EQ(t.readFile("CFIG59d.ZLT").substr(0, 16), "N0DEMO    201200");
}

INSTANTIATE_TEST_SUITE_P(Troubles, SaveTrouble,
                         ::testing::Values(Trouble::FullDisk, Trouble::ReadOnly),
                         [](const auto& info) {
                             return info.param == Trouble::FullDisk ? "FullDisk" : "ReadOnly";
                         });

}  // namespace
}  // namespace zolt
