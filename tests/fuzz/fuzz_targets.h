#pragma once
// Fuzz entry points: each takes any bytes and aborts only when an invariant of its reader
// breaks. libFuzzer calls them through the fuzz programs; the corpus test runs them too.
#include <cstddef>
#include <cstdint>

namespace zolt::fuzz {
// Bytes as a modem sends them over KISS, through the kiss: device and the AX.25 decoder.
int fuzzKissAx25(const uint8_t* data, size_t size);
// Monitored lines, one per CR or LF, through the station's reception (bulletins, mail,
// queries, grid squares).
int fuzzTrafficLines(const uint8_t* data, size_t size);
// Bytes of a GPS receiver on the sensor port, the same as another station's relayed sentence
// and as a gpsd stream.
int fuzzNmea(const uint8_t* data, size_t size);
// Bytes of a weather station, as a raw weather packet and as the NWS files.
int fuzzWeather(const uint8_t* data, size_t size);
// Lines of a monitored channel carrying object reports, through the station's decoder.
int fuzzObjectReport(const uint8_t* data, size_t size);
// A track history file, replayed on the map.
int fuzzTrackFile(const uint8_t* data, size_t size);
// A prefix table (up to the first NUL) and monitored lines after it, through DX cluster mode.
int fuzzDxClusterLines(const uint8_t* data, size_t size);
// A find answer (the first line) and a README file (the rest) through find and the viewer.
int fuzzHelpInput(const uint8_t* data, size_t size);
// One of the two above, as the first byte picks.
int fuzzDxHelp(const uint8_t* data, size_t size);
// Bytes from a direction finder on the sensor port, NUL between two polls; the first byte
// chooses the unit design, the GPS course and the refresh period.
int fuzzDirectionFinder(const uint8_t* data, size_t size);
// A saved digipeater path as the configuration file brings it, selected and then saved.
int fuzzSavedDigipath(const uint8_t* data, size_t size);
}  // namespace zolt::fuzz
