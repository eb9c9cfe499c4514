#pragma once
// Fade points of a direction-finding hunt: objects at the map cursor, and the bisectors
// between points of one pass, on which the hidden transmitter lies.

namespace zolt {
struct Station;

// Asks whether a new pass begins and builds the next fade point at the cursor in
// pendingPositLine, as an object this station transmits.
void markFadePoint(Station& s);
// F5: markFadePoint, then the point joins PositList and is stored (its uplink sends it).
void addFadePoint(Station& s);
// PLOTS FadeDF: a circle round every fade point, and for every two points of one pass the
// line between them and its perpendicular bisector.
void plotFadePoints(Station& s);

}  // namespace zolt
