/*
 * Returns the version string the build defines, alone or after a program's name.
 */
#include "platform/version.h"

namespace zolt::platform {

const char* programVersion() {
    return ZOLT_VERSION;
}

std::string versionText(const std::string& program) {
    return program + " " + programVersion() + "\n";
}

}  // namespace zolt::platform
