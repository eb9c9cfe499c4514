#pragma once
// Reading the configuration file a setting at a time, each from the first field of its line.
#include <string>
#include <vector>

#include "forms/fields.h"
#include "station/settings.h"

namespace zolt {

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
