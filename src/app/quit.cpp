#include <utility>

#include "app/menus.h"
#include "files/backup.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "map/plot.h"
#include "platform/program_exit.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"
#include "traffic/bulletins.h"

namespace zolt {

namespace {
// Back from the quit text: the screen that was shown, drawn afresh, so that nothing of the
// text stays under what is plotted or listed next. Screens that cannot be drawn again say
// that the station goes on.
void showScreenAgain(Station& s, const std::string& screen) {
    // The list screens by the keys that show them.
    static const std::pair<const char*, const char*> kListKeys[] = {
        {"LSL", "L"}, {"LSH", "H"}, {"LSD", "D"}, {"POSITS", "P"}, {"ALL", "A"}};
    for (const auto& [name, key] : kListKeys)
        if (screen == name) {
            showListFor(s, key);
            return;
        }
    if (screen == "MAP") {
        redrawMap(s);
    } else if (screen == "VIEW") {
        showView(s);
    } else if (screen == "BLTNS") {
        showBulletins(s);
    } else {
        auto& g = s.gfx();
        g.cls();
        s.op.currentScreen = "OTHR";
        g.printAt(12, 1, "ZOLT HAS RESUMED PROCESSING...");
        g.printAt(23, 1, "Enter next ZOLT command...");
    }
}
}  // namespace

void quitCommand(Station& s) {
    auto& g = s.gfx();
    const std::string shown = s.op.currentScreen;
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
        showScreenAgain(s, shown);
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
