#pragma once
// The list screens (LATEST, HEARD, POSITIONS, ALL, DIGIPEATERS, VIEW), their paging and the
// list cursor.
#include <string>
#include <string_view>
#include <vector>

namespace zolt {
struct Station;
struct Page;

void showLatest(Station& s);
void showHeard(Station& s);
// With `onlySymbol`, only the entries of that symbol code ("L": those heard in the last
// 2 hours) are listed.
void showPosits(Station& s, std::string_view onlySymbol = {});
void showAllList(Station& s);
// The ALL screen restricted to one station (its first 9 characters).
void showAllFrom(Station& s, std::string_view who);
void showDigis(Station& s);
void showView(Station& s);
// The VIEW screen's banner on row 25.
void showViewBanner(Station& s);
// The list named by a list key: "L" or ">" LATEST, "H" HEARD, "D" DIGIPEATERS, "P" POSITS,
// "A" ALL. False for any other key.
bool showListFor(Station& s, std::string_view key);

// The last line of the page that starts at `first` (itself corrected into range), with the
// page indicator at row 5 when the list is longer than a page.
int pageRange(Station& s, int& first, int count);
// PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn and Home on a list screen; false when the key is not one
// of them or no list is shown (the map handles it then).
bool pageKey(Station& s, std::string_view key);
// The page start a paging key gives for a list of `count` lines; false for any other key.
bool turnPage(Page& p, std::string_view key, int count);

// Moves the list cursor by `rows` text rows.
void moveListCursor(Station& s, int rows);
// The list index under the cursor, or -1 when the cursor is off rows 6..22.
int listCursorIndex(Station& s, int first);
// A click at screen pixel row y: the cursor moves to that text row when it is one of the
// list's (6..22), as that many Up or Down keys would; the rows moved (0: none, negative up).
int listClick(Station& s, int y);
// Draws the cursor anew at its first row (each list screen does).
void resetListCursor(Station& s, int x);

// Shows a LatestList ("Bcn") or PositList ("Pos") line that has just changed, when its list is
// on the screen; on other screens it goes to row 24 as a one-line log.
void showListLine(Station& s, const std::string& line, std::string_view kind, int first);
// The flag character of a POSITIONS line: T tracked, A alarm, # marked.
char positFlag(const Station& s, int index);

// The FILE command DOS.
void shellToDos(Station& s);

// Prints lines one after another from a row on, the way PRINT fills the screen (wrapping at
// column 80, scrolling from row 24).
void printLines(Station& s, int row, const std::vector<std::string>& lines);

// The common frame of the list screens: clears the screen, names it, and draws the header box.
void listFrame(Station& s, const char* name, int colour);
}  // namespace zolt
