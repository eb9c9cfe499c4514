#pragma once
// A monitor capture as the station's tools keep them: one monitored line a line, which may
// start with its time "HH:MM:SS ". The test server plays it to its clients.
#include <string>
#include <vector>

namespace zolt::netsim {

struct CaptureLine {
    double offset;     // seconds after the first line
    std::string text;  // "SRC>DEST,PATH:INFO"
};

// Timed lines keep their recorded spacing (a time earlier than the one before counts as the
// next day), untimed ones follow one second after the line before. Lines that are no packets
// are left out. False, with the reason, when the file cannot be read.
bool loadCapture(const std::string& path, std::vector<CaptureLine>& lines, std::string& why);
std::vector<CaptureLine> readCapture(const std::string& text);

// "SRC>DEST,PATH:INFO" as a gateway passes it on: "SRC>DEST,PATH,qAR,GATE:INFO".
std::string gated(const std::string& line, const std::string& gate);

}  // namespace zolt::netsim
