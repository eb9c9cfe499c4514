#include "lists/table_ops.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "forms/text.h"

namespace zolt {

std::string stationKey(std::string_view call) {
    return padTo(call, 10);
}

namespace {
bool within(const std::string& line, std::string_view text) {
    auto before = std::less<const char*>();
    return !text.empty() && !before(text.data(), line.data()) &&
           before(text.data(), line.data() + line.size());
}

// `text` cut or padded to a fixed width, which a key or stamp nearly always fills: a copy of a
// known length, done in place of a call.
template <size_t Width>
void putFixed(char* to, std::string_view text) {
    if (text.size() >= Width)
        std::memcpy(to, text.data(), Width);
    else
        writePadded(to, text, Width);
}
}  // namespace

void writeKeyedLine(std::string& line, std::string_view key, std::string_view stamp,
                    std::string_view rest, int width) {
    if (within(line, key) || within(line, stamp) || within(line, rest)) {
        // A part read out of the line itself: built apart first, so no part is overwritten
        // before it is read.
        std::string built;
        writeKeyedLine(built, key, stamp, rest, width);
        line.assign(built);
        return;
    }
    if (width >= 17 && line.size() == static_cast<size_t>(width)) {
        // A table line rewritten: its three parts written over the room it has.
        char* d = line.data();
        putFixed<10>(d, key);
        putFixed<7>(d + 10, stamp);
        writePadded(d + 17, rest, line.size() - 17);
        return;
    }
    assignPadded(line, key, 10);
    stamp = stamp.substr(0, std::min<size_t>(stamp.size(), 7));
    line.append(stamp);
    line.append(7 - stamp.size(), ' ');
    line.append(rest);
    line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
}

}  // namespace zolt
