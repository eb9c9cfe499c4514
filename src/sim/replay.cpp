/*
 * Turns the text of a capture into lines with offsets from the start, and transmits each when its
 * time comes. load reads and checks the file, the constructor splits it and works out the offsets,
 * and hostReady sets the starting time. Until then tick sends nothing and nextDue reports kNever.
 * Lines go out as parsed frames where they print back unchanged, and as raw text otherwise.
 */
#include "sim/replay.h"

#include <cmath>
#include <sstream>

#include "platform/files.h"

namespace zolt::tncsim {

namespace {
// `limit` is exclusive: 24 for hours, 60 for minutes and seconds.
bool digits2(const std::string& s, size_t at, int limit, int& v) {
    if (at + 1 >= s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
        return false;
    v = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return v < limit;
}
}  // namespace

double captureTime(const std::string& line) {
    int h, m, s;
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') return -1;
    if (!digits2(line, 0, 24, h) || !digits2(line, 3, 60, m) || !digits2(line, 6, 60, s)) return -1;
    // "01:02:03 " gives 3600 + 120 + 3 = 3723.
    return h * 3600.0 + m * 60.0 + s;
}

Replay::Replay(const std::string& capture) {
    std::istringstream in(capture);
    std::string line;
    double offset = 0, lastTime = -1;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        double t = captureTime(line);
        if (t >= 0) line.erase(0, 9);
        if (line.empty()) continue;
        // The first line has offset 0. From 23:59:58 to 00:00:03 the sum is 3 - 86398 + 86400 = 5
        // seconds.
        if (!lines_.empty()) {
            // Across midnight the clock starts again from 0.
            offset += t >= 0 && lastTime >= 0 ? std::fmod(t - lastTime + 86400.0, 86400.0) : 1.0;
        }
        // An untimed line leaves -1 here, so a timed line after it also follows by one second.
        lastTime = t;
        if (line.size() > kMaxCaptureLine) line.resize(kMaxCaptureLine);
        lines_.push_back({offset, line});
    }
}

bool Replay::load(const std::string& path, std::string& text, std::string& why,
                  std::string* notice) {
    bool cut = false;
    std::string reason;
    if (notice) notice->clear();
    if (!platform::readRegularFile(path, kMaxCaptureBytes, text, cut, reason)) {
        why = "cannot read capture " + path + ": " + reason;
        return false;
    }
    size_t longLines = 0;
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == std::string::npos) end = text.size();
        size_t length = end - from;
        // The time does not count towards the length, as the constructor removes it before
        // cutting.
        if (length >= 9 && captureTime(text.substr(from, 9)) >= 0) length -= 9;
        if (length > kMaxCaptureLine) ++longLines;
        from = end + 1;
    }
    // A cut capture or long lines still count as success; they are merely reported when the caller
    // asked for a notice.
    if (!notice || (!cut && !longLines)) return true;
    std::string what;
    if (cut)
        what = "cut at " + std::to_string(kMaxCaptureBytes >> 20) +
               " MB, the most a capture may hold";
    if (longLines)
        what += (what.empty() ? "" : "; ") + std::to_string(longLines) +
                (longLines == 1 ? " line" : " lines") + " longer than " +
                std::to_string(kMaxCaptureLine) + " characters go out cut";
    *notice = "capture " + path + ": " + what;
    return true;
}

void Replay::hostReady(double now) {
    // Later hosts do not start the capture again.
    if (started_) return;
    started_ = true;
    start_ = now + kLeadIn;
}

void Replay::tick(Channel& ch, double now) {
    if (!started_) return;
    // Lines that fell due since the last tick go out together, in capture order.
    while (next_ < lines_.size() && start_ + lines_[next_].offset <= now) {
        const std::string& text = lines_[next_++].text;
        Frame f;
        // A line that would not print back exactly as recorded goes out as it stands.
        if (!parseMonitorLine(text, f) || monitorLine(f, false) != text) {
            // Starts from an empty frame, so nothing a parse filled in remains.
            f = Frame{};
            f.raw = true;
            f.rawText = text;
        }
        // Keeps the channel's digipeaters from adding relays that the capture does not hold.
        f.noRelay = true;
        ch.transmit(std::move(f));
    }
}

double Replay::nextDue() const {
    if (!started_) return kNever;
    return next_ < lines_.size() ? start_ + lines_[next_].offset : kNever;
}

}  // namespace zolt::tncsim
