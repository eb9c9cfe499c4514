/*
 * Asks the operator to confirm a change of the TNC's alias, then makes it. The cautions fill a
 * cleared screen and one line is read; only "Y" goes on to the TNC. The TNC is brought to command
 * mode, given its commands one at a time and returned to converse mode. After that the own line in
 * PositList and s.op.myAlias are updated to match, so the program's record follows the commands
 * sent.
 */
#include "paths/wide_alias.h"

#include <string>

#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/tnc_link.h"

namespace zolt {

namespace {

// Seventeen lines, printed on rows 1 to 17. The question stands at row 18, so one more line here
// would be overwritten by it.
constexpr const char* kCautions[] = {
    "",
    "",
    " You may now set your ALIAS to WIDE for this session. As long as you never hit",
    " Alt-S (SETUP and Init), your alias will remain as  WIDE  after you exit ZOLT.",
    " Your station symbol will be GREEN to show that you have a WIDE alias.",
    "",
    " This capability was added so that some  WELL SITUATED  stations that also run",
    " ZOLT can serve as WIDE area digipeaters temporarily.  It should be noted that",
    " too many WIDE's can really screw up the NET!  So use this feature cautiously.",
    " Be sure your  ZOLT NETWORK GURU's understand that you are setting to WIDE and",
    " that everyone agrees that it is best for the network.    This  is  important,",
    " since no one can easily tell that you are WIDE!",
    "",
    " Now that you understand these cautions,  and  you proceed to set your station",
    " as WIDE, then you should use the WIDE command each time you startup ZOLT  and",
    " probably just before you QUIT.  Don't forget, hi. Others now depend on you...",
    "",
};

void frameScreen(Station& s, int colour) {
    auto& g = s.gfx();
    g.box(0, 0, platform::Graphics::kWidth - 1, g.height() - 1, colour);
}

void command(Station& s, const char* text) {
    sendTnc(s, text);
    tncWait(s, 0.02);
}

}  // namespace

void setWideAlias(Station& s) {
    auto& g = s.gfx();
    g.cls();
    // Not the map any more: stations heard meanwhile must not be drawn over the cautions.
    s.op.currentScreen = "OTHR";
    s.traffic.trafficShown = false;
    int row = 1;
    for (const char* line : kCautions) g.printAt(row++, 1, line);
    frameScreen(s, 11);
    g.printAt(18, 2, "PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)");
    g.locate(18, 64);
    // Any other answer, an empty one included, sends nothing and changes neither the own line nor
    // the alias.
    if (readLine(s, 8) == "Y") {
        g.printAt(18, 64, "Y");
        g.printAt(20, 2,
                  "YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using Ctrl-T");
        g.printAt(21, 2, "and set MYA RELAY, or hit ctrl-I to re-initialize your TNC.");
        // Ctrl-C leaves converse mode; without it the lines below would go out as packet text
        // instead of being obeyed. For the same reason "conv" has to be the last command.
        sendTncRaw(s, kCtrlC);
        tncWait(s, 0.02);
        command(s, "MYA WIDE");
        // With today's forms the TNC digipeats only from here on.
        if (s.cfg.todayForms) command(s, "DIGi on");
        command(s, "conv");
        g.printAt(1, 60, spaces(21));
        s.tab.PositList.edit(0, [](std::string& own) {
            // Padding comes first so that the comment field from column 45 exists even in a short
            // line.
            own = padTo(own, kPositLen);
            putField(own, 45, kPositLen, "WIDE area ZOLT digi (manually set) ");
        });
        s.op.myAlias = "WIDE";
    }
    frameScreen(s, 14);
}

}  // namespace zolt
