// The stand-in host's AEGP side: effect instances known to the project through their effect_ref,
// the accounting of the handles it hands out, injected errors, the memory suite and the script
// engine.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "HostFixture.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace {

using lumispan::host::Host;
using lumispan::host::Instance;
using lumispan::host::Module;
using lumispan::host::ProjectModel;

// Plugin id passed to every suite call; the recorded call strings show it as "plugin 5".
constexpr AEGP_PluginID kPluginId = 5;

// Exact-match linear search, used to check that one expected problem line is among those the host
// reports.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using AegpSuitesTest = HostTest;

// The instance lives in an inner scope so the test can check that destroying it removes its effect
// from the project: afterwards FindEffect gives null and the old ref is refused.
TEST_F(AegpSuitesTest, AnInstanceIsAnEffectOfTheProjectThroughItsEffectRef) {
    Module module(host, nullptr, nullptr);
    PF_ProgPtr ref = nullptr;
    {
        // Constructing the instance is expected to register an effect under its EffectRef, with no
        // layer yet.
        Instance instance(module);
        ref = instance.EffectRef();
        ProjectModel::Effect* effect = host.Project().FindEffect(ref);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->layer, nullptr);

        AEGP_SuiteHandler suites(host.BasicSuite());
        AEGP_EffectRefH effectH = nullptr;
        // The handle comes from the instance's ref, so its streams are found through the effect
        // that ref names.
        ASSERT_EQ(suites.PFInterfaceSuite1()->AEGP_GetNewEffectForEffect(kPluginId, ref, &effectH), A_Err_NONE);
        // Its streams are its parameters: as many as the instance has (the input layer alone here).
        AEGP_StreamRefH streamH = nullptr;
        // Index 0 is the only valid stream, since the instance has just its input-layer parameter;
        // the record ties the stream handle back to the ref and index.
        ASSERT_EQ(suites.StreamSuite2()->AEGP_GetNewEffectStreamByIndex(kPluginId, effectH, 0, &streamH), A_Err_NONE);
        const ProjectModel::StreamRecord* record = host.Project().FindStream(streamH);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->effectRef, ref);
        EXPECT_EQ(record->index, 0);
        AEGP_StreamRefH beyond = nullptr;
        // One past the last parameter is rejected and the out handle stays null.
        EXPECT_EQ(suites.StreamSuite2()->AEGP_GetNewEffectStreamByIndex(kPluginId, effectH, 1, &beyond),
                  PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(beyond, nullptr);

        // On no layer, the PF interface has no layer to give.
        AEGP_LayerH layerH = nullptr;
        EXPECT_EQ(suites.PFInterfaceSuite1()->AEGP_GetEffectLayer(ref, &layerH), PF_Err_BAD_CALLBACK_PARAM);
        // The layer is attached by writing the model's effect record directly; the handle the
        // suite then gives back is that record's address.
        ProjectModel::Layer& layer = host.Project().AddLayer(host.Project().AddComp(10, 10, A_Time{1, 1}));
        effect->layer = &layer;
        EXPECT_EQ(suites.PFInterfaceSuite1()->AEGP_GetEffectLayer(ref, &layerH), A_Err_NONE);
        EXPECT_EQ(layerH, reinterpret_cast<AEGP_LayerH>(&layer));

        // The stream is disposed before its effect, the same order the balance rows use.
        EXPECT_EQ(suites.StreamSuite4()->AEGP_DisposeStream(streamH), A_Err_NONE);
        EXPECT_EQ(suites.EffectSuite2()->AEGP_DisposeEffect(effectH), A_Err_NONE);
    }
    EXPECT_EQ(host.Project().FindEffect(ref), nullptr);
    AEGP_SuiteHandler suites(host.BasicSuite());
    AEGP_EffectRefH effectH = nullptr;
    EXPECT_EQ(suites.PFInterfaceSuite1()->AEGP_GetNewEffectForEffect(kPluginId, ref, &effectH),
              PF_Err_BAD_CALLBACK_PARAM);
}

