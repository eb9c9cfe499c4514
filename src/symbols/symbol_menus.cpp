/*
 * Lets the operator pick a map symbol with a chain of one-key menus. Each menu is a table of keys
 * and codes; ask shows it, overwrites the running result when the key is listed and hands the key
 * back, by which selectSymbol decides on the next menu. A later menu left unanswered therefore
 * keeps the code of the one before. justOneSymbol puts the chosen code into the map filter and
 * redraws the map or the position list.
 */
#include "symbols/symbol_menus.h"

#include "lists/list_screens.h"
#include "map/plot.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

// Key i of a menu yields code i.
struct SymbolMenu {
    const char* prompt;
    // Both strings must be equally long and in the same order, since ask uses the place in `keys`
    // as the index into `codes`.
    std::string_view keys, codes;
};

const SymbolMenu kTop{"SYMBOLS:  DF, Fire, Latest, Mobiles, Objects, Packet, Structures, WX",
                      "DFLMOPSW", "\\:L....W"};
const SymbolMenu kStructures{"STRUCTURES:  Ant, FireDept, Hospital, QTH, School, VorTac, Yagi@QTH",
                             "AFHQSVY", "rdh-KVy"};
const SymbolMenu kObjects{
    "OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, IOTA, J, Kross, Quake, U, X, Z",
    "0123456789ABCDHIJKQUXZ", "0123456789l!o/)i,+Qu.z"};
const SymbolMenu kMobiles{"MOBILES:  Air Balloon Helo biKe Orbiting Pwrboat Rail Sail Vehicls...",
                          "ABHKOPRSV", "'OXbSs=Y."};
const SymbolMenu kVehicles{
    "VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS..., RV, Truck, Van", "ABCFJLRTV",
    "aU>fj.Rkv"};
const SymbolMenu kLetters{"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ"};
const SymbolMenu kPacket{
    "PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX",
    "[#&]x;-}%"};
const SymbolMenu kWeather{"WEATHER: Cloudy slEEt Fog snOw PrtlyCdy Rain Storms... $unny Wx-rept",
                          "CEFOPRS$W", "(e{*p\".$_"};
const SymbolMenu kStorms{
    "STORMS:  Advisry, Emrgncy, Floods, Gale, Hurricane, torNado, Quake, Tstorm", "AEFGHNQT",
    "<!wg@tQT"};

// Shows the menu and maps its key into `result`; returns the key.
std::string ask(Station& s, const SymbolMenu& menu, std::string& result) {
    std::string k = menuKey(s, menu.prompt);
    // An empty or longer key counts as not listed, so `result` stands.
    size_t at = k.size() == 1 ? menu.keys.find(k[0]) : std::string_view::npos;
    if (at != std::string_view::npos) result = std::string(1, menu.codes[at]);
    return k;
}

}  // namespace

std::string menuKey(Station& s, std::string_view prompt) {
    return menuPrompt(s, prompt);
}

std::string selectSymbol(Station& s, std::string_view start) {
    std::string result(start);
    std::string top = ask(s, kTop, result);
    if (top.empty()) return {};
    if (top == "S") {
        ask(s, kStructures, result);
    } else if (top == "O") {
        ask(s, kObjects, result);
    } else if (top == "P") {
        ask(s, kPacket, result);
    } else if (top == "M") {
        // M, V, L, D runs four menus: the first three each leave '.', the last makes it 'D'.
        if (ask(s, kMobiles, result) == "V" && ask(s, kVehicles, result) == "L")
            ask(s, kLetters, result);
    } else if (top == "W") {
        if (ask(s, kWeather, result) == "S") ask(s, kStorms, result);
    }
    return result;
}

void justOneSymbol(Station& s) {
    auto& m = s.map;
    // Set before the menus, so leaving the first one unanswered removes an earlier filter.
    m.showAll = true;
    std::string code = selectSymbol(s);
    if (code.empty()) return;
    m.showAll = false;
    m.symbolFilter = code;
    // The map and its labels ask for the key that chose the filter, not the menus' last one.
    s.op.lastKey = "J";
    if (s.op.currentScreen == "MAP")
        redrawMap(s);
    else if (s.op.currentScreen == "POSITS")
        showPosits(s, code);
}

}  // namespace zolt
