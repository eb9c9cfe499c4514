#pragma once
// Reading text files a field at a time: a field runs to the next comma or the line end,
// leading blanks skipped; one that starts with a double quote runs to the closing quote,
// without the quotes, and whatever follows it up to the comma belongs to no field.
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

// The field at `pos` of the line; `pos` moves past it and its comma (to the end when none).
std::string nextField(std::string_view line, size_t& pos);
inline std::string firstField(std::string_view line) {
    size_t pos = 0;
    return nextField(line, pos);
}
// Every field of one line; a line ending in a comma ends with an empty field, and an empty
// line is one empty field.
std::vector<std::string> splitFields(std::string_view line);

// A whole file read in sequence, as a program reads it item by item: fields separated by
// commas or line ends, or whole lines. Reading past the end gives empty texts and zeros.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}
    // Everything up to the line end, commas included (CR LF or LF alone).
    std::string line();
    // The next field; one that a comma ended leaves the reader on the same line.
    std::string field();
    // The value of the next field.
    double number();
    bool atEnd() const { return pos_ >= text_.size(); }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace zolt
