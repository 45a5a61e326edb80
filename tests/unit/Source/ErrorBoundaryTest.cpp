// The two ladders that turn what a command throws into the host's error code. Paths of the effect
// that throw these kinds come with later parts (handle locks, Drawbot holders); the ladders are
// driven here by bodies that throw each kind.
#include "ErrorBoundary.h"

#include <functional>
#include <new>
#include <string>

#include "AEGPObjects.h"
#include "DrawbotSuite.h"
#include "HostFixture.h"

namespace {

// One thrown kind and what each ladder makes of it.
struct Row {
    const char* what;
    std::function<PF_Err()> body;
    PF_Err atEntry;          // EffectMain's edge
    const char* message;     // return_msg afterwards (at the edge); null: untouched
    PF_Err insideCommand;    // the sequence commands' own boundary
};

// 300 characters, more than the 255 that return_msg is given.
const std::string kLong(300, 'x');

// At the edge an Exception keeps its code, but inside a command it becomes PF_Err_OUT_OF_MEMORY. A
// thrown int keeps its value in both ladders. The enumeration, DRAWBOT_Exception and bad_alloc all
// become PF_Err_OUT_OF_MEMORY in both.
const Row kRows[] = {
    {"no throw", [] { return PF_Err(7); }, 7, nullptr, 7},
    {"Exception without message", []() -> PF_Err { throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED); },
     PF_Err_INTERNAL_STRUCT_DAMAGED, nullptr, PF_Err_OUT_OF_MEMORY},
    {"Exception with message", []() -> PF_Err { throw Exception(PF_Err_UNRECOGNIZED_PARAM_TYPE, "Bad text."); },
     PF_Err_UNRECOGNIZED_PARAM_TYPE, "Bad text.", PF_Err_OUT_OF_MEMORY},
    {"int", []() -> PF_Err { throw int(PF_Err_BAD_CALLBACK_PARAM); }, PF_Err_BAD_CALLBACK_PARAM, nullptr,
     PF_Err_BAD_CALLBACK_PARAM},
    {"error enumeration", []() -> PF_Err { throw PF_ErrEnum_INTERNAL_STRUCT_DAMAGED; }, PF_Err_OUT_OF_MEMORY,
     nullptr, PF_Err_OUT_OF_MEMORY},
    {"DRAWBOT_Exception", []() -> PF_Err { throw DRAWBOT_Exception(3); }, PF_Err_OUT_OF_MEMORY, nullptr,
     PF_Err_OUT_OF_MEMORY},
    {"bad_alloc", []() -> PF_Err { throw std::bad_alloc(); }, PF_Err_OUT_OF_MEMORY, nullptr, PF_Err_OUT_OF_MEMORY},
};

class ErrorBoundaryTest : public HostTest {
protected:
    void SetUp() override { Reset(); }
    void Reset() {
        in_data = host.MakeInData();
        out_data = PF_OutData{};
        // The "untouched" text lets each test tell whether return_msg was written.
        std::strcpy(out_data.return_msg, "untouched");
        // A flag already set shows that DISPLAY_ERROR_MESSAGE is OR'ed in and does not replace
        // what was there.
        out_data.out_flags = PF_OutFlag_PIX_INDEPENDENT;
    }
    PF_InData in_data{};
    PF_OutData out_data{};
};

TEST_F(ErrorBoundaryTest, AtEffectMainsEdge) {
    for (const Row& row : kRows) {
        // Each row starts from fresh in_data and out_data, so a message written by one row cannot
        // pass for the next.
        Reset();
        EXPECT_EQ(EntryReturnCodeOf(&in_data, &out_data, row.body), row.atEntry) << row.what;
        if (row.message == nullptr) {
            EXPECT_STREQ(out_data.return_msg, "untouched") << row.what;
            EXPECT_EQ(out_data.out_flags, PF_OutFlag_PIX_INDEPENDENT) << row.what;
        } else {
            EXPECT_STREQ(out_data.return_msg, row.message) << row.what;
            EXPECT_EQ(out_data.out_flags, PF_OutFlag_PIX_INDEPENDENT | PF_OutFlag_DISPLAY_ERROR_MESSAGE) << row.what;
        }
    }
}

TEST_F(ErrorBoundaryTest, InsideACommandNothingIsWritten) {
    for (const Row& row : kRows) {
        Reset();
        // ReturnCodeOf is given no out_data, so only the code can tell the kinds apart.
        EXPECT_EQ(ReturnCodeOf(row.body), row.insideCommand) << row.what;
        EXPECT_STREQ(out_data.return_msg, "untouched") << row.what;
    }
}

TEST_F(ErrorBoundaryTest, LongMessageIsCutTo255Characters) {
    const PF_Err err = EntryReturnCodeOf(&in_data, &out_data, []() -> PF_Err { throw Exception(4, kLong); });
    EXPECT_EQ(err, 4);
    // Only the first 255 of the 300 characters are kept.
    EXPECT_EQ(std::string(out_data.return_msg), std::string(255, 'x'));
}

}  // namespace
