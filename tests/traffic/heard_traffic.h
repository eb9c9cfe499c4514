#pragma once
// A station called W1ABC with its TNC on COM1, hearing messages on the channel.
#include <gtest/gtest.h>

#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "support/test_station.h"
#include "traffic/messages.h"

namespace zolt::testing {

class HeardTraffic : public ::testing::Test {
  protected:
    void SetUp() override {
        st().tab.PositList[0] = padTo("W1ABC     261200 @261200/4000.00N/07500.00W/", 80);
        t.com1().open(9600);
    }
    Station& st() { return t.st(); }
    TrafficState& tr() { return t.st().traffic; }

    // A monitored message from `from` whose information field is `info`.
    void hear(const std::string& from, const std::string& info) {
        std::string header = from + ">APZ001,RELAY*:";
        receiveMessage(st(), header + info, static_cast<int>(header.size()), padTo(from, 10));
    }
    void press(const std::string& key) {
        t.key(key);
        keyboardStep(st());
    }

    TestStation t;
};

}  // namespace zolt::testing
