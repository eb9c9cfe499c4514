/*
 * Turns the program's arguments into one CommandLine record and holds the help text that describes
 * them. The parser walks the list once from left to right, and an option with a value takes the
 * following argument too. Requests for help, the version or the station folder are just flags for
 * the caller to act on. The first fault ends the walk with its message in error, so the caller has
 * to look there before using the other fields.
 */
#include "app/command_line.h"

#include "app/startup.h"
#include "platform/clock.h"

namespace zolt {

// A repeated option overwrites its earlier value, but of several "/" switches the first one
// counts. What the arguments leave out keeps the defaults of CommandLine.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    bool extensionSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index, so the value is not read again as an argument: in --com1
        // /dev/ttyS0 the path never reaches the "/" branch. With no argument left, the target
        // stays as it was.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                c.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--data") {
            value(c.dataDir);
        } else if (a == "--com1") {
            value(c.com1);
            // Tells an explicit --com1 none from the default, which is also none.
            c.com1Given = true;
        } else if (a == "--com2") {
            value(c.com2);
        } else if (a == "--gate") {
            value(c.gate);
            // rfind from position 0 can match at the start alone, so this is a prefix test. The
            // check of error keeps the "needs a value" message from being replaced.
            if (c.error.empty() && c.gate.rfind("net:", 0) != 0) c.error = "--gate needs net:HOST[:PORT][,pass=CODE]";
        } else if (a == "--init-folder") {
            c.initFolder = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--cga") {
            c.cga = true;
        } else if (a == "--smooth") {
            c.smooth = true;
        } else if (a == "--script") {
            value(c.script);
        } else if (a == "--clock-start") {
            value(c.clockStart);
            double wall = 0;
            // The parse is a check alone: wall is dropped and the text itself stays in clockStart.
            if (c.error.empty() && !platform::parseClockStart(c.clockStart, wall))
                c.error = platform::clockStartError();
        } else if (a == "--clock-rate") {
            std::string r;
            value(r);
            // A missing value leaves r empty; parsing it then could replace the message already
            // set.
            if (c.error.empty()) platform::parseClockRate(r, c.clockRate, c.error);
        } else if (!a.empty() && a[0] == '/') {
            // The configuration extension: the 3 characters after the first "/" switch.
            if (!extensionSeen) c.cfgExtension = configExtension({a});
            // Later "/" switches are accepted and ignored: /ABC /DEF takes its extension from
            // /ABC.
            extensionSeen = true;
        } else {
            c.error = "unknown argument \"" + a + "\"";
        }
        if (!c.error.empty()) break;
    }
    return c;
}

// The program name goes in twice; the rest is fixed text wrapped by hand. Nothing ties it to the
// parser, so a new option or limit has to be entered in both.
std::string usageText(const std::string& program) {
    return "Usage: " + program +
           " [/EXT] [--data DIR] [--com1 DEV] [--com2 DEV] [--gate net:...] [--headless] [--cga]\n"
           "            [--smooth] [--script FILE] [--clock-start \"YYYY-MM-DD HH:MM:SS\"] [--clock-rate N]\n"
           "       " +
           program +
           " [--data DIR] --init-folder\n"
           "\n"
           "  /EXT          use the configuration file CFIG59d.EXT instead of CFIG59d.ZLT\n"
           "  --data DIR    station folder (default $ZOLT_HOME, else ~/.local/share/zolt)\n"
           "  --com1 DEV    device behind COM1: a serial device path, tcp:HOST:PORT, sim,\n"
           "                sim:replay=FILE, none, or a KISS TNC or software modem:\n"
           "                kiss:tcp:HOST:PORT (8001 as a rule) or kiss:/dev/PATH[@BAUD],\n"
           "                or an internet server: net:HOST[:PORT][,pass=CODE][,filter=TEXT]\n"
           "  --com2 DEV    device behind COM2, the same kinds, and for the sensor port\n"
           "                gpsd:HOST:PORT (a GPS served by gpsd), sim-gps[:OPTIONS] (a\n"
           "                simulated GPS), sim-wx[:OPTIONS] (a simulated weather station) or\n"
           "                sim-df[:OPTIONS] (a simulated direction finder)\n"
           "  --gate net:HOST[:PORT][,pass=CODE][,filter=TEXT][,LIMITS]\n"
           "                also run as a gate between the TNC on the air and this server;\n"
           "                LIMITS to the air: interval=S (10 s between packets), hourly=N\n"
           "                (30 packets an hour), wait=S (300 s, then a packet is dropped)\n"
           "                for this run, before the configuration's gate; the pass code is\n"
           "                better in GATE.PAS of the station folder (chmod 600), out of ps\n"
           "  --headless    run without a window (for scripts and servers)\n"
           "  --cga         use the 640x200 screen\n"
           "  --smooth      scale the window's picture smoothly to fill it, instead of by\n"
           "                whole multiples with sharp pixels\n"
           "  --script FILE drive the program from a script (key, type, wait, screenshot,\n"
           "                textdump, exit)\n"
           "  --clock-start start the program's clock at this date and time (1980 to 2099)\n"
           "  --clock-rate  run the program's clock N times faster (N up to 10000)\n"
           "  --init-folder make the station folder (subfolders, shipped maps and files) as a\n"
           "                first start does, and end\n"
           "  --help        show this help\n"
           "  --version     show the version\n"
           "\n"
           "See zolt(1) for the station folder, the devices, scripts and keys.\n";
}

}  // namespace zolt
