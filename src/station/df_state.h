#pragma once
// State of direction finding: the temporary bearing and the fade-point hunt.

namespace zolt {

struct DfState {
    double dfTime = 0;  // clock reading of a temporary bearing, 0 when there is none
    int fadePass = 0;   // pass of the fade-point hunt: 0 at start, then 1..26
    int fadePoint = 0;  // last fade point within the pass, 0..9
};

}  // namespace zolt
