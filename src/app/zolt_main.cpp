// zolt: the operator's station.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "symbols/icon.h"
#include "app/startup.h"
#include "kisstnc/kiss_device.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/station_folder.h"
#include "platform/version.h"
#include "sim/sim_device.h"
#include "sim/sim_df.h"
#include "sim/sim_gps.h"
#include "sim/sim_wx.h"
#include "station/station.h"
#include "tnc/gate_link.h"

using namespace zolt;

namespace {
// The desktop icon's picture, drawn as the build draws it: the station's own symbol on a
// station of its own that shows nothing.
std::vector<uint32_t> windowIcon(int size) {
    // The drawing gets a platform of its own with no window and no sound, rooted in the temporary
    // directory, so the operator's data folder plays no part. It is declared before the station
    // that is built on it and so outlives it.
    platform::Platform io(std::make_unique<platform::ManualClock>(),
                          platform::Files(std::filesystem::temp_directory_path()),
                          std::make_unique<platform::HeadlessDisplay>(),
                          std::make_unique<platform::SilentSpeaker>(),
                          std::make_unique<platform::TerminalShell>());
    Station station(io);
    const desktop::Picture symbol = desktop::symbolPicture(station, 'y', 14);
    // No picture gives an empty icon, and the window is still requested.
    if (symbol.width == 0) return {};
    return desktop::iconOfSize(symbol, size, desktop::kEgaPixelAspect).argb;
}
}  // namespace

