// trasko: rewrites backup files of the old layout in the line-tagged layout.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bkconvert/dialogue.h"
#include "platform/files.h"
#include "platform/station_folder.h"
#include "platform/terminal.h"
#include "platform/version.h"

using namespace zolt;

// Arguments are taken in order, and --help or --version ends the run as soon as it is reached,
// even after a --data. Exit status 2 means a bad argument; once the dialogue runs, its own status
// is passed on.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(
                "Usage: trasko [--data DIR]\n"
                "\n"
                "Asks for a folder and then for the backup files to convert; each NAME.BK of the\n"
                "old layout is written as NAME.NEW in the line-tagged layout. Answers are read\n"
                "line by line from standard input. Folders are DOS paths in the station folder,\n"
                "which stands for \\ZOLT (so the default \\ZOLT\\BAKS is its BAKS folder).\n"
                "  --data DIR  the station folder (default $ZOLT_HOME, else ~/.local/share/zolt)\n"
                "  --help      show this help\n"
                "  --version   show the version\n"
                "\n"
                "See trasko(1) for the questions, the two layouts and examples.\n",
                stdout);
            return 0;
        }
        if (args[i] == "--version") {
            std::fputs(platform::versionText("trasko").c_str(), stdout);
            return 0;
        }
        // --data takes the next argument whatever it looks like, and ++i steps over it. As the
        // last argument it has no value and falls to the error below. When it is given twice, the
        // later folder counts.
        if (args[i] == "--data" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else {
            std::fprintf(stderr, "trasko: unknown or incomplete argument \"%s\" (see --help)\n",
                         args[i].c_str());
            return 2;
        }
    }
    // dataDir is still empty when no --data was given, which leaves the choice to the environment
    // variable or the default under the home folder.
    platform::Files files(platform::chooseDataFolder(dataDir, "ZOLT_HOME", ".local/share/zolt"));
    return bkconvert::runConverter(files, std::cin, std::cout, platform::stdoutIsTerminal());
}
