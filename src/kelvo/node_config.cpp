/*
 * Converts the settings to and from one line of seven values, shapes the set-up answers and turns
 * the command line into switches. configLine and parseConfigLine must keep the same field order,
 * because values are read back by position alone; a setting added to one needs the same place in
 * the other.
 */
#include "kelvo/node_config.h"

#include <cmath>

#include "kelvo/node_text.h"

namespace zolt::kelvo {

std::string configLine(const NodeConfig& c) {
    return quotedLine({c.tncComPort, c.baudRate, c.latitude, c.longitude, long{c.tempAdjust},
                       long{c.statusMode}, c.logFileName});
}

bool parseConfigLine(std::string_view line, NodeConfig& c, std::string& why) {
    auto v = splitFields(line);
    if (v.size() < 7) {
        why = "it has " + std::to_string(v.size()) + " of its 7 values";
        return false;
    }
    // Values are gathered in a local copy and handed over only after the last check, so a refused
    // line leaves the caller's settings as they were.
    NodeConfig n;
    n.tncComPort = upper(v[0]);
    n.baudRate = v[1];
    n.latitude = v[2];
    n.longitude = v[3];
    int adjust = 0, mode = 0;
    // parseInteger takes a blank field as 0, so an empty adjustment or mode is accepted here.
    if (!parseInteger(v[4], adjust) || !parseInteger(v[5], mode)) {
        why = "the temperature adjustment and status mode must be numbers";
        return false;
    }
    n.tempAdjust = adjust;
    n.statusMode = mode;
    n.logFileName = v[6];
    if (n.tncComPort != "COM1" && n.tncComPort != "COM2") {
        why = "the TNC port \"" + v[0] + "\" is neither COM1 nor COM2";
        return false;
    }
    if (n.baudRate != "1200" && n.baudRate != "2400" && n.baudRate != "4800" &&
        n.baudRate != "9600") {
        why = "the baud rate \"" + n.baudRate + "\" is not 1200, 2400, 4800 or 9600";
        return false;
    }
    if (n.logFileName.empty() || n.logFileName.find_first_of("\\/:") != std::string::npos) {
        why = "the log file name \"" + n.logFileName + "\" is not a plain file name";
        return false;
    }
    c = n;
    return true;
}

bool validLatitude(std::string_view s) {
    return s.size() == 8 && (s.back() == 'N' || s.back() == 'S');
}

bool validLongitude(std::string_view s) {
    return s.size() == 9 && (s.back() == 'W' || s.back() == 'E');
}

std::string logNameFromAnswer(std::string_view answer) {
    std::string name = answer.empty() ? std::string("WX") : std::string(answer);
    name = name.substr(0, name.find('.'));
    // A path in the answer would put the log outside the node's folder.
    for (char& ch : name)
        if (ch == '\\' || ch == '/' || ch == ':') ch = '_';
    // Shortening comes after the ending is cut off: STATION2025.TXT becomes STATION2025, then
    // STATION2.LOG.
    return name.substr(0, 8) + ".LOG";
}

Switches switchesFrom(std::string_view commandLine) {
    std::string up = upper(commandLine);
    Switches s;
    // The search runs over an upper-cased copy and matches anywhere in the line, so /short works
    // too.
    s.longAnswer = up.find("/SHORT") == std::string::npos;
    s.speedFactor = up.find("/KPH") == std::string::npos ? 1.55f : 1.0f;
    return s;
}

}  // namespace zolt::kelvo
