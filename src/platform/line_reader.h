#pragma once
// A text file read one line at a time, for files that may be of any size or not text at all:
// nothing but the current line is held, and a line longer than the limit comes in pieces.
#include <filesystem>
#include <fstream>
#include <string>

namespace zolt::platform {

class LineReader {
  public:
    // CR LF, LF and CR alone end lines.
    explicit LineReader(const std::filesystem::path& path, size_t maxLine = 4096);
    bool isOpen() const { return in_.is_open(); }
    // The next line without its line end; false at the end of the file.
    bool next(std::string& line);

  private:
    std::ifstream in_;
    size_t maxLine_;
};

}  // namespace zolt::platform
