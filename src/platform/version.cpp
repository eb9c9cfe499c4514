/*
 * Joins a program's name, the build's ZOLT_VERSION and a fixed licence notice into one text.
 */
#include "platform/version.h"

namespace zolt::platform {

const char* programVersion() {
    // The macro has to expand to a string that outlives the call, as only its pointer is returned.
    return ZOLT_VERSION;
}

std::string versionText(const std::string& program) {
    return program + " " + programVersion() +
           "\n"
           "Copyright (C) 2026-2027 the ZOLT developers\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace zolt::platform
