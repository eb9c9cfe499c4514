// The README file viewer: the text files of the README folder, a page at a time, forward only.
#include <deque>
#include <filesystem>

#include "forms/number_form.h"
#include "forms/text.h"
#include "help/help.h"
#include "platform/keyboard.h"
#include "platform/line_reader.h"
#include "station/error_trap.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

constexpr int kPageRows = 22;
constexpr int kListingRows = 14;  // of names, so that the question stays on the screen
constexpr int kTabWidth = 8;
constexpr double kIdleLimit = 300;  // seconds without a key

// The screen rows of one line of the file: tabs expanded, cut into pieces of 80 columns.
// Every other byte is shown as the glyph it stands for, so a file that is not text shows as
// characters and nothing more.
void addRows(std::string_view line, std::deque<std::string>& rows) {
    std::string expanded;
    for (char c : line) {
        if (c == '\t')
            expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
        else
            expanded.push_back(c);
    }
    if (expanded.empty()) rows.emplace_back();
    for (size_t at = 0; at < expanded.size(); at += 80) rows.push_back(expanded.substr(at, 80));
}

void listReadmeFolder(Station& s) {
    auto& g = s.gfx();
    std::vector<std::string> names = s.io.files().list("README\\*");
    int row = g.cursorRow();
    int shown = 0;
    for (const auto& n : names) {
        std::string cell = inZone(std::string(left(n, 13)) + " ");
        if (g.cursorCol() + static_cast<int>(cell.size()) > 81) {
            if (g.cursorRow() - row + 1 >= kListingRows) break;
            g.newline();
        }
        g.print(cell);
        ++shown;
    }
    if (names.empty()) g.print("(the README folder is empty)");
    g.newline();
    if (shown < static_cast<int>(names.size()))
        g.print("... and" + numText(static_cast<double>(names.size()) - shown) + "more");
    g.newline();
}

// Waits for the keys of the viewer: true to go on (with `rows` to show), false for Q. Nothing
// else of the station runs meanwhile, so a viewer left alone gives the station back.
bool nextKeys(Station& s, int& rows) {
    using namespace platform;
    for (;;) {
        std::string k = waitKey(s, kIdleLimit);
        if (k.empty() || k == "q" || k == "Q" || k == "\x1b") return false;
        if (k == extendedKey(scan::PgDn)) {
            rows = kPageRows;
            return true;
        }
        if (k == extendedKey(scan::Down)) {
            rows = 1;
            return true;
        }
        // PgUp and Insert do nothing: the file is read forward only.
    }
}

}  // namespace

std::string readmeFileName(std::string_view answer) {
    std::string name = upper(trim(answer));
    // The viewer shows the README folder and nothing else.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name == "." ||
        name == "..")
        return {};
    int from = std::max(1, static_cast<int>(name.size()) - 4);
    if (find(name, '.', from) == 0) name += ".TXT";
    return "README\\" + name;
}

void readmeViewer(Station& s) {
    auto& g = s.gfx();
    g.cls();
    s.op.currentScreen = "README";
    s.traffic.trafficShown = false;
    for (const char* l :
         {"The following TXT files are available in the ZOLT\\README directory.  You may",
          "select any of these files to review and use the PageUp/Dn and the Up/Dn arrow",
          "keys to scan through the file.  Although you can scan forward at will, you",
          "cannot scan backward but one full page.", ""}) {
        g.print(l);
        g.newline();
    }
    listReadmeFolder(s);

    std::string answer = upper(askLine(s, "Enter filename (or END) ", 64));
    if (trim(answer) == "END") return;
    std::string name = readmeFileName(answer);
    s.op.fileName = name.empty() ? "README\\" + trim(answer) : name;
    std::filesystem::path path;
    int status = platform::kFileBadName;
    if (name.empty() || !s.io.files().resolve(name, path, status)) {
        trapError(s, status);
        return;
    }
    platform::LineReader in(path);
    if (!in.isOpen() || std::filesystem::is_directory(path)) {
        trapError(s, err::kFileNotFound);
        return;
    }

    g.cls();
    g.printAt(25, 1,
              " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.          ");
    frameRow(s, 25, 11);
    g.locate(1, 1);
    std::deque<std::string> pending;
    std::string line;
    int toShow = kPageRows;
    bool first = true;
    for (;;) {
        while (toShow > 0) {
            if (pending.empty()) {
                if (!in.next(line)) return;  // the end: the last page stays on the screen
                s.op.lastSubCommand = "Last line read:" + std::string(left(line, 64));
                addRows(line, pending);
            }
            const std::string& row = pending.front();
            // The line end before each row but the first, so that row 24 is used too; a full
            // row has already moved the cursor on.
            if (!first && (g.cursorCol() <= 80 || row.empty())) g.newline();
            first = false;
            g.print(row);
            pending.pop_front();
            --toShow;
        }
        if (!nextKeys(s, toShow)) return;
    }
}

}  // namespace zolt
