#pragma once
// List screens, paging, the list cursor and the status rows.
namespace zolt {

// The first and last line of a list page on the screen.
struct Page {
    int first = 0, last = 0;
};

struct ScreenState {
    Page latest;  // LATEST, HEARD and DIGIPEATERS page together
    Page posits;
    Page all;
    Page dx;  // DX messages
    // The list cursor: a small circle at (cursorX, cursorY) in pixels; 0 before any list.
    int cursorX = 131;
    double cursorY = 62;
    bool cursorShown = false;
    // Digipeat watch of status row 1.
    double digiWatchTime = 0;
    bool satfacWatch = false;  // satellite-gateway watch mode
    int cycleIndex = 0;        // the entry last shown by + and -
    // First entry of the on-screen help strip on rows 1-3; 0 while the strip is off.
    int helpStripIndex = 0;
};

}  // namespace zolt
