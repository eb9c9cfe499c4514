#pragma once
namespace zolt {
struct Station;
// WX EnterWX: the own weather typed in, sent at the next transmit pass.
void enterWeather(Station& s);
}  // namespace zolt
