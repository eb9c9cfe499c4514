#pragma once
// Track replay: what is being replayed and how fast.
#include <string>

namespace zolt {

struct ReplayState {
    std::string replaySource;  // "F" for a track history file, empty for the track memory
    double replayDelay = 0.4;  // seconds between records
    bool replayPaused = false;
    int replayIndex = 0;  // the last memory slot replayed
    std::string filter;   // upper case; empty replays every record
    bool running = false;
};

}  // namespace zolt