// Fail with a count of 1 lets one call through, then fails every later call of that name with
// 0x33, whatever suite version makes it, until Fail is called again with A_Err_NONE.
TEST_F(AegpSuitesTest, AnInjectedErrorComesAfterTheCallsLetThroughAndUntilCleared) {
    host.Project().AddFolder();
    AEGP_SuiteHandler suites(host.BasicSuite());
    // The item handle is the address of the folder record just added, the project's first item.
    const AEGP_ItemH item = reinterpret_cast<AEGP_ItemH>(host.Project().Items().front().get());
    host.AegpCalls().Fail("AEGP_GetItemType", 0x33, 1);
    AEGP_ItemType type = AEGP_ItemType_NONE;
    EXPECT_EQ(suites.ItemSuite6()->AEGP_GetItemType(item, &type), A_Err_NONE);
    EXPECT_EQ(type, AEGP_ItemType_FOLDER);
    type = AEGP_ItemType_NONE;
    // ItemSuite8 fails too: the injection is keyed on the call name, not the suite version.
    EXPECT_EQ(suites.ItemSuite8()->AEGP_GetItemType(item, &type), 0x33);
    EXPECT_EQ(suites.ItemSuite6()->AEGP_GetItemType(item, &type), 0x33);
    EXPECT_EQ(type, AEGP_ItemType_NONE);  // a failing call writes nothing
    host.AegpCalls().Fail("AEGP_GetItemType", A_Err_NONE);
    EXPECT_EQ(suites.ItemSuite6()->AEGP_GetItemType(item, &type), A_Err_NONE);
    // Every attempt is logged, failing ones included; the number after @ is the suite version, 10
    // for ItemSuite6 and 13 for ItemSuite8.
    EXPECT_EQ(host.AegpCalls().Calls(),
              (std::vector<std::string>{"AEGP_GetItemType@10(item 1)", "AEGP_GetItemType@13(item 1)",
                                        "AEGP_GetItemType@10(item 1)", "AEGP_GetItemType@10(item 1)"}));
}

