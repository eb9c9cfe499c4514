#include "setup/field_reader.h"

#include "forms/number_form.h"

namespace zolt {

std::string nextField(std::string_view line, size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string out;
    if (pos < line.size() && line[pos] == '"') {
        size_t close = line.find('"', pos + 1);
        size_t end = close == std::string_view::npos ? line.size() : close;
        out = line.substr(pos + 1, end - pos - 1);
        pos = end < line.size() ? end + 1 : end;
        // Whatever follows the closing quote up to the comma belongs to no field.
        size_t comma = line.find(',', pos);
        pos = comma == std::string_view::npos ? line.size() : comma + 1;
        return out;
    }
    size_t comma = line.find(',', pos);
    size_t end = comma == std::string_view::npos ? line.size() : comma;
    out = line.substr(pos, end - pos);
    pos = comma == std::string_view::npos ? line.size() : comma + 1;
    return out;
}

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
