#pragma once
#include <string>
#include <vector>

namespace zolt {

struct CommandLine {
    std::string cfgExtension = "ZLT";
    std::string dataDir;  // empty: $ZOLT_HOME, else ~/.local/share/zolt
    std::string com1 = "none", com2 = "none";
    std::string gate;  // the server link of a gate, beside the TNC; empty: none
    bool com1Given = false;
    bool headless = false;
    bool cga = false;
    bool smooth = false;  // the window blends pixels to fill 4:3 instead of whole multiples
    std::string script;
    std::string clockStart;
    double clockRate = 1;
    bool help = false;
    bool initFolder = false;  // make the station folder as a first start does, then end
    bool version = false;
    std::string error;  // set when the arguments are wrong
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText(const std::string& program);

}  // namespace zolt
