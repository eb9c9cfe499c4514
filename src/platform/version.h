#pragma once
// The one version number of all the programs, set by the build.
#include <string>

namespace zolt::platform {

const char* programVersion();
// What --version prints: "NAME VERSION" on the first line, then the copyright and licence.
std::string versionText(const std::string& program);

}  // namespace zolt::platform
