#pragma once
// The street-map exchange file: every known position for a street-map program.
namespace zolt {
struct Station;
// Writes "temp.pos" and puts a copy in place of "STREETS.GPS" in one step, so the street-map
// program never reads a half-written file.
void writeStreetsFile(Station& s);
}  // namespace zolt
