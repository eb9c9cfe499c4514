/*
 * Lays out table lines in fixed columns, the key in 1-10, the stamp in 11-17 and the rest from 18
 * on, so readers can cut fields by position.
 */
#include "lists/table_ops.h"

#include <algorithm>

#include "forms/text.h"

namespace zolt {

std::string stationKey(std::string_view call) {
    return padTo(call, 10);
}

void writeKeyedLine(std::string& line, std::string_view key, std::string_view stamp,
                    std::string_view rest, int width) {
    assignPadded(line, key, 10);
    stamp = stamp.substr(0, std::min<size_t>(stamp.size(), 7));
    line.append(stamp);
    line.append(7 - stamp.size(), ' ');
    line.append(rest);
    line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
}

}  // namespace zolt
