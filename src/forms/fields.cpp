/*
 * Splits text into comma-separated fields, by line or from a whole file. Both ways go through
 * readField, which moves the position past the field and says whether a comma ended it; that flag
 * decides if another field follows on the same line.
 */
#include "forms/fields.h"

#include "forms/number_form.h"

namespace zolt {

namespace {
// nextField, also telling whether a comma ended the field.
std::string readField(std::string_view line, size_t& pos, bool& comma) {
    if (pos > line.size()) pos = line.size();
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string out;
    size_t end = pos;
    if (pos < line.size() && line[pos] == '"') {
        // A comma inside quotes belongs to the field; without a closing quote the field takes the
        // rest of the line.
        size_t close = line.find('"', pos + 1);
        size_t stop = close == std::string_view::npos ? line.size() : close;
        out = line.substr(pos + 1, stop - pos - 1);
        end = stop < line.size() ? stop + 1 : stop;
    } else {
        size_t c = line.find(',', pos);
        end = c == std::string_view::npos ? line.size() : c;
        out = line.substr(pos, end - pos);
    }
    // Skips whatever follows a closing quote: in "A,B"x,C the field is A,B and pos lands on C.
    size_t c = line.find(',', end);
    comma = c != std::string_view::npos;
    pos = comma ? c + 1 : line.size();
    return out;
}
}  // namespace

std::string nextField(std::string_view line, size_t& pos) {
    bool comma = false;
    return readField(line, pos, comma);
}

std::vector<std::string> splitFields(std::string_view line) {
    std::vector<std::string> out;
    size_t pos = 0;
    // Starting true reads at least one field, so an empty line gives one and "A," gives "A" and
    // "".
    bool comma = true;
    while (comma) out.push_back(readField(line, pos, comma));
    return out;
}

std::string FieldReader::line() {
    size_t from = pos_ < text_.size() ? pos_ : text_.size();
    size_t end = text_.find('\n', from);
    std::string_view l =
        text_.substr(from, (end == std::string_view::npos ? text_.size() : end) - from);
    // Set from the full line, before the CR is dropped from the view.
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return std::string(l);
}

std::string FieldReader::field() {
    size_t from = pos_ < text_.size() ? pos_ : text_.size();
    size_t end = text_.find('\n', from);
    size_t lineEnd = end == std::string_view::npos ? text_.size() : end;
    std::string_view rest = text_.substr(from, lineEnd - from);
    // Without this the last field of a CR LF line would keep the CR.
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    size_t at = 0;
    bool comma = false;
    std::string out = readField(rest, at, comma);
    // After a comma the next field is on this line, even when it is empty.
    pos_ = comma ? from + at : (end == std::string_view::npos ? text_.size() : end + 1);
    return out;
}

double FieldReader::number() {
    return valueOf(field());
}

}  // namespace zolt
