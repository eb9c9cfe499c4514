#pragma once
// State of the TNC link and the packet decoder.
#include <string>

namespace zolt {

struct TncState {
    // Scratch values of the decoder, shown by the fatal diagnostic screen.
    double a = 0, I = 0, J = 0, K = 0, fdx = 0, LDx = 0;
    std::string pendingPositLine;  // a sensor reading waiting to be stored as the own fix
};

}  // namespace zolt
