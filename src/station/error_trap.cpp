/*
 * Sorts run-time errors into three outcomes: retry, carry on, or end the program. trapError
 * records the number, counts the error and prints a short notice at the top right; whatever it
 * does not recognise as survivable goes to fatalScreen, which leaves by an exception instead of
 * returning.
 */
#include "station/error_trap.h"

#include "forms/number_form.h"
#include "platform/program_exit.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {
void fatalScreen(Station& s, int code) {
    auto& g = s.gfx();
    g.newline();
    g.print("***");
    g.newline();
    g.print("LM,PM:" + numText(s.op.latestIndex) + numText(s.op.positIndex));
    g.newline();
    g.print("a,I,J,K,fdx,LDx:" + numText(s.tnc.a) + numText(s.tnc.I) + numText(s.tnc.J) +
            numText(s.tnc.K) + numText(s.tnc.fdx) + numText(s.tnc.LDx));
    g.newline();
    g.print("X,Y,X1,Y1" + numText(s.map.X) + numText(s.map.Y) + numText(s.map.X1) +
            numText(s.map.Y1));
    g.newline();
    g.print("A$ " + s.op.answer);
    g.newline();
    g.print("c$ " + s.op.lastSubCommand);
    g.newline();
    g.print("ES$ " + s.op.errorSource);
    g.newline();
    g.print("OOOPS! ERR number " + numText(code) + "  Hit ENTER to return to DOS");
    // Anything but ENTER, including a wait that ends without a key, just starts the next wait, so
    // the diagnostics stay readable.
    for (;;) {
        std::string k = waitKey(s, 3600);
        if (k == "\r") break;
    }
    throw platform::ProgramExit{1, "fatal error " + std::to_string(code)};
}
}  // namespace

bool trapError(Station& s, int code) {
    s.op.errNum = code;
    auto& g = s.gfx();
    g.locate(1, 60);
    s.op.errCount++;
    // Communication errors are settled before the tones, so they never beep.
    switch (code) {
        case err::kDeviceIo:
            g.print("  I/O-glitch-");
            return true;
        case err::kCommOverflow:
            if (!s.cfg.gpsOn) g.print(" Comm-buffer-overflow");
            // The mark is cleared as it is used: this overflow carries on with the next step, and
            // a later one is retried unless the mark has been set again.
            if (s.op.errorSource == "TNCcomms") {
                s.op.errorSource.clear();
                return false;
            }
            return true;
        default:
            break;
    }
    if (!s.cfg.quiet) {
        s.io.speaker().tone(800, 3);
        s.io.speaker().tone(400, 3);
    }
    switch (code) {
        case err::kFileNotFound:
            g.print(s.op.fileName + "-NotFound");
            return false;
        case err::kBadFileNumber:
            g.print(s.op.fileName + "-Bad#");
            return false;
        case err::kBadFileName:
            g.print(s.op.fileName + "-BadName");
            return false;
        // Reports no text, though the tones above have already sounded unless quiet is set.
        case err::kInputPastEnd:
            return false;
        case err::kPathNotFound:
            g.print("ERROR! Check your ZOLT SUBDIRECTORIES");
            return false;
        case err::kSyntax:
            // Leaves the switch instead of returning, so a syntax error ends in the fatal screen,
            // as does any number not listed here.
            g.print("SYNTAX-error");
            break;
        default:
            break;
    }
    fatalScreen(s, code);
    // Not reached, because fatalScreen always throws; it only completes the function's return
    // paths.
    return false;
}

}  // namespace zolt
