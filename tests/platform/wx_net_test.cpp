/*
 * Steps through argument lists with InstrumentArgs::take, which reports by its result whether an
 * option is one of its own and by why whether its value was bad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wx_net.h"

namespace zolt::platform {
namespace {

TEST(InstrumentArgs, TakesTheSharedOptionsAndTheirValues) {
    std::vector<std::string> args = {"--listen", "7003",    "--bearing", "90",
                                     "--pty",    "--count", "5",         "--stdout"};
    InstrumentArgs a;
    std::vector<std::string> left;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string why;
        // A refused argument leaves i where it is. For an accepted option with a value, take moves
        // i on to that value, so 7003 and 5 never land in left.
        if (!a.take(args, i, why)) left.push_back(args[i]);
        EXPECT_EQ(why, "");
    }
    EXPECT_EQ(left, (std::vector<std::string>{"--bearing", "90"}));
    EXPECT_TRUE(a.listen && a.pty && a.toStdout);
    EXPECT_EQ(a.port, 7003);
    EXPECT_EQ(a.count, 5);

    // The first entry spells out its type because the loop cannot deduce one from bare braces.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--listen", "70000"},
                                         {"--listen", "x"},
                                         {"--listen"},
                                         {"--count", "-1"},
                                         {"--count", "5s"}}) {
        size_t i = 0;
        std::string why;
        InstrumentArgs b;
        // A bad or absent value still counts as taken; only why tells it from success.
        EXPECT_TRUE(b.take(bad, i, why));
        EXPECT_NE(why, "") << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
}

}  // namespace
}  // namespace zolt::platform
