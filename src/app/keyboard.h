#pragma once
namespace zolt {
struct Station;
// Reads at most one key without waiting and runs what it selects.
void keyboardStep(Station& s);
// The new-bulletin notice on row 1, at most every 10 s while a new bulletin waits.
void bulletinNotice(Station& s);
}  // namespace zolt
