#pragma once
// The equirectangular projection of the view on the screen, and the PositList fields the
// map reads.
#include <string>
#include <string_view>

#include "station/posit_numbers.h"

namespace zolt {
struct Station;

// Recomputes mapScale, cosLat, xFactor and pixPerDeg for the current centre and range.
void updateProjection(Station& s);
double latToY(const Station& s, double lat);
double lonToX(const Station& s, double lon);

// Position, symbol, motion and stamps of a PositList line.
using PositFields = PositNumbers;
PositFields decodePosit(std::string_view line);
// The same of a line that may be one of PositList's: then the numbers kept beside it.
const PositFields& positFieldsOf(Station& s, const std::string& line, PositFields& scratch);
// The PositList index of a line that is one of PositList's own, else -1.
int positIndexOf(const Station& s, const std::string& line);

// Degrees and minutes of the absolute value, minutes to hundredths: "38" + between + "17.50"
// with two degree digits.
std::string degreesMinutesText(double value, int degreeDigits, std::string_view between);

// Hours since a DDHHMM stamp (0..48), with the zone mark of its field: 'Z'/'z' Zulu, '@',
// '*' or '/' local, anything else the station clock's own zone.
double stampAge(Station& s, std::string_view ddhhmm, char zoneMark);
// The same of a stamp already read as hours (stampHours).
double stampAgeOfHours(Station& s, double hours, char zoneMark);

// Entries 1..positCount of PositList in use.
int positCountOf(const Station& s);

// Clips a segment to the screen (with a small margin); false when nothing of it is visible.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double height);

}  // namespace zolt