// Settles everything that can fail before the station exists, then hands over to startStation. The
// exit status is 0 for help, version and a finished folder set-up, 1 when the data folder or the
// window fails, and 2 for a bad option, clock, port, gate or script; after that it is the status
// carried by ProgramExit. Help is tested before errors, and errors before version.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = parseCommandLine(args);
    if (cl.help) {
        std::fputs(usageText("zolt").c_str(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "zolt: %s\n%s", cl.error.c_str(), usageText("zolt").c_str());
        return 2;
    }
    if (cl.version) {
        std::fputs(platform::versionText("zolt").c_str(), stdout);
        return 0;
    }

    auto folder = platform::chooseDataFolder(cl.dataDir, "ZOLT_HOME", ".local/share/zolt");
    const auto shipped = platform::shippedDataFolder();
    // With an error code, exists returns false on failure instead of throwing. The message is only
    // a warning, and the run goes on.
    std::error_code ec;
    if (shipped.empty() && !std::filesystem::exists(folder, ec))
        std::fprintf(stderr, "zolt: the shipped maps and files were not found; %s starts empty\n",
                     folder.string().c_str());
    std::string why;
    platform::FolderRepairs repairs;
    // An explicit folder set-up asks for every missing file; an ordinary start asks for a fill
    // only when there is no map list.
    const auto fill = cl.initFolder ? platform::ShippedFill::EveryMissingFile
                                    : platform::ShippedFill::IfNoMapList;
    if (!platform::prepareDataFolder(folder, shipped, why, &repairs, fill)) {
        std::fprintf(stderr, "zolt: %s\n", why.c_str());
        return 1;
    }
    if (repairs.noShippedData)
        std::fprintf(stderr, "zolt: the shipped maps and files were not found to fill %s\n",
                     folder.string().c_str());
    if (repairs.shippedFiles > 0)
        std::fprintf(stderr, "zolt: added %d shipped files (maps and data) to %s\n",
                     repairs.shippedFiles, folder.string().c_str());
    std::string folderNotice;
    // Two folders A and B give "Made the missing folders A, B". The text is printed here and kept
    // for startUp, which shows it on row 25.
    if (!repairs.madeFolders.empty()) {
        folderNotice = "Made the missing folder";
        folderNotice += repairs.madeFolders.size() > 1 ? "s" : "";
        for (size_t i = 0; i < repairs.madeFolders.size(); ++i)
            folderNotice += (i ? ", " : " ") + repairs.madeFolders[i];
        std::fprintf(stderr, "zolt: %s in %s\n", folderNotice.c_str(), folder.c_str());
    }
    // A folder set-up ends here, before any clock, window or port is opened.
    if (cl.initFolder) return 0;

    std::unique_ptr<platform::Clock> clock =
        platform::makeProgramClock(cl.clockStart, cl.clockRate, why);
    if (!clock) {
        std::fprintf(stderr, "zolt: %s\n", why.c_str());
        return 2;
    }

    std::unique_ptr<platform::Display> display;
    if (cl.headless) {
        display = std::make_unique<platform::HeadlessDisplay>();
    } else {
        platform::WindowOptions options;
        options.smooth = cl.smooth;
        // Set before the next line, which reads it as the size to draw.
        options.iconSize = 64;
        options.icon = windowIcon(options.iconSize);
        display = platform::makeWindowDisplay("ZOLT", why, options);
        if (!display) {
            std::fprintf(stderr, "zolt: no display (%s); run it with --headless\n", why.c_str());
            return 1;
        }
    }
    std::unique_ptr<platform::Speaker> speaker;
    if (!cl.headless) speaker = platform::makeAudioSpeaker();
    // Covers both a headless run and a null result from makeAudioSpeaker, so missing sound does
    // not stop the program as a missing window does.
    if (!speaker) speaker = std::make_unique<platform::SilentSpeaker>();

    // The clock, display and speaker are moved in, so the local pointers are null from here on and
    // later code must go through io.
    platform::Platform io(std::move(clock), platform::Files(folder), std::move(display),
                          std::move(speaker), std::make_unique<platform::TerminalShell>());
    // Has to come before startStation: chooseGraphicsMode then finds EGA refused and takes the
    // 640x200 path.
    if (cl.cga) io.gfx().refuseMode(platform::ScreenMode::Ega);

    // The simulated and KISS devices are registered before the loop below, so that a port
    // specification can name one of them.
    tncsim::registerSimDevice(io.clock());
    kisstnc::registerKissDevice(io.clock());
    simgps::registerSimGpsDevice(io.clock());
    simwx::registerSimWxDevice(io.clock());
    simdf::registerSimDfDevice(io.clock());
    const std::string* specs[2] = {&cl.com1, &cl.com2};
    // n is the port number and the array counts from zero: n = 2 reads specs[1], which is cl.com2.
    for (int n = 1; n <= 2; ++n) {
        auto dev = platform::makeSerialDevice(*specs[n - 1], why);
        if (!dev) {
            std::fprintf(stderr, "zolt: --com%d: %s\n", n, why.c_str());
            return 2;
        }
        io.setCom(n, std::move(dev));
    }
    std::unique_ptr<platform::SerialPort> gatePort;
    GateSettings gateLimits;
    // Without a gate option the first test ends the condition, so openGatePort is not called and
    // gatePort stays null; startConfiguredGate may then open the configured gate.
    if (!cl.gate.empty() && !(gatePort = openGatePort(cl.gate, "", io.files(), gateLimits, why))) {
        std::fprintf(stderr, "zolt: --gate: %s\n", why.c_str());
        return 2;
    }
    if (!cl.script.empty()) {
        auto script = std::make_unique<platform::Script>();
        if (!script->load(cl.script, why)) {
            std::fprintf(stderr, "zolt: %s\n", why.c_str());
            return 2;
        }
        io.setScript(std::move(script));
    }

    // Declared after io, so it is destroyed first, while the platform it refers to still exists.
    Station station(io);
    station.files.folderNotice = folderNotice;
    if (gatePort) {
        // Attached before startStation, so that startConfiguredGate finds a gate and keeps it. The
        // saved text comes from withoutPass and not from the raw argument, because it is copied
        // into the configuration, which SETUP can write out.
        attachGate(station, std::move(gatePort), gateLimits);
        station.gate->saved = withoutPass(cl.gate);
    }
    // Closing the window asks for the quit command, as the Q key does.
    io.display().onCloseRequest = [&io] { io.keys().push("Q"); };
    // startStation does not return; the quit command leaves it by throwing ProgramExit with status
    // 0 and an empty message, so nothing is printed. Catching it here lets the station and
    // platform be destroyed in the normal way as main returns.
    try {
        startStation(station, cl.cfgExtension);
    } catch (const platform::ProgramExit& e) {
        if (!e.message.empty()) std::fprintf(stderr, "zolt: %s\n", e.message.c_str());
        return e.status;
    }
}
