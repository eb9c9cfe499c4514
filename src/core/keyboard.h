#pragma once
namespace zolt {
struct Station;
// Reads at most one key without waiting and runs what it selects.
void keyboardStep(Station& s);
}  // namespace zolt
