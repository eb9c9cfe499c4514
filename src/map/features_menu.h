#pragma once
#include <string_view>

namespace zolt {
struct Station;
// MAP Features: switches one map feature on or off and redraws the map.
void featuresMenu(Station& s);
// The switch a features key toggles (A B C D H L R T W); false for any other key.
bool toggleFeature(Station& s, std::string_view key);
}  // namespace zolt
