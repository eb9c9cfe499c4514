// desktop-icon: draws the station's desktop icon with the station's own symbol renderer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "symbols/icon.h"
#include "platform/platform.h"
#include "station/station.h"

using namespace zolt;

namespace {
const char* kUsage =
    "Usage: desktop-icon SYMBOL COLOUR SIZE FILE.png\n"
    "  SYMBOL  a station symbol code (one character); COLOUR 0-15; SIZE in pixels\n";
}

// Returns 2 for bad arguments, 1 when the symbol is empty or the file cannot be written, and 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]).size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char code = argv[1][0];
    char* end = nullptr;
    const long colour = std::strtol(argv[2], &end, 10);
    // This must be settled before the size is parsed, because the second strtol reuses end. A
    // number with trailing characters, such as 12x, leaves end on the x and is refused.
    const bool colourOk = *end == '\0' && colour >= 0 && colour <= 15;
    const long size = std::strtol(argv[3], &end, 10);
    if (!colourOk || *end != '\0' || size < 16 || size > 1024) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The renderer needs a whole Station, and that needs a platform. A headless display and a
    // recording speaker let it run without a window or sound. io is declared first so that it
    // outlives the station.
    platform::Platform io(std::make_unique<platform::ManualClock>(),
                          platform::Files(std::filesystem::temp_directory_path()),
                          std::make_unique<platform::HeadlessDisplay>(),
                          std::make_unique<platform::RecordingSpeaker>(),
                          std::make_unique<platform::TerminalShell>());
    Station station(io);
    const desktop::Picture symbol = desktop::symbolPicture(station, code, static_cast<int>(colour));
    if (symbol.width == 0) {
        std::fprintf(stderr, "desktop-icon: symbol %c draws nothing\n", code);
        return 1;
    }
    // The EGA pixel aspect is passed on because the symbol was drawn for pixels that are not
    // square.
    const desktop::Picture icon =
        desktop::iconOfSize(symbol, static_cast<int>(size), desktop::kEgaPixelAspect);
    std::string why;
    if (!platform::writeRgbaPng(argv[4], icon.width, icon.height, icon.argb, why)) {
        std::fprintf(stderr, "desktop-icon: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
