// The form runtime's process-level services, through a probe program built
// on it: the fatal-error box for calls that cannot be resolved, a library
// search that never takes a system library from beside the program, and the
// lookup that takes a window of the runtime's own to its object, and the
// table of bindings a program hands the runtime.
#include "driver.h"

#include <gtest/gtest.h>

#ifndef QUORVEL_PROBE_EXE
#error "QUORVEL_PROBE_EXE names the probe program"
#endif

using namespace driver;

namespace {

// How long a probe may take to show its box or end, before the bound's scaling
// by build (the 32-bit probe starts through qemu here, four times as long).
constexpr int probeStartMs = 7500;

struct ProbeRun {
    std::wstring trace;
    Process process;
    explicit ProbeRun(const wchar_t* what) {
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        trace = std::wstring(dir) + L"quorvel-probe-trace.txt";
        DeleteFileW(trace.c_str());
        process = Process(widen(QUORVEL_PROBE_EXE), L"", {{L"QUORVEL_TRACE", trace}, {L"QUORVEL_PROBE", what}});
    }
    ~ProbeRun() {
        process = Process();
        DeleteFileW(trace.c_str());
    }
    long exitCode(int boundMs = probeStartMs) { return process.waitForExit(static_cast<int>(programTimeBound(boundMs))); }
    std::string traced() {
        HANDLE f = CreateFileW(trace.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return {};
        char buffer[4096];
        DWORD got = 0;
        ReadFile(f, buffer, sizeof buffer, &got, nullptr);
        CloseHandle(f);
        return std::string(buffer, got);
    }
};

} // namespace

TEST(FatalError, AnUnresolvableCallOrAWrongControlShowsTheErrorBoxAndEndsWithMinusOne) {
    struct Case {
        const wchar_t* probe;
        const char* message;
    } cases[] = {
        {L"unresolved-library", "无法找到指定DLL库文件“qv_no_such_library.dll”中的输出命令“qvNoSuchFunction”"},
        {L"unresolved-default", "无法找到指定DLL库文件中的输出命令“qvNoSuchFunction”"},
        // A handler that names a control wrongly gets no silent "" or 0.
        {L"wrong-kind", "控件“编辑框1”是EditBox，没有ColorPicker的属性"},
        {L"no-such-control", "没有名为“编辑框99”的控件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.probe));
        ProbeRun run(c.probe);
        MessageBoxInfo box = findMessageBox(run.process.id(), probeStartMs);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(narrow(box.caption), "错误");
        EXPECT_EQ(narrow(box.text), std::string("运行时出错!\n\n错误信息：") + c.message);
        PostMessageW(box.window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(run.exitCode(), -1);
        EXPECT_EQ(run.traced().find("exit-hook"), std::string::npos);
        EXPECT_EQ(run.traced().find("end"), std::string::npos);
    }
}

TEST(FatalError, AnOptionalCallThatCannotBeResolvedGivesNoResultInstead) {
    ProbeRun run(L"unresolved-optional");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.traced(), "not-resolved\r\nend\r\nexit-hook\r\n");
}

// The runtime takes system libraries from the system directory only. Wine's
// own loader, unlike Windows with its known DLLs, may map a planted copy for
// the program's static imports (user32, shell32), so those are checked by
// where the runtime's calls land; mpr.dll, which nothing imports, must not be
// loaded at all.
TEST(LibrarySearch, APlantedSystemLibraryBesideTheProgramIsNeverLoaded) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring marker = std::wstring(dir) + L"quorvel-planted-";
    std::wstring mprMarker = marker + L"mpr.dll";
    DeleteFileW(mprMarker.c_str());
    SetEnvironmentVariableW(L"QUORVEL_PLANTED_MARKER", marker.c_str());
    ProbeRun run(L"search");
    SetEnvironmentVariableW(L"QUORVEL_PLANTED_MARKER", nullptr);
    ASSERT_EQ(run.exitCode(), 0);
    std::string traced = run.traced();
    // The planted GetSystemMetrics would give -12345, the planted WNetGetLastErrorW 4242.
    EXPECT_NE(traced.find("metrics " + std::to_string(GetSystemMetrics(SM_CXSCREEN))), std::string::npos) << traced;
    EXPECT_EQ(traced.find("mpr 4242"), std::string::npos) << traced;
    EXPECT_NE(traced.find("mpr "), std::string::npos) << traced;
    EXPECT_NE(traced.find("system 109"), std::string::npos) << traced; // mpr.dll from the system directory
    EXPECT_EQ(GetFileAttributesW(mprMarker.c_str()), INVALID_FILE_ATTRIBUTES) << "the planted mpr.dll was loaded";
    // A library that is not a system library is still found beside the program.
    EXPECT_NE(traced.find("beside 42"), std::string::npos) << traced;
    DeleteFileW(mprMarker.c_str());
    for (const wchar_t* name : {L"user32.dll", L"shell32.dll", L"probe_beside.dll"}) DeleteFileW((marker + name).c_str());
}

#if defined(__i386__)
// Only the 32-bit runtime has more than one calling convention. A declaration
// with the wrong number of words, a cdecl function declared stdcall or a
// stdcall one declared cdecl, leaves the stack other than the declaration
// says; the runtime notices, names the call in its fatal-error box and ends
// with -1 before anything runs on the damaged stack.
TEST(LibraryCalls, AWrongArgumentCountOrCallingConventionIsCaughtAtTheCall) {
    struct Case {
        const wchar_t* probe;
        const char* message;
    } cases[] = {
        {L"wrong-count", "调用DLL库文件“probe_beside.dll”中的输出命令“probeTwoWords”后堆栈不平衡（4字节）："
                         "参数个数或调用约定与声明不符"},
        {L"wrong-convention", "调用DLL库文件“probe_beside.dll”中的输出命令“probeCdecl”后堆栈不平衡（-8字节）："
                              "参数个数或调用约定与声明不符"},
        {L"stdcall-as-cdecl", "调用DLL库文件“probe_beside.dll”中的输出命令“probeTwoWords”后堆栈不平衡（8字节）："
                              "参数个数或调用约定与声明不符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.probe));
        ProbeRun run(c.probe);
        MessageBoxInfo box = findMessageBox(run.process.id(), probeStartMs);
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(narrow(box.text), std::string("运行时出错!\n\n错误信息：") + c.message);
        PostMessageW(box.window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(run.exitCode(), -1);
        EXPECT_EQ(run.traced().find("went on"), std::string::npos);
    }
}
#endif

// Matching declarations, stdcall and cdecl, go through the same checked call
// and return the function's result as its declared type (a negative int too).
TEST(LibraryCalls, AMatchingDeclarationReturnsTheResult) {
    ProbeRun run(L"balanced");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.traced(), "sum 42\r\nproduct 42\r\nnegative -42\r\nend\r\nexit-hook\r\n");
}

// The runtime makes its GUI thread a single-threaded apartment before the
// start routine runs, as the shell asks of a thread that opens addresses.
TEST(ComApartment, TheGuiThreadIsASingleThreadedApartmentBeforeTheStartRoutine) {
    ProbeRun run(L"apartment");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.traced(), "apartment single-threaded\r\nend\r\nexit-hook\r\n");
}

// Each window of the runtime's own classes reaches its object from its first
// messages (WM_CREATE included) through the lookup by handle, and the lookup
// forgets the handle when the window is destroyed.
TEST(RuntimeWindows, AProgramsOwnTableOfBindingsIsTheOnlyOneItsControlsFire) {
    ProbeRun run(L"own-table");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.traced(), "created\r\ncreated 窗口\r\nshown\r\nclicked 按钮1\r\nend\r\nexit-hook\r\n");
}

TEST(RuntimeWindows, AWindowReachesItsObjectFromItsCreationUntilItIsDestroyed) {
    ProbeRun run(L"window-table");
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.traced(), "created found\r\ndestroyed forgotten\r\nend\r\nexit-hook\r\n");
}
