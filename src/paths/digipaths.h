#pragma once
// The saved digipeater paths: thirteen unproto paths under one-key names, and what a path
// must look like for a TNC to take it.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// The key letters of slots 1..13: N, E, S, W, 1NE, 2SE, 3SW, 4NW, Big, Dirct, Hf, Omni, Relay.
constexpr std::string_view kDigipathKeys = "NESW1234BDHOR";
constexpr int kDigipathSlots = 13;
constexpr int kDigipathWidth = 64;  // key, ":" and the path
constexpr int kMaxDigipeaters = 8;

// OPERATIONS Digipath: select a saved path (sent to the TNC at once), save the path in use
// under a key, or list the saved paths.
void selectDigipath(Station& s);

// Why a TNC would refuse `path` as its unproto path ("" when it takes it): 1 to 8 calls of
// 1-6 letters and digits with an optional SSID 0-15, separated by commas or blanks; "NONE"
// alone means no path.
std::string digipathProblem(std::string_view path);
// Sets the TNC's unproto path from command mode ("UNPROTO ZOLT" for NONE).
std::string unprotoCommand(std::string_view path);

}  // namespace zolt
