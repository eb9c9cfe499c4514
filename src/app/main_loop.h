#pragma once
namespace zolt {
struct Station;
// One pass of the polling loop; true when it found something to do.
bool mainLoopPass(Station& s);
// Program seconds the loop may sleep when a pass found nothing: until its next timer (the
// periodic job, a held-back fix, a sensor reading), at most a second; input wakes it sooner.
double secondsUntilDue(Station& s);
// The endless loop; ends only by ProgramExit.
[[noreturn]] void mainLoop(Station& s);
void periodicJob(Station& s);
}  // namespace zolt
