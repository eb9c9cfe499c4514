/*
 * Lets the operator pick, save or list unproto paths kept in one-key slots, and programs the TNC
 * with a picked one. A slot holds the key, a colon and the path, so "R:RELAY" is found by its
 * first letter and its path starts at column 3. Both saving and selecting pass the path through
 * digipathProblem first, and a problem text ends the operation with a message on the prompt row.
 * An accepted selection becomes cfg.unprotoPath and goes out through sendPath, which needs the TNC
 * link and takes some time in waits.
 */
#include "paths/digipaths.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "forms/text.h"
#include "lists/status_rows.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/tnc_link.h"

namespace zolt {

namespace {

bool isCallChar(char c) {
    // isalnum is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// A call as a TNC takes it: 1-6 letters and digits, optionally "-" and an SSID 0-15.
bool isCall(std::string_view call) {
    // Without a dash, find gives npos and substr takes the whole text as the base. With "RELAY-15"
    // the base is "RELAY" and the SSID "15".
    size_t dash = call.find('-');
    std::string_view base = call.substr(0, dash);
    if (base.empty() || base.size() > 6) return false;
    for (char c : base)
        if (!isCallChar(c)) return false;
    if (dash == std::string_view::npos) return true;
    std::string_view ssid = call.substr(dash + 1);
    // Two digits at most, so n stays below 100 and a second dash as in "A-1-2" fails here or at
    // the digit test.
    if (ssid.empty() || ssid.size() > 2) return false;
    int n = 0;
    for (char c : ssid) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n <= 15;
}

void refuse(Station& s, const std::string& why) {
    promptRow(s);
    s.gfx().print("DIGIPATH REFUSED: " + why);
}

void savePath(Station& s) {
    std::string k =
        menuPrompt(s, "SAVE WHICH?  N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay");
    // The length test comes first because k[0] needs a character, and a longer answer must not
    // match by its first letter. Slots count from 1, so 0 can stand for no match.
    size_t at = k.size() == 1 ? kDigipathKeys.find(k[0]) : std::string_view::npos;
    int slot = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    auto& sets = s.cfg.DigipathSets;
    if (slot > 0) {
        std::string path = trim(s.cfg.unprotoPath);
        std::string text = k + ":" + path;
        // A slot keeps what it had rather than a path the TNC would refuse, or one cut short.
        std::string problem = digipathProblem(path);
        if (!problem.empty()) return refuse(s, problem);
        // The key and colon count towards the width, which leaves 62 characters for the path.
        if (static_cast<int>(text.size()) > kDigipathWidth)
            return refuse(s, "too long to save (" + std::to_string(kDigipathWidth - 2) +
                                 " characters at most)");
        sets[slot] = padTo(text, kDigipathWidth);
    }
    promptRow(s);
    s.gfx().print("LOADED " + rtrim(sets[slot]));
}

void listPaths(Station& s) {
    auto& g = s.gfx();
    g.cls();
    s.traffic.trafficShown = false;
    s.op.currentScreen = "DIGipath";
    g.fillBox(0, 0, 639, static_cast<int>(32 * s.op.aspectY), 9);
    g.printAt(2, 3, " DIGIPEATER PATHS SAVED ");
    int row = 4;
    for (int i = 1; i <= kDigipathSlots; ++i) {
        std::string text = rtrim(s.cfg.DigipathSets[i]);
        if (!text.empty()) g.printAt(row++, 1, text);
    }
}

void sendPath(Station& s, const std::string& path) {
    // UNPROTO is a command, so Ctrl-C has to take the TNC out of converse mode first; "conv" puts
    // it back afterwards. The waits give it time to follow, with 3 ms more for each path
    // character: 20 characters add 0.06 s.
    sendTncRaw(s, kCtrlC);
    tncWait(s, 0.1);
    sendTnc(s, unprotoCommand(path));
    tncWait(s, 0.1);
    tncWait(s, 0.003 * static_cast<double>(path.size()));
    sendTnc(s, "conv");
}

}  // namespace

std::string digipathProblem(std::string_view path) {
    std::string p = trim(path);
    if (p.empty()) return "no path";
    if (upper(p) == "NONE") return {};
    for (char c : p)
        if (!isCallChar(c) && c != '-' && c != ',' && c != ' ')
            return "the TNC does not take the character \"" + std::string(1, c) + "\"";
    std::vector<std::string> calls;
    // The bound is <= so that a trailing comma is noticed: for "A," the second pass starts at 2,
    // the size, finds an empty field and refuses the path.
    for (size_t start = 0; start <= p.size();) {
        size_t comma = std::min(p.find(',', start), p.size());
        std::string field = trim(std::string_view(p).substr(start, comma - start));
        if (field.empty()) return "an empty call between commas";
        // Splits the field at blanks; several blanks in a row give blank == i and add no call.
        for (size_t i = 0; i < field.size();) {
            size_t blank = std::min(field.find(' ', i), field.size());
            if (blank > i) calls.push_back(field.substr(i, blank - i));
            i = blank + 1;
        }
        start = comma + 1;
    }
    for (const auto& c : calls)
        if (!isCall(c)) return c + " is not a call a TNC takes";
    if (static_cast<int>(calls.size()) > kMaxDigipeaters)
        return "more than " + std::to_string(kMaxDigipeaters) + " digipeaters";
    return {};
}

std::string unprotoCommand(std::string_view path) {
    std::string p = trim(path);
    if (upper(p) == "NONE") return "UNPROTO ZOLT";
    return "UNPROTO ZOLT VIA " + p;
}

void selectDigipath(Station& s) {
    std::string k =
        menuPrompt(s, "SELECT: N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay, (List,saVe)");
    if (k == "V") return savePath(s);
    if (k == "L") return listPaths(s);
    if (k.size() != 1) return;  // ENTER, a timeout or a function key: no choice was made
    int slot = 0;
    // Matches the letter stored in the slot itself, not its place in kDigipathKeys; the first
    // match ends the search.
    for (int i = 1; i <= kDigipathSlots && slot == 0; ++i)
        if (left(s.cfg.DigipathSets[i], 1) == k) slot = i;
    if (slot == 0) {
        promptRow(s);
        s.gfx().print("NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.");
    } else {
        std::string path = rtrim(colsFrom(s.cfg.DigipathSets[slot], 3));
        // Checked before anything changes, so a refused slot leaves both unprotoPath and the TNC
        // as they were.
        std::string problem = digipathProblem(path);
        if (problem.empty()) {
            s.cfg.unprotoPath = path;
            sendPath(s, path);
        } else {
            refuse(s, problem);
        }
    }
    statusRow24(s);
}

}  // namespace zolt
