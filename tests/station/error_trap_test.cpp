/*
 * Checks how trapError treats different error codes, by its return value, the notice on the screen
 * and the tones. File errors return false with a notice at column 60 and two tones; serial errors
 * return true without tones, unless the error source names the TNC talk. The codes tried last show
 * diagnostics and leave by a ProgramExit exception.
 */
#include "station/error_trap.h"

#include <gtest/gtest.h>

#include "forms/number_form.h"
#include "platform/program_exit.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

TEST(ErrorTrap, FileErrorsPrintTheNameAndLetTheCallerGoOn) {
    struct Case {
        int code;
        const char* shown;
    } cases[] = {
        {err::kFileNotFound, "MAPS\\X.MAP-NotFound"},
        {err::kBadFileNumber, "MAPS\\X.MAP-Bad#"},
        {err::kBadFileName, "MAPS\\X.MAP-BadName"},
        {err::kPathNotFound, "ERROR! Check your ZOLT SUBDIRECTORIES"},
    };
    for (const auto& c : cases) {
        testing::TestStation t;
        auto& s = t.st();
        s.op.fileName = "MAPS\\X.MAP";
        EXPECT_FALSE(trapError(s, c.code));
        EXPECT_EQ(s.op.errNum, c.code);
        EXPECT_EQ(s.op.errCount, 1);
        // A long notice at column 60 runs on into row 2, as it does on the real screen.
        std::string shown = t.row(1).substr(59) + t.row(2);
        // Only the length of the expected text is compared. The longest, of 37 characters, fills
        // the 21 columns left in row 1 and puts 16 into row 2.
        EXPECT_EQ(shown.substr(0, std::string(c.shown).size()), c.shown) << c.code;
        // Fatal, because the next lines index both tones.
        ASSERT_EQ(t.speaker().tones.size(), 2u);
        EXPECT_EQ(t.speaker().tones[0].frequency, 800);
        EXPECT_EQ(t.speaker().tones[1].frequency, 400);
    }
}

TEST(ErrorTrap, InputPastEndIsSilentButCounted) {
    testing::TestStation t;
    EXPECT_FALSE(trapError(t.st(), err::kInputPastEnd));
    EXPECT_EQ(t.st().op.errNum, err::kInputPastEnd);
    EXPECT_EQ(t.row(1).substr(59), std::string(21, ' '));
}

TEST(ErrorTrap, QuietSilencesTheErrorTones) {
    testing::TestStation t;
    t.st().cfg.quiet = true;
    trapError(t.st(), err::kFileNotFound);
    EXPECT_TRUE(t.speaker().tones.empty());
}

TEST(ErrorTrap, SerialErrorsRetryExceptWhileTalkingToTheTnc) {
    testing::TestStation t;
    auto& s = t.st();
    EXPECT_TRUE(trapError(s, err::kDeviceIo));
    EXPECT_NE(t.row(1).find("I/O-glitch-"), std::string::npos);
    EXPECT_TRUE(trapError(s, err::kCommOverflow));
    EXPECT_NE(t.row(1).find("Comm-buffer-overflow"), std::string::npos);
    // With this source set the same overflow returns false, and trapError clears the source, so
    // the setting holds for one error.
    s.op.errorSource = "TNCcomms";
    EXPECT_FALSE(trapError(s, err::kCommOverflow));
    EXPECT_EQ(s.op.errorSource, "");
    EXPECT_TRUE(t.speaker().tones.empty());
}

TEST(ErrorTrap, OverrunsOfTheGpsPortAreNotShown) {
    testing::TestStation t;
    t.st().cfg.gpsOn = true;
    trapError(t.st(), err::kCommOverflow);
    EXPECT_EQ(t.row(1).find("Comm-buffer-overflow"), std::string::npos);
}

TEST(ErrorTrap, OtherErrorsShowTheDiagnosticsAndEndAfterEnter) {
    for (int code : {err::kSyntax, 13}) {
        testing::TestStation t;
        auto& s = t.st();
        s.op.answer = "Q";
        // Queued beforehand, since trapError waits for ENTER before it ends the program.
        t.type("x\r");
        // The station lives outside the try block, so its screen can still be read after the
        // exception has left trapError.
        try {
            trapError(s, code);
            FAIL() << "the trap returned";
        } catch (const platform::ProgramExit& e) {
            EXPECT_EQ(e.status, 1);
        }
        std::string screen = t.screen();
        EXPECT_NE(screen.find("***"), std::string::npos);
        EXPECT_NE(screen.find("LM,PM:"), std::string::npos);
        EXPECT_NE(screen.find("a,I,J,K,fdx,LDx:"), std::string::npos);
        EXPECT_NE(screen.find("A$ Q"), std::string::npos);
        EXPECT_NE(screen.find("OOOPS! ERR number " + numText(code) + "  Hit ENTER"),
                  std::string::npos);
        // Both sides are truth values: the syntax notice must appear for kSyntax and must be
        // absent for 13.
        EXPECT_EQ(screen.find("SYNTAX-error") != std::string::npos, code == err::kSyntax);
        EXPECT_EQ(t.io().keys().size(), 0u);  // the "x" was passed over, ENTER ended it
    }
}

}  // namespace
}  // namespace zolt
