#include "app/menus.h"
#include "files/backup.h"
#include "forms/text.h"
#include "platform/program_exit.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"

namespace zolt {

void quitCommand(Station& s) {
    auto& g = s.gfx();
    s.op.fileName = "RESTORE.TNC";
    bool haveRestore = s.io.files().exists("RESTORE.TNC");
    g.cls();
    // Shown after the clear, so that it can be read.
    if (!haveRestore) g.printAt(21, 2, "File RESTORE.TNC not found!...");
    const char* text[] = {
        " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
        " command.  To also save a Track History and Beacon log, you must give a name",
        " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
        " and HST files are saved.  Filenames include the date/time as follows:",
        "",
        "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST",
    };
    int row = 1;
    for (const char* line : text) g.printAt(row++, 1, line);
    g.printAt(10, 1, " Hit RETURN to go back to program.  Hit Q to quit..");
    std::string k;
    while (k.empty()) k = waitKey(s, 3600);
    if (k != "q" && k != "Q") {
        g.printAt(12, 1, "ZOLT HAS RESUMED PROCESSING...");
        g.printAt(23, 1, "Enter next ZOLT command...");
        return;
    }
    // The lists are saved before the TNC is given back: when the save fails the station
    // carries on with its lists and its TNC as they were, instead of ending and losing them.
    s.op.errNum = 0;
    quitSaveLists(s);
    if (s.op.errNum != 0) {
        g.printAt(12, 1, "ZOLT HAS RESUMED PROCESSING...");
        g.printAt(23, 1, spaces(80));
        g.printAt(23, 1, "Enter next ZOLT command...");
        return;
    }
    restoreTnc(s);
    throw platform::ProgramExit{0, ""};
}

}  // namespace zolt
