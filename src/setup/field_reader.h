#pragma once
// Reading the station's text files a field at a time: a field runs to the next comma or the
// line end, leading blanks skipped; one that starts with a double quote runs to the closing
// quote, without the quotes.
#include <string>
#include <string_view>
#include <vector>

#include "station/settings.h"

namespace zolt {

// The field at `pos` of the line; `pos` moves past it and its comma (to the end when none).
std::string nextField(std::string_view line, size_t& pos);
inline std::string firstField(std::string_view line) {
    size_t pos = 0;
    return nextField(line, pos);
}

// The lines of a configuration file in order. Reading past the last line changes nothing and
// reports false, so a file that ends early leaves the remaining settings as they were.
class ConfigReader {
  public:
    explicit ConfigReader(const std::vector<std::string>& lines) : lines_(lines) {}
    bool more() const { return next_ < lines_.size(); }
    bool wholeLine(std::string& out);
    bool text(std::string& out);
    bool number(float& out);
    bool flag(bool& out);
    // Latitude, longitude and range separated by commas.
    bool view(MapView& out);

  private:
    const std::vector<std::string>& lines_;
    size_t next_ = 0;
};

}  // namespace zolt
