#pragma once
// Whole files for the map tools. A write replaces the file through the station's own save, so
// a map set written into a station folder never goes through a link planted there.
#include <filesystem>
#include <string>

namespace mapgen {

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& text);

}  // namespace mapgen
