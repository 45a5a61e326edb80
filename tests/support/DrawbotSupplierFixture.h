// A test against the stand-in host's Drawbot supplier: one event context with a small canvas, the
// draw and supplier suites acquired from the host's basic suite, and the context's supplier. The
// log of Drawbot calls starts empty.
#pragma once

#include "HostFixture.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

class DrawbotSupplierTest : public HostTest {
protected:
    void SetUp() override {
        context = host.Drawbot().BeginContext(&canvas);
        const void* p = nullptr;
        ASSERT_EQ(host.BasicSuite()->AcquireSuite(kDRAWBOT_DrawSuite, 1, &p), kSPNoError);
        auto* draw = static_cast<const DRAWBOT_DrawbotSuite1*>(p);
        ASSERT_EQ(host.BasicSuite()->AcquireSuite(kDRAWBOT_SupplierSuite, 1, &p), kSPNoError);
        suite = const_cast<DRAWBOT_SupplierSuite1*>(static_cast<const DRAWBOT_SupplierSuite1*>(p));
        ASSERT_EQ(draw->GetSupplier(host.Drawbot().DrawRefOf(context), &supplier), 0);
        host.Drawbot().ClearCalls();
    }
    void TearDown() override {
        host.Drawbot().EndContext(context);
        host.BasicSuite()->ReleaseSuite(kDRAWBOT_DrawSuite, 1);
        host.BasicSuite()->ReleaseSuite(kDRAWBOT_SupplierSuite, 1);
        HostTest::TearDown();
    }

    lumispan::host::DrawbotCanvas canvas{8, 8};
    PF_ContextH context = nullptr;
    DRAWBOT_SupplierSuite1* suite = nullptr;
    DRAWBOT_SupplierRef supplier = nullptr;
};
