// A test that runs against the stand-in host and fails on any leaked handle, unbalanced lock or
// unreleased suite left at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumispan_host/Host.h"

class HostTest : public ::testing::Test {
protected:
    void TearDown() override {
        const std::vector<std::string> problems = host.Problems();
        for (const auto& p : problems) {
            ADD_FAILURE() << "host balance: " << p;
        }
    }

    lumispan::host::Host host;
};
