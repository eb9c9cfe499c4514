#pragma once
// What the station starts, in today's report forms when the operator chose them.
#include <string>

namespace zolt {
struct Station;

// The own position line as "=" (the station takes messages), position, symbol, course and
// speed or other data, and comment.
std::string todayOwnReport(const std::string& own);
// An outgoing message line ("ADDRESSEE:text{n") as today's ":ADDRESSEE:text{n".
std::string todayMessage(const std::string& line);
// A transmitted object line ("NAME     *DDHHMMz...") as today's ";NAME     *DDHHMMz...".
std::string todayObject(const std::string& line);
// The path offered where the older forms offer RELAY.
std::string vhfPath(const Station& s);
constexpr const char* kTodayPath = "WIDE1-1,WIDE2-1";
// The SETUP menu's Forms entry: switches the forms, and the path that goes with them, and sets
// the TNC up again for them.
void toggleTodayForms(Station& s);
}  // namespace zolt
