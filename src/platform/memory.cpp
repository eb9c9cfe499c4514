/*
 * Scans Linux's /proc/meminfo line by line and keeps two of its figures, turned from kB into whole
 * megabytes; if the file cannot be opened, both stay 0.
 */
#include "platform/memory.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace zolt::platform {

MemoryFigures memoryFigures() {
    MemoryFigures m;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        double kb = 0;
        if (!(fields >> name >> kb)) continue;
        if (name == "MemAvailable:") m.availableMb = std::floor(kb / 1024);
        if (name == "MemFree:") m.unusedMb = std::floor(kb / 1024);
    }
    return m;
}

}  // namespace zolt::platform
