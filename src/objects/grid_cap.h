#pragma once
// The CAP grid: the 15-minute cells of the aeronautical sectional charts, from CAPGRID.dat.
namespace zolt {
struct Station;

// Reads CAPGRID.dat into the CAP grid table unless it is loaded already.
void loadCapGrid(Station& s);

// PLOTS CAP (and the replay's Grid key): the cell lines at 64 miles and less, the chart
// outlines and names on the map, and the numbers of the cursor's chart's cells.
void drawCapGrid(Station& s);
}  // namespace zolt
