#pragma once
#include <cstdint>
#include <random>

namespace zolt::platform {

// The program's random numbers, reseeded from the clock as the station does.
class Random {
  public:
    void seed(double clockReading) { engine_.seed(static_cast<uint32_t>(clockReading * 18.2)); }
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }  // [0,1)

  private:
    std::mt19937 engine_{12345};
};

}  // namespace zolt::platform
