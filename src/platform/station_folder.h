#pragma once
#include <filesystem>
#include <string>

namespace zolt::platform {

// The folder a program keeps its files in: `given`, else $<envName>, else `fallback` under
// the home folder.
std::filesystem::path chooseDataFolder(const std::string& given, const char* envName,
                                       const std::string& fallback);
// Creates the folder on first use and fills it from the shipped data; a folder that exists
// is used as it is. False with `why` set on failure.
bool prepareDataFolder(const std::filesystem::path& folder, const std::filesystem::path& shipped,
                       std::string& why);
// Where the shipped data of the programs lives: $ZOLT_SHARE, else the folder they were built
// from.
std::filesystem::path shippedDataFolder();

}  // namespace zolt::platform
