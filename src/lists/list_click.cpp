// A mouse click on a list screen: the list cursor goes to the line clicked, as the Up and
// Down keys would take it there.
#include <cmath>

#include "lists/list_screens.h"
#include "station/station.h"

namespace zolt {

int listClick(Station& s, int y) {
    if (!s.screens.cursorShown) return 0;
    const double step = 14 * s.op.aspectY;
    const int row = static_cast<int>(std::floor(y / step)) + 1;
    if (row < 6 || row > 22) return 0;  // only the list's lines can be picked
    const int at = static_cast<int>(std::floor(s.screens.cursorY / step)) + 1;
    const int rows = row - at;
    if (rows != 0) moveListCursor(s, rows);
    return rows;
}

}  // namespace zolt
