/*
 * One keyboard step is one read() on the station's key reader.
 */
#include "core/keyboard.h"

#include "core/station.h"

namespace zolt {
void keyboardStep(Station& s) { s.io.keys().read(); }
}  // namespace zolt
