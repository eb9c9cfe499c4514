/*
 * Hands out configuration lines one at a time and converts them to text, numbers, flags or a view.
 * Each successful read uses up one whole line, whatever follows its first field, so callers must
 * ask in exactly the order in which the file was written.
 */
#include "setup/field_reader.h"

#include "forms/number_form.h"

namespace zolt {

bool ConfigReader::wholeLine(std::string& out) {
    if (!more()) return false;
    out = lines_[next_++];
    return true;
}

bool ConfigReader::text(std::string& out) {
    if (!more()) return false;
    out = firstField(lines_[next_++]);
    return true;
}

bool ConfigReader::number(float& out) {
    if (!more()) return false;
    out = static_cast<float>(valueOf(firstField(lines_[next_++])));
    return true;
}

bool ConfigReader::flag(bool& out) {
    float v = 0;
    if (!number(v)) return false;
    // Any non-zero number counts as set, so both 1 and -1 give true.
    out = v != 0;
    return true;
}

bool ConfigReader::view(MapView& out) {
    if (!more()) return false;
    std::string_view line = lines_[next_++];
    size_t pos = 0;
    out.lat = static_cast<float>(valueOf(nextField(line, pos)));
    out.lon = static_cast<float>(valueOf(nextField(line, pos)));
    out.range = static_cast<float>(valueOf(nextField(line, pos)));
    return true;
}

}  // namespace zolt
