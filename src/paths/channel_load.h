#pragma once
// The channel load meter.
namespace zolt {
struct Station;
void measureChannelLoad(Station& s);
}  // namespace zolt
