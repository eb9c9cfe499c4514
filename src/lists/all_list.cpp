// The ALL beacon log: lines as they first arrived, oldest dropped when full.
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

void appendAll(Station& s, std::string_view line) {
    auto& t = s.tab;
    if (++t.allCount >= kMaxAll + 1) {
        // Lines about to be dropped that the beacon log has not written yet: write them first.
        if (t.logMark.find_first_not_of(' ') == std::string::npos || t.logMark == t.AllList[1] ||
            t.logMark == t.AllList[2])
            s.files.logFlushRequested = true;
        t.allCount = kMaxAll;
        // Moved, not copied: the last line is written next.
        t.AllList.rotateDown(1, kMaxAll);
    }
    assignPadded(t.AllList[t.allCount], line, kLatestLen);
}

}  // namespace zolt
