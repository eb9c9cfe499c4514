#pragma once
// A station for the fuzz entry points: a fake platform on a test clock, a station folder with
// its subfolders and a small map, and the own lines of N0ME. Built once per program run.
#include <memory>
#include <string>

#include "platform/platform.h"
#include "station/station.h"

namespace zolt::fuzz {

struct FuzzStation {
    FuzzStation();
    ~FuzzStation();
    std::string folder;
    std::unique_ptr<platform::Platform> io;
    std::unique_ptr<Station> st;
    // Back to a station that has heard nothing.
    void reset();
};

FuzzStation& fuzzStation();

}  // namespace zolt::fuzz
