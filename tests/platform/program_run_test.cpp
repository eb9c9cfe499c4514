/*
 * Runs real programs and checks that output, error text and exit status arrive separately, and
 * that a program that cannot be started is reported by name.
 */
#include "platform/program_run.h"

#include <gtest/gtest.h>

namespace zolt::platform {
namespace {

TEST(ProgramRun, CollectsOutputMessagesAndStatus) {
    ProgramResult r;
    std::string why;
    // The argument reaches the program as it is: no shell takes it apart.
    ASSERT_TRUE(runProgram("sh",
                           {"-c", "echo \"$ZOLT_TEST_VALUE\" \"$1\"; echo oops >&2; exit 3", "sh",
                            "two words; $(not run)"},
                           {"ZOLT_TEST_VALUE=given"}, r, why))
        << why;
    // The second "sh" in the argument list becomes $0 of the script, so the text with the spaces
    // is $1.
    EXPECT_EQ(r.out, "given two words; $(not run)\n");
    EXPECT_EQ(r.err, "oops\n");
    EXPECT_EQ(r.status, 3);
}

TEST(ProgramRun, AProgramThatIsNotThereIsReported) {
    ProgramResult r;
    std::string why;
    EXPECT_FALSE(runProgram("/nonexistent/program", {}, {}, r, why));
    EXPECT_NE(why.find("/nonexistent/program"), std::string::npos);
}

}  // namespace
}  // namespace zolt::platform
