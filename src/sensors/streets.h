#pragma once
// The street-map exchange file.
namespace zolt {
struct Station;
void writeStreetsFile(Station& s);
}  // namespace zolt
