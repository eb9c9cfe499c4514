#pragma once
// The symbol selection menus: a category, then the symbol, each one key on the bottom row.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// The one-key menu of the bottom row: the key in upper case, "" for ENTER or after 20 s.
std::string menuKey(Station& s, std::string_view prompt);
// Runs the menus and returns the chosen symbol code, or "" when no key answered the first
// menu. A key a menu does not list leaves the result as it was, which starts as `start`.
std::string selectSymbol(Station& s, std::string_view start = {});
// The J key: shows only the stations with one symbol ("L": those heard in the last 2 hours).
void justOneSymbol(Station& s);

}  // namespace zolt