// Each row leaves one thing wrong with the host, which Problems() names.
TEST(AegpSuitesBalance, LeaksAndStaleHandlesAreReported) {
    // A step to run against a fresh host, and the one problem line it must leave behind.
    struct Row {
        std::function<void(Host&, AEGP_SuiteHandler&)> run;
        std::string problem;
    };
    // An effect (on a layer, with two parameters) and its handle.
    auto newEffect = [](Host& h, AEGP_SuiteHandler& s) {
        // The host's own address serves as the effect's PF_ProgPtr; two parameters make stream
        // index 1 valid in newStream.
        h.Project().AddEffect(reinterpret_cast<PF_ProgPtr>(&h), nullptr, 2);
        AEGP_EffectRefH effectH = nullptr;
        s.PFInterfaceSuite1()->AEGP_GetNewEffectForEffect(kPluginId, reinterpret_cast<PF_ProgPtr>(&h), &effectH);
        return effectH;
    };
    auto newStream = [](AEGP_SuiteHandler& s, AEGP_EffectRefH effectH) {
        AEGP_StreamRefH streamH = nullptr;
        s.StreamSuite2()->AEGP_GetNewEffectStreamByIndex(kPluginId, effectH, 1, &streamH);
        return streamH;
    };
    // Each row disposes everything but one thing, so Problems() must name exactly that one.
    const Row rows[] = {
        {[&](Host& h, AEGP_SuiteHandler& s) { newEffect(h, s); }, "effect handle effect#1 never disposed"},
        {[&](Host& h, AEGP_SuiteHandler& s) {
             AEGP_EffectRefH e = newEffect(h, s);
             // The stream is left undisposed while its effect is disposed, so disposing an effect
             // does not dispose its streams.
             newStream(s, e);
             s.EffectSuite2()->AEGP_DisposeEffect(e);
         },
         "stream handle stream#1 (parameter 1) never disposed"},
        {[&](Host& h, AEGP_SuiteHandler& s) {
             AEGP_EffectRefH e = newEffect(h, s);
             AEGP_StreamRefH st = newStream(s, e);
             AEGP_StreamValue2 value{};
             const A_Time t{0, 1};
             // The value is fetched and never disposed; the stream and effect are disposed, so
             // only the value is counted as a leak.
             s.StreamSuite5()->AEGP_GetNewStreamValue(kPluginId, st, AEGP_LTimeMode_LayerTime, &t, 1, &value);
             s.StreamSuite4()->AEGP_DisposeStream(st);
             s.EffectSuite2()->AEGP_DisposeEffect(e);
         },
         "1 stream value(s) of stream#1 never disposed"},
        {[&](Host& h, AEGP_SuiteHandler& s) {
             AEGP_EffectRefH e = newEffect(h, s);
             s.EffectSuite2()->AEGP_DisposeEffect(e);
             // The second dispose of the same handle is reported, not the first.
             s.EffectSuite2()->AEGP_DisposeEffect(e);
         },
         "AEGP_DisposeEffect of an effect handle that is not live (effect#1)"},
        {[&](Host& h, AEGP_SuiteHandler& s) {
             AEGP_EffectRefH e = newEffect(h, s);
             AEGP_StreamRefH st = newStream(s, e);
             s.StreamSuite4()->AEGP_DisposeStream(st);
             AEGP_StreamValue2 value{};
             const A_Time t{0, 1};
             // Fetching a value through a stream already disposed is reported as use of a handle
             // that is not live.
             s.StreamSuite5()->AEGP_GetNewStreamValue(kPluginId, st, AEGP_LTimeMode_LayerTime, &t, 1, &value);
             s.EffectSuite2()->AEGP_DisposeEffect(e);
         },
         "use of a stream handle that is not live (stream#1)"},
        {[](Host&, AEGP_SuiteHandler& s) {
             A_Time offset{};
             // A pointer the host never issued; the call is made only so the host can report an
             // unknown layer handle.
             s.LayerSuite8()->AEGP_GetLayerOffset(reinterpret_cast<AEGP_LayerH>(0x40), &offset);
         },
         "a layer handle the host never gave out"},
        {[](Host&, AEGP_SuiteHandler& s) {
             AEGP_MemHandle m = nullptr;
             // A new memory handle that is never freed is reported with its name and size.
             s.MemorySuite1()->AEGP_NewMemHandle(kPluginId, "table", 8, AEGP_MemFlag_NONE, &m);
         },
         "memory handle mem#1 (\"table\", 8 bytes) never freed"},
        {[](Host&, AEGP_SuiteHandler& s) {
             AEGP_MemHandle m = nullptr;
             void* p = nullptr;
             s.MemorySuite1()->AEGP_NewMemHandle(kPluginId, "table", 8, AEGP_MemFlag_NONE, &m);
             s.MemorySuite1()->AEGP_LockMemHandle(m, &p);
             // Freeing without unlocking first is reported; the lock is never released.
             s.MemorySuite1()->AEGP_FreeMemHandle(m);
         },
         "AEGP_FreeMemHandle of mem#1 while locked"},
    };
    // A fresh Host per row keeps problems from one row out of the next.
    for (const Row& row : rows) {
        Host h;
        {
            // The suite handler is scoped so it is gone before Problems() is read.
            AEGP_SuiteHandler suites(h.BasicSuite());
            row.run(h, suites);
        }
        const std::vector<std::string> problems = h.Problems();
        EXPECT_TRUE(Contains(problems, row.problem)) << row.problem;
        EXPECT_EQ(problems.size(), 1u) << row.problem;
    }
}

TEST_F(AegpSuitesTest, MemoryHandlesHoldWhatTheyWereAskedFor) {
    AEGP_SuiteHandler suites(host.BasicSuite());
    const AEGP_MemorySuite1* mem = suites.MemorySuite1();
    AEGP_MemHandle cleared = nullptr;
    AEGP_MemHandle raw = nullptr;
    // CLEAR gives zeroed bytes; without it the block is filled with 0xCD, so reading uninitialised
    // memory shows up as a known pattern.
    ASSERT_EQ(mem->AEGP_NewMemHandle(kPluginId, "cleared", 4, AEGP_MemFlag_CLEAR, &cleared), A_Err_NONE);
    ASSERT_EQ(mem->AEGP_NewMemHandle(kPluginId, "raw", 4, AEGP_MemFlag_NONE, &raw), A_Err_NONE);
    EXPECT_EQ(host.Memory().Bytes(cleared), (std::vector<unsigned char>{0, 0, 0, 0}));
    EXPECT_EQ(host.Memory().Bytes(raw), (std::vector<unsigned char>{0xCD, 0xCD, 0xCD, 0xCD}));

    void* p = nullptr;
    ASSERT_EQ(mem->AEGP_LockMemHandle(raw, &p), A_Err_NONE);
    // Bytes written through the locked pointer are seen by Bytes() after unlocking.
    std::memcpy(p, "abcd", 4);
    EXPECT_EQ(mem->AEGP_UnlockMemHandle(raw), A_Err_NONE);
    EXPECT_EQ(host.Memory().Bytes(raw), (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));
    AEGP_MemSize size = 0;
    EXPECT_EQ(mem->AEGP_GetMemHandleSize(raw, &size), A_Err_NONE);
    EXPECT_EQ(size, 4u);

    EXPECT_EQ(mem->AEGP_FreeMemHandle(raw), A_Err_NONE);
    EXPECT_EQ(mem->AEGP_FreeMemHandle(cleared), A_Err_NONE);
    // Both frees bring the live count back to 0.
    EXPECT_EQ(host.Memory().LiveCount(), 0u);
    // The first logged call is the cleared allocation; AEGP_MemFlag_CLEAR shows as flags 1.
    EXPECT_EQ(host.AegpCalls().Calls().front(), "AEGP_NewMemHandle@1(plugin 5, \"cleared\", 4, flags 1)");
}

