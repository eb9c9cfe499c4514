/*
 * Builds the lines sent to a packet server and takes apart the ones that come back. Everything but
 * ServerLineReader is a plain function of its arguments. The reader keeps the unfinished line
 * between calls, so input may be cut anywhere; the lines it yields carry no line end and suit
 * readLoginReply and packetSource, while loginLine and packetLine add CR LF themselves. Between
 * connections reset must run, or the tail of the old one would join the first line of the new.
 */
#include "platform/server_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zolt::platform {

namespace {
char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool callChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// The words of a text separated by blanks.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Folds the upper-cased call, up to the first '-', into the hash two characters at a time, the
// first of a pair into the high byte. "n0call-9" becomes N0CALL: 0x73E2 goes to 0x3DD2, 0x7E93 and
// 0x32DF, so the result is 13023.
int passCode(std::string_view call) {
    std::string base;
    for (char c : call.substr(0, call.find('-'))) base += upperChar(c);
    unsigned hash = 0x73E2;
    for (size_t i = 0; i < base.size(); i += 2) {
        hash ^= static_cast<unsigned>(static_cast<unsigned char>(base[i])) << 8;
        if (i + 1 < base.size()) hash ^= static_cast<unsigned char>(base[i + 1]);
    }
    return static_cast<int>(hash & 0x7FFF);
}

std::string loginLine(std::string_view call, std::string_view code, std::string_view version,
                      std::string_view filter) {
    std::string line = "user " + std::string(call) + " pass " + std::string(code) + " vers ZOLT " +
                       std::string(version);
    if (!filter.empty()) line += " filter " + std::string(filter);
    return line + "\r\n";
}

std::string maskPass(std::string_view text) {
    std::string out(text);
    for (size_t at = out.find("pass "); at != std::string::npos; at = out.find("pass ", at)) {
        size_t start = at + 5;
        size_t end = out.find(' ', start);
        if (end == std::string::npos) end = out.find_first_of("\r\n", start);
        if (end == std::string::npos) end = out.size();
        out.replace(start, end - start, "*****");
        // Goes on after the five stars, so the replacement itself is not searched again.
        at = start + 5;
    }
    return out;
}

LoginReply readLoginReply(std::string_view line) {
    LoginReply r;
    auto w = words(line);
    if (w.size() < 3 || w[0] != "#" || w[1] != "logresp") return r;
    // A reply of just three words has an empty verdict and ends as Refused, like an unknown word.
    std::string_view verdict = w.size() > 3 ? w[3] : "";
    if (!verdict.empty() && verdict.back() == ',') verdict.remove_suffix(1);
    r.kind = verdict == "verified"     ? LoginReply::Kind::Verified
             : verdict == "unverified" ? LoginReply::Kind::Unverified
                                       : LoginReply::Kind::Refused;
    for (size_t i = 4; i + 1 < w.size(); ++i)
        if (w[i] == "server") r.server = std::string(w[i + 1]);
    return r;
}

std::string packetLine(std::string_view call, std::string_view dest, std::string_view info) {
    return std::string(call) + ">" + std::string(dest) + ",TCPIP*:" + std::string(info) + "\r\n";
}

std::string packetSource(std::string_view line) {
    size_t gt = line.find('>');
    size_t colon = line.find(':');
    // gt > 9 also catches a missing '>', since npos is huge. At least one character must stand
    // between '>' and the first colon: "A>B:x", with gt 1 and colon 3, just passes.
    if (gt == 0 || gt > 9 || colon == std::string_view::npos || colon < gt + 2) return {};
    std::string_view src = line.substr(0, gt);
    if (!std::all_of(src.begin(), src.end(), callChar)) return {};
    std::string out;
    for (char c : src) out += upperChar(c);
    return out;
}

// The limits apply before rounding: 100 miles are 160.9 km and give 161, 10 miles give 50 and 400
// miles give 500.
std::string rangeFilter(double lat, double lonWest, double rangeMiles) {
    double km = std::clamp(rangeMiles * 1.609344, 50.0, 500.0);
    double east = -lonWest;
    if (east == 0) east = 0;  // no "-0.00"
    char text[64];
    std::snprintf(text, sizeof text, "r/%.2f/%.2f/%d", lat, east,
                  static_cast<int>(std::lround(km)));
    return text;
}

void ServerLineReader::feed(std::string_view bytes, std::vector<std::string>& lines) {
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            // Each dropped line is counted once; one that is too long and also holds a control
            // byte counts as too long.
            if (skipping_)
                ++tooLong_;
            else if (control_)
                ++withControl_;
            else
                lines.push_back(line_);
            line_.clear();
            skipping_ = control_ = cr_ = false;
            continue;
        }
        // A CR counts as a control byte unless the line ends right after it.
        if (cr_) control_ = true;
        cr_ = c == '\r';
        if (c < 32 && c != '\r') control_ = true;
        if (skipping_ || cr_) continue;
        // The 512th byte still fits and the 513th drops the line. A CR does not get this far, so
        // 512 bytes followed by CR LF pass.
        if (line_.size() == kMaxLine) {
            skipping_ = true;
            line_.clear();
            continue;
        }
        line_ += ch;
    }
}

void ServerLineReader::reset() {
    if (!line_.empty() || skipping_ || control_ || cr_) ++cutOff_;
    line_.clear();
    skipping_ = control_ = cr_ = false;
}

}  // namespace zolt::platform
