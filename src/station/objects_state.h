#pragma once
// The uplink schedule of own objects and the net-control cycle. The per-entry due times and
// intervals run parallel to PositList (tables.h: positXmitTime, positXmitInterval).
namespace zolt {

struct ObjectsState {
    // The next scheduled object transmission (the status row's " O" countdown), and whether an
    // uplinked or killed object exists at all; both are rebuilt by every transmit pass.
    double objNextTime = 0;
    bool objPending = false;
    // Net control: 0 off, else the PositList index after which the next search starts.
    int netconIndex = 0;
    float netconPeriod = 0;  // seconds between transmissions
    double netconLastTime = 0;
};

}  // namespace zolt
