/*
 * Fills the screen with advice on choosing an unproto path, with a middle part that depends on
 * whether the station is set to HF. The text is held in fixed tables printed one after another
 * with a single running row, so the length of one table decides where the next begins. As it
 * stands, 14 general lines, 5 band lines and 3 closing lines take rows 1 to 22.
 */
#include "paths/path_advice.h"

#include "station/station.h"

namespace zolt {

namespace {

constexpr const char* kAdvice[] = {
    " UNPROTO DIGIPEATER CONSIDERATIONS:",
    "",
    " ZOLT sets your ALIAS to RELAY and your Unproto path to ZOLT VIA RELAY  so that",
    " all NEW  users report their position via their neighbors.  This should only be",
    " TEMPORARY until you find your best DIGI (or neighbor), then use its exact CALL",
    " not RELAY.  Mature ZOLT nets should install permanent wide area digipeaters to",
    " simplify the network. Dedicated wide area ZOLT DIGI's should have the alias of",
    " WIDE so that mobiles can go area to area using WIDE without changin their digi",
    " path.  ZOLT connectivity can be tailored to any topology by using combinations",
    " of exact CALLs or generic RELAY and WIDE calls.  YOU  are responsible for your",
    " own best path.  AVOID the generic calls, if you can, because some users midway",
    " between two RELAYS/WIDEs will ALWAYS hear collisions.  Similarly, WIDEs should",
    " be widely separated.  Use the TAB key to show your current UNPROTO path.",
    "",
};

constexpr const char* kHf[] = {
    " ON HF - On HF, ZOLT sets all aliases to ECHO, so that users with RELAY still",
    "         in their Unproto paths do not QRM the whole country!",
    "       - To fill in your skip zone, go VIA a strong DX station CALL.",
    "",
    " CRISIS- Go via ECHO.  But ONLY for emergency or ABSOLUTE necessity!",
};

// Must have as many lines as kHf: showPathAdvice picks one of the two by reference, which compiles
// as a loop range only while both arrays have the same type, and the length is part of that type.
constexpr const char* kVhf[] = {
    " NEW NETS   - Set VIA path to CALL,RELAY to get broader coverage beyond CALL.",
    "            - Set to RELAY,CALL to cover your neighborhood and toward CALL.",
    " ZOLT DIGI  - Use DIGIcall (or use WIDE if you are midway between two WIDEs)",
    "            - Never use WIDE,RELAY or maximum QRM results and no one decodes it!",
    " Mobiles    - Mobiles can go via WIDE or WIDE,WIDE for maximum range",
};

constexpr const char* kClosing[] = {
    "",
    " Now the OPS-DIGIpath command allows you to save up to 13 different digi paths.",
    " This allows you to select the best path (minimum QRM) with a single keystroke!",
};

}  // namespace

void showPathAdvice(Station& s) {
    auto& g = s.gfx();
    g.cls();
    // The screen has just been wiped, so the record of what it shows is changed along with it.
    s.traffic.trafficShown = false;
    s.op.currentScreen = "VIA";
    int row = 1;
    for (const char* line : kAdvice) g.printAt(row++, 1, line);
    const auto& band = s.cfg.hfBand ? kHf : kVhf;
    for (const char* line : band) g.printAt(row++, 1, line);
    for (const char* line : kClosing) g.printAt(row++, 1, line);
    // Drawn after the text so the frame lies on top of it; the corners are the last pixels inside
    // the screen, hence the -1.
    g.box(0, 0, platform::Graphics::kWidth - 1, g.height() - 1, 14);
}

}  // namespace zolt
