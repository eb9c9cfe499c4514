#include "files/save_failure.h"

#include "station/error_trap.h"
#include "station/station.h"

namespace zolt {

void reportSaveFailure(Station& s, int status) {
    switch (status) {
        case err::kBadFileNumber:
        case err::kFileNotFound:
        case err::kBadFileName:
        case err::kPathNotFound:
            trapError(s, status);
            return;
        default:
            break;
    }
    // The trap would retry an I/O error or end the program on a full disk; a save does
    // neither, it says it failed.
    s.op.errNum = status;
    s.op.errCount++;
    s.tone(800, 3);
    s.tone(400, 3);
    s.gfx().printAt(
        1, 60, s.op.fileName + (status == platform::kFileDiskFull ? "-DiskFull" : "-WriteErr"));
}

}  // namespace zolt
