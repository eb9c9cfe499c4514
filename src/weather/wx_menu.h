#pragma once
namespace zolt {
struct Station;
// The W key: the WX commands menu.
void wxMenu(Station& s);
}  // namespace zolt
