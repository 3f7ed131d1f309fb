/*
 * Tests start-up through the host runtime over an in-memory form: each test runs startProgram and
 * compares the form's journal of effects, calls, traces and messages with what it expects. The
 * fixture makes the timer call return a nonzero value and the skin attach return 1, and clears the
 * shared skinFilePath before and after each test, since a run keeps it set until its exit hook
 * releases it. firstStart is the journal of a clean first run, and most tests compare against it
 * or derive their expectations from it.
 */
#include "app/app.h"
#include "app/bindings.h"

#include "env/skin.h"
#include "env/trimmer.h"
#include "platform/host/host_runtime.h"
#include "skin_data.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        skinFilePath.clear();
        // Any nonzero timer result counts as success here; FailingTimerStillSkinsTheWindow
        // overrides it with 0.
        form.setResult("SetTimer", 0x7E);
        form.setResult("SkinH_AttachEx", 1);
    }
    void TearDown() override { skinFilePath.clear(); }

    host::HostForm form;
    host::HostRuntime runtime{form, bindings::all()};
};

// The byte counts tie each write to skinData's engine image and to skin 17; on a second start only
// the engine write drops out, as SecondStartRewritesOnlyTheSkinFile shows.
const std::vector<std::string> firstStart = {
    "registerExitHook",
    "created",
    "mainWindowHandle",
    "call user32.dll!SetTimer",
    "fileExists C:\\WINDOWS\\system32\\velmora.dll",
    "writeFile C:\\WINDOWS\\system32\\velmora.dll " + std::to_string(skinData::engineImageSize) + " bytes",
    "writeFile C:\\WINDOWS\\system32\\velmora.skn " + std::to_string(skinData::skin(17).size()) + " bytes",
    "tryCall velmora.dll!SkinH_AttachEx",
    "shown",
    "messageLoop",
    "window destroyed",
    "exit hook",
    "trace exit-hook",
};

} // namespace

TEST_F(StartUp, TimerThenSkinBeforeTheWindowShowsThenTheExitHookOnce) {
    EXPECT_EQ(runtime.run(startProgram), 0);
    EXPECT_EQ(form.journal, firstStart);

    const auto timers = form.callsOf("SetTimer");
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].args[0], form.window);
    // args[2] is the interval the timer call was given, 3000, the same value the tick test passes
    // as its time.
    EXPECT_EQ(timers[0].args[2], 3000u);
    EXPECT_EQ(form.callsOf("SkinH_AttachEx").at(0).texts[0], "C:\\WINDOWS\\system32\\velmora.skn");
    EXPECT_TRUE(skinFilePath.empty()) << "released by the exit hook";
}

TEST_F(StartUp, SecondStartRewritesOnlyTheSkinFile) {
    runtime.run(startProgram);
    form.journal.clear();
    runtime.run(startProgram);
    std::vector<std::string> expected = firstStart;
    // std::erase removes every equal entry; the engine write appears once in firstStart, so only
    // that line goes.
    std::erase(expected, "writeFile C:\\WINDOWS\\system32\\velmora.dll " + std::to_string(skinData::engineImageSize) + " bytes");
    EXPECT_EQ(form.journal, expected);
}

TEST_F(StartUp, FailingTimerStillSkinsTheWindow) {
    // A zero timer result is not fatal: the journal stays exactly firstStart and no message box is
    // raised.
    form.setResult("SetTimer", 0);
    EXPECT_EQ(runtime.run(startProgram), 0);
    EXPECT_EQ(form.journal, firstStart);
    EXPECT_TRUE(form.messages.empty());
}

TEST_F(StartUp, UnloadableEngineLeavesStartUpGoing) {
    const std::string userEngine = "C:\\Users\\user\\AppData\\Local\\Quorvel\\velmora.dll";
    // The system path exists as a directory, so no engine is written there; with both engine paths
    // unresolvable, the run tries the per-user folder, traces that the skin is unavailable, and
    // still shows the window and returns 0.
    form.files["C:\\WINDOWS\\system32\\velmora.dll"] = {true, {}}; // a directory of that name
    form.makeUnresolvable("velmora.dll");
    form.makeUnresolvable(userEngine); // the user's copy cannot be loaded either
    EXPECT_EQ(runtime.run(startProgram), 0);
    const std::vector<std::string> expected = {
        "registerExitHook",
        "created",
        "mainWindowHandle",
        "call user32.dll!SetTimer",
        "fileExists C:\\WINDOWS\\system32\\velmora.dll",
        "writeFile C:\\WINDOWS\\system32\\velmora.skn " + std::to_string(skinData::skin(17).size()) + " bytes",
        "tryCall velmora.dll!SkinH_AttachEx unresolved",
        "localAppDataFolder",
        "createFolder C:\\Users\\user\\AppData\\Local\\Quorvel",
        "fileHolds " + userEngine,
        "writeFile " + userEngine + " " + std::to_string(skinData::engineImageSize) + " bytes",
        "writeFile C:\\Users\\user\\AppData\\Local\\Quorvel\\velmora.skn " +
            std::to_string(skinData::skin(17).size()) + " bytes",
        "ansiText C:\\Users\\user\\AppData\\Local\\Quorvel\\velmora.skn",
        "trace skin-per-user C:\\Users\\user\\AppData\\Local\\Quorvel\\velmora.skn",
        "tryCall " + userEngine + "!SkinH_AttachEx unresolved",
        "trace skin-unavailable",
        "shown",
        "messageLoop",
        "window destroyed",
        "exit hook",
        "trace exit-hook",
    };
    EXPECT_EQ(form.journal, expected);
    EXPECT_TRUE(form.messages.empty());
}

TEST_F(StartUp, TimerTicksDuringTheLoopTrim) {
    runtime.whileLooping = [&] {
        // args[3] of the recorded timer call is its procedure, called directly twice as two ticks
        // would call it during the loop.
        auto procedure = reinterpret_cast<decltype(&trimWorkingSet)>(form.callsOf("SetTimer").at(0).args.at(3));
        procedure(form.window, 0x113, 0, 3000);
        procedure(form.window, 0x113, 0, 6000);
    };
    runtime.run(startProgram);
    EXPECT_EQ(form.callsOf("SetProcessWorkingSetSize").size(), 2u);
    EXPECT_EQ(form.traces, (std::vector<std::string>{"trim", "trim", "exit-hook"}));
}

TEST_F(StartUp, AnotherUnresolvableCallIsStillFatalWithoutTheExitHook) {
    // Making another call unresolvable ends the run with -1; traces stay empty, so the exit hook
    // never runs.
    form.makeUnresolvable("user32.dll", "SetTimer");
    EXPECT_EQ(runtime.run(startProgram), -1);
    EXPECT_EQ(form.journal.back(), "fatal user32.dll!SetTimer");
    EXPECT_TRUE(form.traces.empty());
}
