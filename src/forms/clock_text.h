#pragma once
// The date and time as the programs print them.
#include <string>

namespace zolt {

std::string dateText(int month, int day, int year);         // "MM-DD-YYYY"
std::string timeText(int hour, int minute, int second);     // "HH:MM:SS"
std::string dayHourMinText(int day, int hour, int minute);  // "DDHHMM", the time stamp form

}  // namespace zolt
