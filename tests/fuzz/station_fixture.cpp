/*
 * Builds one platform over a temporary folder, then gives each input a new Station on it through
 * reset(). Clock and folder outlive a reset, so what an input does to them carries over.
 */
#include "fuzz/station_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "forms/text.h"
#include "map/maplist.h"
#include "tnc/transmit.h"

namespace zolt::fuzz {

namespace fs = std::filesystem;

FuzzStation::FuzzStation() {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/zolt-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    folder = tmpl;
    for (const char* sub : {"MAPS", "BAKS", "HSTS", "LOGS", "README"})
        fs::create_directory(fs::path(folder) / sub);
    std::ofstream(fs::path(folder) / "MAPLIST.ZLT")
        << "39 default latitude\n76.5 default longitude\n16 default range\n0\n* BEGIN *\n"
           "BAY.MAP,39,76.5,256,the bay\n";
    std::ofstream(fs::path(folder) / "MAPS" / "BAY.MAP")
        << "39.5\n77\n60\n0\n0\n0\n0\nheader end\n0,0,3\n10,10\n40,30\n0,-1,0\n";
    auto clock = std::make_unique<platform::ManualClock>();
    // Day 20 at 12:00 matches the 201200 stamps in the own lines.
    clock->setCivil(2026, 12, 20, 12, 0, 0);
    io = std::make_unique<platform::Platform>(
        std::move(clock), platform::Files(folder), std::make_unique<platform::HeadlessDisplay>(),
        std::make_unique<platform::RecordingSpeaker>(), std::make_unique<platform::FakeShell>());
    // Comes last, since reset() needs io and loads the map list from the folder.
    reset();
}

FuzzStation::~FuzzStation() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void FuzzStation::reset() {
    // This destroys the previous Station, so callers must take their reference after reset().
    st = std::make_unique<Station>(*io);
    Station& s = *st;
    s.cfg.quiet = true;
    s.sw.logOn = false;
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    loadMapList(s, false);
    s.io.keys().clear();
}

FuzzStation& fuzzStation() {
    static FuzzStation f;
    return f;
}

}  // namespace zolt::fuzz
