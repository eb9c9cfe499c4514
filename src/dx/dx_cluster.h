#pragma once
// DX cluster mode.
namespace zolt {
struct Station;
void dxIdleStep(Station& s);
}  // namespace zolt
