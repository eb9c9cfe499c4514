#pragma once
// The node's settings file WX.CFG and the switches of its command line.
#include <string>
#include <string_view>

namespace zolt::kelvo {

inline constexpr const char* kVersion = "Ver 4.5e";
inline constexpr const char* kConfigFile = "WX.CFG";

struct NodeConfig {
    std::string tncComPort = "COM1";
    std::string baudRate = "1200";
    std::string latitude = "0000.00N";
    std::string longitude = "00000.00W";
    int tempAdjust = 56;
    int statusMode = 2;
    std::string logFileName = "WX.LOG";

    std::string stationPort() const { return tncComPort == "COM1" ? "COM2" : "COM1"; }
};

std::string configLine(const NodeConfig& c);  // without the line end
// False with `why` naming what is wrong when the line is not a usable configuration.
bool parseConfigLine(std::string_view line, NodeConfig& c, std::string& why);

// The answers of the set-up questions.
bool validLatitude(std::string_view s);
bool validLongitude(std::string_view s);
std::string logNameFromAnswer(std::string_view answer);

struct Switches {
    bool longAnswer = true;
    float speedFactor = 1.55f;
};
Switches switchesFrom(std::string_view commandLine);

}  // namespace zolt::kelvo
