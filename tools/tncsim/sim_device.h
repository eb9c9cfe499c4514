#pragma once
// The in-process simulated TNC as a serial device kind: "sim", "sim:replay=FILE", options
// separated by commas.
namespace zolt::tncsim {
void registerSimDevice();
}  // namespace zolt::tncsim
