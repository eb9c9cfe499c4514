#pragma once
// Today's report forms in the reception path: accepted whatever their destination, and each
// handed on as the older form it stands for.
#include <string>

namespace zolt {
struct Station;

// Whether the information field of the line whose header the header test just split is a
// report of one of today's forms (a broken one is counted and not accepted).
bool todayFormHeard(Station& s, const std::string& line);

// Items and carried packets hold a "!" that the older fixed report would take as the
// sender's own position, and an approximate "!" position has blanks the older report would
// read as digits: when the line reads as one of them, today's form goes first.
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