// The script engine keeps every script and answers with result handles the caller frees.
TEST_F(AegpSuitesTest, ExecuteScriptRecordsTheScriptAndHandsBackItsResult) {
    // Text the script engine hands back as the result and as the error string.
    host.AegpUtility().scriptResult = "done";
    host.AegpUtility().scriptErrorText = "none";
    struct Row {
        int version;
        bool errorString;
        A_Err injected;
        std::string call;
    };
    // Version 11 calls go through UtilitySuite5 and version 7 through UtilitySuite3; the @ tag in
    // the logged call tells them apart. The last row injects 0x44.
    const Row rows[] = {
        {11, false, A_Err_NONE, "AEGP_ExecuteScript@11(plugin 5, platform 0, result, no error string)"},
        {11, true, A_Err_NONE, "AEGP_ExecuteScript@11(plugin 5, platform 0, result, error string)"},
        {7, false, A_Err_NONE, "AEGP_ExecuteScript@7(plugin 5, platform 0, result, no error string)"},
        {11, false, 0x44, "AEGP_ExecuteScript@11(plugin 5, platform 0, result, no error string)"},
    };
    AEGP_SuiteHandler suites(host.BasicSuite());
    for (const Row& row : rows) {
        // The log is cleared per row so front() is this row's call.
        host.AegpCalls().Clear();
        // Fail with A_Err_NONE means no injection for that row and clears any injection left by
        // the row before.
        host.AegpCalls().Fail("AEGP_ExecuteScript", row.injected);
        const AEGP_UtilitySuite5* utility = row.version == 11 ? suites.UtilitySuite5() : suites.UtilitySuite3();
        const std::string script = "alert('v" + std::to_string(row.version) + "');";
        AEGP_MemHandle result = nullptr;
        AEGP_MemHandle error = nullptr;
        EXPECT_EQ(
            utility->AEGP_ExecuteScript(kPluginId, script.c_str(), false, &result, row.errorString ? &error : nullptr),
            row.injected);
        // The script is recorded even when the call fails with the injected error.
        EXPECT_EQ(host.AegpUtility().scripts.back(), script);
        EXPECT_EQ(host.AegpCalls().Calls().front(), row.call);
        if (row.injected != A_Err_NONE) {
            // On an injected failure no result handle is written, so there is nothing to free.
            EXPECT_EQ(result, nullptr);
            continue;
        }
        // The result handle holds the text with its terminating NUL, and the caller must free it.
        EXPECT_EQ(host.Memory().Bytes(result), (std::vector<unsigned char>{'d', 'o', 'n', 'e', 0}));
        EXPECT_EQ(suites.MemorySuite1()->AEGP_FreeMemHandle(result), A_Err_NONE);
        if (row.errorString) {
            EXPECT_EQ(host.Memory().Bytes(error), (std::vector<unsigned char>{'n', 'o', 'n', 'e', 0}));
            EXPECT_EQ(suites.MemorySuite1()->AEGP_FreeMemHandle(error), A_Err_NONE);
        }
    }
    // One script per row, the failed one included.
    EXPECT_EQ(host.AegpUtility().scripts.size(), 4u);
    // Clears the injection so no later call of this name fails.
    host.AegpCalls().Fail("AEGP_ExecuteScript", A_Err_NONE);
}

}  // namespace
