// A test that loads the built module into the stand-in host (and fails on any imbalance the host
// sees at its end, as every HostTest does).
#pragma once

#include <memory>
#include <string>

#include "HostFixture.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

class ModuleTest : public HostTest {
protected:
    void SetUp() override {
        std::string error;
        module = lumispan::host::Module::Load(host, LUMISPAN_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
    }

    std::unique_ptr<lumispan::host::Module> module;
};

inline std::string ReturnMessage(const PF_OutData& out) { return std::string(out.return_msg); }

// The flat sequence record as the host stores it in a project.
inline const std::vector<unsigned char>& FlatSequenceRecord() {
    static const std::vector<unsigned char> bytes = {0x01, 0x4D, 0x53, 0x41, 0x43, 0x00, 0x00, 0x00,
                                                     0x08, 0x00, 0x00, 0x00, 0x00, 0x06, 0x08, 0x00};
    return bytes;
}
