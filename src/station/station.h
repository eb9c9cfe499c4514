#pragma once
// The whole station program's state in one object. Subsystem functions take it by reference;
// there is no other mutable state.
#include <memory>

#include "platform/platform.h"
#include "station/df_state.h"
#include "station/dx_state.h"
#include "station/files_state.h"
#include "station/map_state.h"
#include "station/objects_state.h"
#include "station/op_state.h"
#include "station/replay_state.h"
#include "station/screen_state.h"
#include "station/sensor_state.h"
#include "station/settings.h"
#include "station/tables.h"
#include "station/tnc_state.h"
#include "station/traffic_state.h"

namespace zolt {

struct StartOptions {
    std::string cfgExtension = "ZLT";  // from "/EXT" on the command line
};

struct GateLink;

// The platform a station runs on. A station assigned another's state keeps its own platform.
struct OnPlatform {
    explicit OnPlatform(platform::Platform& platform) : io(platform) {}
    OnPlatform(const OnPlatform&) = default;
    OnPlatform& operator=(const OnPlatform&) { return *this; }
    platform::Platform& io;
};

struct Station : OnPlatform {
    explicit Station(platform::Platform& platform);
    // Back in place to `start`, a copy of this station taken earlier on the same platform:
    // every member, reusing this one's memory. The platform's state is its owner's to reset.
    void resetTo(const Station& start) { *this = start; }

    Settings cfg;
    Switches sw;
    OpState op;
    Timers tm;
    Tables tab;
    TncState tnc;
    TrafficState traffic;
    MapState map;
    FilesState files;
    ScreenState screens;
    SensorState sensors;
    WeatherState wx;
    DxState dx;
    DfState df;

    // The top floor's periodic job, for steps that wait long enough to need it (the GPS
    // reading pass); installed at start-up. It runs only when its last run is more than 5 s old.
    void (*periodicHook)(Station&) = nullptr;
    void periodicJobIfDue();
    ObjectsState objects;
    ReplayState replay;
    // The server link of a station run as a gate (--gate); null otherwise.
    std::shared_ptr<GateLink> gate;

    // Shorthands for what nearly every step needs.
    double now() { return io.clock().now(); }
    platform::Graphics& gfx() { return io.gfx(); }
    platform::SerialPort& tncPort() { return io.com(platform::Platform::portNumber(cfg.tncPort)); }
    platform::SerialPort& auxPort() { return io.com(platform::Platform::portNumber(cfg.auxPort)); }
    // A tone unless the operator silenced them.
    void tone(double frequency, double ticks) {
        if (!cfg.quiet) io.speaker().tone(frequency, ticks);
    }
};

// More than `seconds` between the clock and a stored reading, compared as an absolute
// difference so that midnight causes at most one early expiry and never a hang.
inline bool elapsed(double clock, double since, double seconds) {
    double d = clock - since;
    return (d < 0 ? -d : d) > seconds;
}

}  // namespace zolt
