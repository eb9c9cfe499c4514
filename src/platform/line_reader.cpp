/*
 * Splits a file into lines by peeking at the stream buffer and consuming a character only once it
 * is used, so a piece cut at the limit loses nothing.
 */
#include "platform/line_reader.h"

namespace zolt::platform {

// With a limit of 0, next would return empty pieces without ever advancing.
LineReader::LineReader(const std::filesystem::path& path, size_t maxLine)
    : in_(path, std::ios::binary), maxLine_(maxLine == 0 ? 1 : maxLine) {}

bool LineReader::next(std::string& line) {
    line.clear();
    if (!in_.is_open()) return false;
    std::streambuf* buf = in_.rdbuf();
    bool any = false;
    for (;;) {
        int c = buf->sgetc();
        if (c == std::char_traits<char>::eof()) return any;
        any = true;
        if (c == '\n' || c == '\r') {
            buf->sbumpc();
            if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
            return true;
        }
        if (line.size() >= maxLine_) return true;  // the rest follows as the next line
        line.push_back(static_cast<char>(c));
        buf->sbumpc();
    }
}

}  // namespace zolt::platform
