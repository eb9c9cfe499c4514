// Saves that survive a kill: a copy of the station (forked off) saves its lists, its
// configuration, the track history and the beacon log over and over, and is killed with
// SIGKILL at a random moment, 500 times (ZOLT_KILLS=N for more). After every kill each file is
// the old one or a newer one, whole (the very bytes a complete save of that version writes),
// and loads; files that a save never finished are left only as temporaries, which the next
// start removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/backup.h"
#include "forms/text.h"
#include "platform/station_folder.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;

std::string call(int i) {
    return "KD" + std::to_string(i % 10) + std::string(1, static_cast<char>('A' + i % 26)) +
           std::string(1, static_cast<char>('A' + i / 26 % 26)) + "Z";
}

int stationsOf(long g) {
    return 40 + static_cast<int>(g % 30);
}

// Version g of everything the station saves: every line says "gen g", and the clock stands at
// minute g % 10, so the track and log files take ten names in turn.
void picture(testing::TestStation& t, long g) {
    Station& s = t.st();
    s.cfg.quiet = true;
    t.clock().setCivil(2026, 12, 20, 12, static_cast<int>(g % 10), 0);
    refreshStamps(s);
    auto& tab = s.tab;
    std::string gen = " gen " + std::to_string(g);
    int n = stationsOf(g);
    tab.LatestList[0] = padTo("N0DEMO    201200 @201200/ZOLT 6.0 on line." + gen, kLatestLen);
    tab.PositList[0] = padTo("N0DEMO    201200 @201200/3858.80N/07628.80W-Home" + gen, kPositLen);
    for (int i = 1; i <= n; ++i) {
        std::string key = padTo(call(i), 10);
        tab.LatestList[i] = padTo(key + "201201 Test Hill net" + gen, kLatestLen);
        tab.PositList[i] =
            padTo(key + "201201 @201201/3858." + std::to_string(10 + i) + "N/07629.52W-" + gen,
                  kPositLen);
        tab.HeaderList[i] = padTo(call(i) + ">ZOLT,RELAY*", kPositLen);
    }
    tab.latestCount = tab.positCount = n;
    tab.allCount = std::min(kMaxAll, n + 10);
    for (int i = 1; i <= tab.allCount; ++i)
        tab.AllList[i] =
            padTo(padTo(call(i), 10) + "201201 beacon " + std::to_string(i) + gen, kLatestLen);
    tab.trackCount = std::min(kTrackFlushAt, 2 * n);
    for (int i = 1; i <= tab.trackCount; ++i) tab.TrackHistory[i] = tab.PositList[1 + i % n];
    tab.hourCount = 3;
    for (int h = 1; h <= 3; ++h) {
        tab.HeardLog[h][0] = static_cast<int16_t>(10 + h);
        for (int i = 1; i <= n; ++i) tab.HeardLog[h][i] = static_cast<int16_t>((g + i + h) % 99);
    }
    s.op.centerLat = 38.98f;
    s.op.centerLon = 76.48f;
    s.op.viewRange = 16;
}

// One round of saves as the operator makes them: FILE Save as FREQ1234 (the lists, then the
// track history and the beacon log) and SETUP SAVE (the configuration).
void saveRound(testing::TestStation& t, long g) {
    picture(t, g);
    t.st().sw.logOn = false;
    t.key("ENTER");
    saveLists(t.st(), "FREQ1234");
    t.key("ENTER");
    t.st().op.cfgName = "\\CFIG59d.ZLT";
    saveConfig(t.st());
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The saved files of a station folder: relative name -> content (temporaries left out).
std::map<std::string, std::string> savedFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const char* sub : {"", "BAKS", "HSTS", "LOGS"}) {
        for (const auto& e : fs::directory_iterator(folder / sub)) {
            std::string name = e.path().filename().string();
            if (!e.is_regular_file() || platform::isReplaceTemporary(name)) continue;
            std::string rel = *sub ? std::string(sub) + "/" + name : name;
            if (rel == "CFIG59d.ZLT" || std::string(sub) != "") files[rel] = readAll(e.path());
        }
    }
    return files;
}

// The version a file holds: every "gen N" in it names the same N; -1 when it names none or
// several (a file made of pieces of two saves).
long versionOf(const std::string& content) {
    static const std::regex gen(" gen ([0-9]+)");
    long found = -1;
    for (std::sregex_iterator it(content.begin(), content.end(), gen), end; it != end; ++it) {
        long g = std::stol((*it)[1]);
        if (found >= 0 && g != found) return -1;
        found = g;
    }
    return found;
}

