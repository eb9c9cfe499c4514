#pragma once
namespace zolt {
struct Station;
// One pass of the polling loop; true when it found something to do.
bool mainLoopPass(Station& s);
// The endless loop; ends only by ProgramExit.
[[noreturn]] void mainLoop(Station& s);
void periodicJob(Station& s);
}  // namespace zolt
