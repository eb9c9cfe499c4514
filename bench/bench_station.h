#pragma once
// A station for the benchmarks: its own folder with the shipped map set, a settable clock,
// a scripted TNC port and a headless screen.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "map/maplist.h"
#include "platform/platform.h"
#include "station/station.h"

namespace zolt::bench {

inline std::filesystem::path sourceDir() {
    if (const char* env = std::getenv("ZOLT_SOURCE_DIR"); env && *env) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

struct BenchStation {
    std::filesystem::path folder;
    std::unique_ptr<platform::Platform> io;
    platform::ScriptedSerial* tnc = nullptr;
    std::unique_ptr<Station> st;

    BenchStation() {
        namespace fs = std::filesystem;
        char tmpl[] = "/tmp/zolt-bench-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        folder = tmpl;
        fs::path data = sourceDir() / "data";
        fs::copy_file(data / "MAPLIST.ZLT", folder / "MAPLIST.ZLT");
        fs::copy(data / "MAPS", folder / "MAPS", fs::copy_options::recursive);
        // Full track memory is flushed to HSTS, as in a station folder.
        for (const char* sub : {"HSTS", "LOGS", "BAKS"}) fs::create_directories(folder / sub);
        auto clock = std::make_unique<platform::ManualClock>();
        clock->setCivil(2026, 12, 20, 12, 0, 0);
        io = std::make_unique<platform::Platform>(std::move(clock), platform::Files(folder),
                                                  std::make_unique<platform::HeadlessDisplay>(),
                                                  std::make_unique<platform::RecordingSpeaker>(),
                                                  std::make_unique<platform::FakeShell>());
        auto port = std::make_unique<platform::ScriptedSerial>();
        tnc = port.get();
        io->setCom(1, std::move(port));
        tnc->open(9600);
        st = std::make_unique<Station>(*io);
        st->cfg.quiet = true;
        st->op.lastKey.clear();
    }
    ~BenchStation() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The map list read and the view chosen; the map is drawn, so the station is on its map.
    void onMap(double lat, double lon, double range) {
        Station& s = *st;
        loadMapList(s, false);
        s.op.centerLat = s.op.cursorLat = static_cast<float>(lat);
        s.op.centerLon = s.op.cursorLon = static_cast<float>(lon);
        s.op.viewRange = static_cast<float>(range);
        selectMap(s);
    }
};

}  // namespace zolt::bench