// What a complete round of version g writes, made once in a folder of its own.
const std::map<std::string, std::string>& completeRound(long g) {
    static std::map<long, std::map<std::string, std::string>> rounds;
    auto it = rounds.find(g);
    if (it != rounds.end()) return it->second;
    testing::TestStation t;
    saveRound(t, g);
    return rounds[g] = savedFiles(t.folder());
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// Each file is whole, of a version it may have (the one it had, or one the killed station
// began), and loads; `known` moves on to what the files now hold.
void expectWholeFiles(const fs::path& folder, std::map<std::string, long>& known, long first,
                      long lastBegun, int kill) {
    auto files = savedFiles(folder);
    for (const auto& [name, gen] : known)
        EXPECT_TRUE(files.count(name)) << "kill " << kill << ": " << name << " is gone";
    for (const auto& [name, content] : files) {
        long g = versionOf(content);
        ASSERT_GE(g, 0) << "kill " << kill << ": " << name << " is not one version";
        auto was = known.find(name);
        bool old = was != known.end() && was->second == g;
        EXPECT_TRUE(old || (g >= first && g <= lastBegun))
            << "kill " << kill << ": " << name << " holds version " << g << ", not "
            << (was == known.end() ? -1 : was->second) << " or " << first << ".." << lastBegun;
        const auto& round = completeRound(g);
        auto expected = round.find(name);
        ASSERT_NE(expected, round.end()) << "kill " << kill << ": no save writes " << name;
        ASSERT_EQ(content, expected->second) << "kill " << kill << ": " << name << " is cut";
        known[name] = g;
    }
    // The lists and the configuration load.
    if (files.count("BAKS/FREQ1234.BK")) {
        testing::TestStation t;
        // Loaded by the station that saved it, whose own line stays the running one.
        t.st().tab.LatestList[0] = padTo("N0DEMO", kLatestLen);
        readBackup(t.st(), crlfLines(files["BAKS/FREQ1234.BK"]), false);
        long g = known["BAKS/FREQ1234.BK"];
        EXPECT_EQ(t.st().tab.latestCount, stationsOf(g)) << "kill " << kill;
        EXPECT_EQ(t.st().tab.positCount, stationsOf(g)) << "kill " << kill;
    }
    if (files.count("CFIG59d.ZLT")) {
        testing::TestStation t;
        t.writeFile("CFIG59d.ZLT", files["CFIG59d.ZLT"]);
        t.st().op.cfgName = "\\CFIG59d.ZLT";
        loadConfig(t.st());
        EXPECT_EQ(t.st().op.errNum, 0) << "kill " << kill;
        EXPECT_EQ(versionOf(t.st().tab.PositList[0]), known["CFIG59d.ZLT"]) << "kill " << kill;
    }
}

TEST(KilledWhileSaving, EveryFileIsTheOldOneOrTheNewOneWholeAndLoads) {
    int kills = 500;
    if (const char* n = std::getenv("ZOLT_KILLS")) kills = std::max(1, std::atoi(n));
    testing::TestStation victim;

    // How long a round takes here decides when the kills fall: anywhere in the first three.
    // One timed round is only a first guess (the machine may be busy with other tests, or not),
    // so the window then follows where the kills land: it widens after a kill that came before
    // the first round ended and narrows after one that came later, keeping both kinds common.
    auto t0 = std::chrono::steady_clock::now();
    completeRound(0);
    auto round = std::chrono::steady_clock::now() - t0;
    long spread = std::max<long>(
        2000, 3 * std::chrono::duration_cast<std::chrono::microseconds>(round).count());

    std::mt19937 rng(20);
    std::map<std::string, long> known;
    long next = 1;
    int before = 0, during = 0;  // kills before the first round ended, and after
    for (int n = 1; n <= kills; ++n) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            for (long g = next;; ++g) {
                saveRound(victim, g);
                std::string line = std::to_string(g) + "\n";
                if (write(done[1], line.data(), line.size()) < 0) _exit(1);
            }
        }
        close(done[1]);
        usleep(static_cast<useconds_t>(rng() % spread));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving station ended by itself: " << status;
        std::string reported;
        char buf[256];
        for (ssize_t n; (n = read(done[0], buf, sizeof buf)) > 0;) reported.append(buf, n);
        close(done[0]);
        long finished = next - 1;
        for (std::istringstream in(reported); in >> finished;) {
        }
        bool early = finished < next;
        (early ? before : during)++;
        spread = std::clamp<long>(early ? spread * 11 / 10 : spread * 9 / 10, 100, 2000000);
        expectWholeFiles(victim.folder(), known, next, finished + 1, n);
        if (::testing::Test::HasFatalFailure()) return;
        next = finished + 2;
    }
    std::printf("%d kills: %d while the first round was being written, %d after rounds ended\n",
                kills, before, during);
    EXPECT_GT(before, kills / 20) << "kills while the first round was being written";
    EXPECT_GT(during, kills / 20) << "kills after rounds had ended";

    // What the kills left half-written goes at the next start.
    std::string why;
    platform::FolderRepairs repairs;
    ASSERT_TRUE(
        platform::prepareDataFolder(victim.folder(), platform::shippedDataFolder(), why, &repairs))
        << why;
    for (const char* sub : {"", "BAKS", "HSTS", "LOGS"})
        for (const auto& e : fs::directory_iterator(victim.folder() / sub))
            EXPECT_FALSE(platform::isReplaceTemporary(e.path().filename().string())) << e.path();
}

}  // namespace
}  // namespace zolt
