// The cluster's mail listing, gathered from the lines users get back from it, one line per
// message; in DX cluster mode it lives in HeaderList lines 1..dxMailCount. A listing line
// reads, by column:
//   4711    1520      ALL       KD9XYZ 12-20 1830Z Test Hill QSL manager
//   1       9         19        29     36    42    48
#include <algorithm>

#include "dx/dx_cluster.h"
#include "dx/dx_lines.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "station/station.h"

namespace zolt {

void handleDxMailLine(Station& s, const std::string& info) {
    // Outside the mode HeaderList holds the raw headers of the DIGIPEATERS screen.
    if (!s.cfg.dxMode) return;
    if (mid(info, 38, 1) != "-" || cols(info, 24, 25) != "  ") return;
    std::string line = padTo(info, 80);
    auto& dx = s.dx;
    auto& h = s.tab.HeaderList;
    dx.dxMailCount = std::clamp(dx.dxMailCount, 0, kMaxDxMail);
    for (int i = 1; i <= dx.dxMailCount; ++i)
        if (h[i] == line) return;
    if (++dx.dxMailCount > kMaxDxMail) {
        for (int i = 1; i < dx.dxMailCount; ++i) h[i].swap(h[i + 1]);
        dx.dxMailCount = kMaxDxMail;
    }
    h[dx.dxMailCount] = line;
    dx.mailUnsorted = true;
}

void sortDxMail(Station& s) {
    auto& h = s.tab.HeaderList;
    int n = std::clamp(s.dx.dxMailCount, 0, kMaxDxMail);
    // An exchange sort, as the list has always been ordered; 78 lines at most.
    for (int p = 1; p <= n; ++p)
        for (int q = p + 1; q <= n; ++q)
            if (h[q] > h[p]) h[p].swap(h[q]);
    s.dx.mailUnsorted = false;
}

void showDxMail(Station& s) {
    auto& g = s.gfx();
    listFrame(s, "DXmsgs", 6);
    g.printAt(2, 5, " DX Active MAIL MESSAGES accumulated  ");
    g.printAt(4, 1, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ");
    g.printAt(5, 1, std::string(80, '-'));
    Page& p = s.screens.dx;
    int n = std::clamp(s.dx.dxMailCount, 0, kMaxDxMail);
    p.last = pageRange(s, p.first, n);
    for (int i = std::max(1, p.first); i <= p.last; ++i)
        g.printAt(i - p.first + 6, 1, left(s.tab.HeaderList[i], 80));
}

bool dxMailPageKey(Station& s, std::string_view key) {
    if (s.op.currentScreen != "DXmsgs" || !turnPage(s.screens.dx, key, s.dx.dxMailCount))
        return false;
    showDxMail(s);
    return true;
}

}  // namespace zolt
