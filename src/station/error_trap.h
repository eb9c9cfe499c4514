#pragma once
// The one error trap of the station program. Operations that meet a run-time error call
// trapError with its number; the trap reports it the way the station always has and tells
// the caller whether to retry the failing step (true) or carry on with the next (false).
// Unrecoverable errors show the diagnostic screen, wait for ENTER and end the program.
namespace zolt {

struct Station;

namespace err {
constexpr int kSyntax = 2;
constexpr int kIllegalFunction = 5;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kCommOverflow = 69;
constexpr int kPathNotFound = 76;
}  // namespace err

bool trapError(Station& s, int code);

}  // namespace zolt
