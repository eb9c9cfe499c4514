#pragma once
// The station symbols: one printable character per station, drawn as a small vector picture.
#include <string>

namespace zolt {
struct Station;

// Draws symbol `code` centred at (x, y) in `colour` (0..15). `course` turns the aircraft;
// (x2, y2) is the second corner of an area symbol `l`, whose colour value carries the shape
// type in its last digit and the drawing colour in its tens.
void drawSymbol(Station& s, char code, double x, double y, int colour, double course = 0,
                double x2 = 0, double y2 = 0);

// The chart of all codes 32..126.
void drawSymbolChart(Station& s);

// The black letter and digit glyphs drawn into the numbered and lettered symbols, indexed
// 0..20 ('0'..'9' at 0..9, 'A'..'J' at 11..20; 10 is empty).
const std::string& glyphMacro(int index);

}  // namespace zolt
