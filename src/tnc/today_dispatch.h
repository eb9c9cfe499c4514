#pragma once
// Today's report forms in the reception path: accepted whatever their destination, and each
// handed on as the older form it stands for.
#include <string>

namespace zolt {
struct Station;

// Whether the information field of the line whose header the header test just split is a
// report of one of today's forms (a broken one is counted and not accepted).
bool todayFormHeard(Station& s, const std::string& line);

// Today's forms that the older ones would misread go first when the line reads as one: the
// marks the older forms never begin with ("=", ";", ")", "}", "`", "'"; an item's or a carried
// packet's "!" is not the sender's position, a compressed position's bytes may hold ":" or
// "*" as tenth character), and approximate positions, whose blanks the older reports would
// read as digits.
bool todayGoesFirst(Station& s, const std::string& line);

enum class TodayOutcome {
    NotToday,       // none of today's forms: the line goes on as before
    Done,           // handled
    Position,       // the line was rewritten and a position decoded (pendingPositLine says)
    WeatherStored,  // the sender's weather line was written in place
};
// Tried where the older forms took nothing from the line; may rewrite the line.
TodayOutcome dispatchToday(Station& s, std::string& line);
}  // namespace zolt
