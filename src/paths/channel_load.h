#pragma once
// The channel load meter: how busy the channel is, from the packets heard since the last
// measurement, with a warning on the bottom row when it is high.
namespace zolt {
struct Station;
// Run by the periodic job more than 15 s after the last measurement.
void measureChannelLoad(Station& s);
}  // namespace zolt
