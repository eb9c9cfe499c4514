/*
 * Converts frames to and from the two monitor text forms and checks the calls in them.
 * parseMonitorLine splits a header and passes its calls through normalCall; monitorHeader prints
 * one, and monitorLine adds the text. A Frame holds a relayed flag for each hop while the text
 * stars just the last one, so printing drops the earlier marks and reading fills them in again. No
 * state is kept between calls.
 */
#include "kisstnc/frame.h"

#include <cctype>

namespace zolt::kisstnc {

ax25::Frame linkFrame(const Frame& f) {
    ax25::Frame a = f.link ? *f.link : ax25::Frame{};
    // A frame without a link yields a default ax25::Frame. The loop ends with the shorter list, so
    // differing lengths are harmless.
    for (size_t i = 0; i < a.digis.size() && i < f.path.size(); ++i)
        a.digis[i].flag = f.path[i].relayed;
    return a;
}

std::string normalCall(std::string_view text) {
    std::string call;
    size_t dash = text.find('-');
    std::string_view base = text.substr(0, dash);
    if (base.empty() || base.size() > 6) return {};
    for (char c : base) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
        call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (dash == std::string_view::npos) return call;
    std::string_view ssid = text.substr(dash + 1);
    // A dash must be followed by one or two digits: "NOCALL-" is refused, "NOCALL-07" becomes
    // "NOCALL-7". The length limit also keeps n below 100.
    if (ssid.empty() || ssid.size() > 2) return {};
    int n = 0;
    for (char c : ssid) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
        n = n * 10 + (c - '0');
    }
    if (n > 15) return {};
    // "-0" is the bare call, as on the air.
    return n == 0 ? call : call + "-" + std::to_string(n);
}

namespace {
// Gives -1 when no hop has relayed. No index matches that, so no star is printed and
// parseMonitorLine's back-fill loop does not run.
int lastRelayed(const Frame& f) {
    int last = -1;
    for (size_t i = 0; i < f.path.size(); ++i)
        if (f.path[i].relayed) last = static_cast<int>(i);
    return last;
}
}  // namespace

std::string monitorHeader(const Frame& f, bool aea, bool showPath) {
    if (f.raw) return f.rawText;
    int star = lastRelayed(f);
    std::string h = f.source + ">";
    if (!showPath) return h + f.dest;
    if (aea) {
        for (size_t i = 0; i < f.path.size(); ++i)
            h += f.path[i].call + (static_cast<int>(i) == star ? "*>" : ">");
        return h + f.dest;
    }
    h += f.dest;
    for (size_t i = 0; i < f.path.size(); ++i)
        h += "," + f.path[i].call + (static_cast<int>(i) == star ? "*" : "");
    return h;
}

std::string monitorLine(const Frame& f, bool aea, bool showPath) {
    if (f.raw) return f.rawText;
    return monitorHeader(f, aea, showPath) + ":" + std::string(monitorInfo(f));
}

std::string_view monitorInfo(const Frame& f) {
    std::string_view info = f.info;
    return info.substr(0, info.find_first_of("\r\n"));
}

namespace {
bool takeHop(std::string_view text, Hop& hop) {
    bool star = !text.empty() && text.back() == '*';
    if (star) text.remove_suffix(1);
    hop.call = normalCall(text);
    hop.relayed = star;
    return !hop.call.empty();
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        // Without a further separator the length is huge and substr cuts it at the end. Even empty
        // text gives one part, so callers can read the first element unchecked.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

bool parseMonitorLine(std::string_view line, Frame& f) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    auto parts = split(line.substr(0, colon), '>');
    if (parts.size() < 2) return false;
    // Built apart from f, so every early return leaves the caller's frame as it was.
    Frame g;
    g.source = normalCall(parts[0]);
    if (g.source.empty()) return false;
    std::vector<std::string_view> hops;
    std::string_view dest;
    // One ">" means the TNC-2 form, or AEA without hops, which looks the same. More of them mean
    // AEA, with the destination last.
    if (parts.size() == 2) {
        auto rest = split(parts[1], ',');
        dest = rest[0];
        hops.assign(rest.begin() + 1, rest.end());
    } else {
        dest = parts.back();
        hops.assign(parts.begin() + 1, parts.end() - 1);
    }
    g.dest = normalCall(dest);
    if (g.dest.empty() || hops.size() > kMaxHops) return false;
    for (auto h : hops) {
        Hop hop;
        if (!takeHop(h, hop)) return false;
        g.path.push_back(hop);
    }
    // A "*" on a later hop means every earlier one relayed the frame too.
    int star = lastRelayed(g);
    for (int i = 0; i < star; ++i) g.path[static_cast<size_t>(i)].relayed = true;
    g.info = std::string(line.substr(colon + 1));
    f = std::move(g);
    return true;
}

}  // namespace zolt::kisstnc
