#pragma once
// SETUP WIDE: the cautions, then on "Y" the TNC's alias becomes WIDE for this session.

namespace zolt {
struct Station;
void setWideAlias(Station& s);
}  // namespace zolt
