#pragma once
// The beacon log (LOGS) and the track history (HSTS): each write makes a new file named after
// the day and time, before the ALL list or the track memory loses lines.
#include <string>

namespace zolt {
struct Station;

// Writes TrackHistory 1..trackCount to HSTS\TKddhhmm.HST while logging is on (or forceLogs),
// then re-seeds the memory from the current positions. Called before the memory overflows and
// by a named backup save.
void flushTrackHistory(Station& s);
// Writes AllList 1..allCount to LOGS\BLddhhmm.LOG (DXddhhmm.LOG in DX cluster mode) while
// logging is on (or forceLogs).
void flushBeaconLog(Station& s);

// The short beep the logs and the backup give when they are written.
void consoleBell(Station& s);
// DDHHMM of the current minute, for the file names.
std::string fileStamp(Station& s);

}  // namespace zolt
