// The VIEW ring of the last raw lines from the TNC.
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

void appendView(Station& s, std::string_view line) {
    auto& t = s.tab;
    if (t.viewNext < 0 || t.viewNext >= kViewSlots) t.viewNext = 0;
    assignPadded(t.ViewRing[t.viewNext], line, kPositLen);
    t.viewNext = (t.viewNext + 1) % kViewSlots;
}

}  // namespace zolt
