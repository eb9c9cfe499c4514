#pragma once
// What a save that could not be written tells the operator.
namespace zolt {
struct Station;

// Reports a failed write of s.op.fileName with the status from platform::Files: the error
// trap's own messages for bad names and missing folders, "-DiskFull" or "-WriteErr" at row 1
// column 60 for the rest. errNum is left non-zero; nothing is fatal.
void reportSaveFailure(Station& s, int status);

}  // namespace zolt
