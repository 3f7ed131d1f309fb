// Benchmarks through the real window, driven from outside like the UI tests.
// Each prints its figure, its baseline, the ratio and the spread of the samples:
//   ui_bench startup runs label program plain [empty]
//                      process start to the first complete paint (the caption
//                      and a page-1 control in their final pixels), against the
//                      same window made plainly (and, for information, the
//                      empty window) with the same manifest; alternating runs
//   ui_bench startup-against runs program earlier
//                      the same start-up time of two builds of the program,
//                      alternating: how a change moved it
//   ui_bench pages [runs]
//                      the first switch to pages 2 and 3 against a later one
//   ui_bench generate [clicks]
//                      a click on "CSS生成" until "编辑框1" holds the text,
//                      against a minimal program whose button sets the same
//                      text into its multi-line box, clicked the same way
//   ui_bench preview [moves]
//                      CPU time per 1000 pointer moves over bare page area,
//                      against the same moves over the minimal window
//   ui_bench eyedropper [moves]
//                      CPU time per 1000 pointer moves with the eyedropper's
//                      loupe up, against the same moves over bare page area
//   ui_bench work [count]
//                      CPU time per 100 generations and per 100 page switches
//                      against the same window made plainly (its button sets
//                      the same text into a plain multi-line box; its plain
//                      tab control shows and hides the same plain pages), and
//                      the click to the end of its paint from the marks
//   ui_bench navpreview [moves]
//                      the navigation preview: a click to its last pixel, CPU
//                      per 1000 pointer moves over its bar and drop-down, a
//                      pasted colour to its repaint; against a page switch,
//                      the same moves over the four tiles and the same paste
//                      to the tile with the preview closed
//   ui_bench idle [seconds]
//                      CPU time a second with the window open and the pointer
//                      resting on a colour picker, against the plain window's
//   ui_bench memory [runs]
//                      committed private bytes after start, against the
//                      minimal window's
#include "design.h"
#include "driver.h"
#include "measure.h"
#include "ui/layout.h"
#include "ui/nav_module.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace driver;

namespace {

// The median of the samples and their spread, printed beside every figure.
struct Stats {
    double median = 0, low = 0, high = 0, q1 = 0, q3 = 0;
    size_t n = 0;
};

Stats statsOf(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        double pos = q * static_cast<double>(v.size() - 1);
        size_t i = static_cast<size_t>(pos);
        double frac = pos - static_cast<double>(i);
        return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
    };
    s.n = v.size();
    s.median = at(0.5);
    s.q1 = at(0.25);
    s.q3 = at(0.75);
    s.low = v.front();
    s.high = v.back();
    return s;
}

void printFigure(const char* what, const Stats& s, const char* unit) {
    std::printf("  %-38s %9.2f %s  (n %zu, quartiles %.2f-%.2f, range %.2f-%.2f)\n", what, s.median, unit, s.n, s.q1,
                s.q3, s.low, s.high);
}

// A goal not met makes the run fail: a change that makes the program slower
// than its goal is seen by the command's exit code, not only in its table.
bool aGoalWasMissed = false;

const char* goalVerdict(double ratio, double goal) {
    if (ratio <= goal) return "met";
    aGoalWasMissed = true;
    return "NOT met";
}

void printRatio(const char* what, double ratio, double goal) {
    std::printf("  %-38s %9.2f   (goal at most %.1f: %s)\n", what, ratio, goal, goalVerdict(ratio, goal));
}

// --- Start-up -----------------------------------------------------------------

// The caption strip of a top-level window, and a page-1 control's rectangle
// ("按钮1"), or the same place in the minimal window's client area.
std::vector<RECT> startupAreas(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    RECT caption{outer.left, outer.top, outer.right, client.y};
    const layout::Control* spec = layout::find("按钮1");
    RECT control;
    if (HWND button = controlIn(window, "按钮1")) {
        GetWindowRect(button, &control);
    } else {
        const int w = atScale(spec->width), h = atScale(spec->height);
        control = RECT{client.x + atScale(400), client.y + atScale(400), client.x + atScale(400) + w,
                       client.y + atScale(400) + h};
    }
    return {caption, control};
}

// What is started and timed: the program, a build of it, the same window
// made plainly (its controls are found as the program's are), or the empty
// window (timed at the same places).
struct Subject {
    std::wstring exe;
    bool hasControls;
};

// One start, in ms until the first complete paint.
double timeOneStart(const Subject& subject, double quietMs, double limitMs) {
    moveTo(0, 0);
    Process process(subject.exe);
    if (!process.started()) return -1;
    HWND found = nullptr;
    double ms = settledAt(
        [&]() -> std::vector<RECT> {
            if (!found) found = visibleTopLevel(process.id());
            if (!found) return {};
            // The window is visible before its controls are found under it
            // only for a moment; until then there is nothing to see.
            if (subject.hasControls) {
                HWND button = controlIn(found, "按钮1");
                if (!button || !IsWindowVisible(button)) return {};
            }
            return startupAreas(found);
        },
        process.startedAtMs(), quietMs, limitMs);
    process.close(found, 5000);
    return ms;
}

// The program's own marks of its start (QUORVEL_PROFILE): each step's time
// after process start, so the breakdown says where the time goes.
std::vector<ProfileMark> profileOneStart(const std::wstring& exe, double limitMs) {
    const std::wstring path = temporaryFile(L"qpf");
    Process process(exe, L"", {{L"QUORVEL_PROFILE", path}});
    if (!process.started()) return {};
    HWND found = nullptr;
    waitUntil([&] { return (found = visibleTopLevel(process.id())) != nullptr; }, static_cast<int>(limitMs));
    pause(static_cast<int>(limitMs / 10));
    process.close(found, 5000);
    std::vector<ProfileMark> marks = readProfile(path, process.startedAtMs());
    DeleteFileW(path.c_str());
    return marks;
}

// The starts of several programs in turn, round after round, so a slow phase
// of the machine hits all alike; false when a start never settled. The first
// is the program under test.
bool alternateStarts(int runs, const std::vector<Subject>& subjects, std::vector<std::vector<double>>& times) {
    // Settled means unchanged for this long; qemu's 32-bit programs get more.
    const std::wstring& program = subjects.front().exe;
    const double quiet = static_cast<double>(timeBoundFor(program, 600)),
                 limit = static_cast<double>(timeBoundFor(program, 15000));
    // The first starts warm Wine's caches for all.
    for (const Subject& s : subjects) timeOneStart(s, quiet, limit);
    times.assign(subjects.size(), {});
    for (int i = 0; i < runs; ++i) {
        // The program's place in the round moves, so none always follows the same one.
        for (size_t k = 0; k < subjects.size(); ++k) {
            const size_t which = (k + static_cast<size_t>(i)) % subjects.size();
            double ms = timeOneStart(subjects[which], quiet, limit);
            if (ms < 0) {
                std::fprintf(stderr, "a start never settled\n");
                return false;
            }
            times[which].push_back(ms);
        }
    }
    return true;
}

// The ratio of the medians, with the spread of the ratios of the runs made
// side by side in one round.
void printPairedRatio(const char* what, const std::vector<double>& p, const std::vector<double>& b, double goal) {
    std::vector<double> each;
    for (size_t i = 0; i < p.size() && i < b.size(); ++i)
        if (b[i] > 0) each.push_back(p[i] / b[i]);
    Stats r = statsOf(each);
    const double ratio = statsOf(p).median / statsOf(b).median;
    std::printf("  %-38s %9.2f   (run by run: quartiles %.2f-%.2f, range %.2f-%.2f)", what, ratio, r.q1, r.q3, r.low,
                r.high);
    if (goal > 0) std::printf(" (goal at most %.1f: %s)", goal, goalVerdict(ratio, goal));
    std::printf("\n");
}

// startup: the program against the same window made plainly, and, when
// given, against the empty window too (for information).
int startup(int runs, const std::wstring& label, const std::wstring& program, const std::wstring& plain,
            const std::wstring& empty) {
    const double limit = static_cast<double>(timeBoundFor(program, 15000));
    std::vector<Subject> subjects{{program, true}, {plain, true}};
    if (!empty.empty()) subjects.push_back({empty, false});
    std::vector<std::vector<double>> t;
    if (!alternateStarts(runs, subjects, t)) return 1;
    std::printf("startup of the %ls build: process start to the first complete paint, %d alternating runs\n",
                label.c_str(), runs);
    printFigure("quorvel.exe", statsOf(t[0]), "ms");
    printFigure("the same window made plainly", statsOf(t[1]), "ms");
    printPairedRatio("ratio quorvel / plain same window", t[0], t[1], 1.2);
    if (!empty.empty()) {
        printFigure("empty window, same manifest", statsOf(t[2]), "ms");
        printPairedRatio("for information: quorvel / empty window", t[0], t[2], 0);
    }

    // Where the time goes: the marks of the programs, medians of a few starts.
    std::vector<std::map<std::string, std::vector<double>>> steps(subjects.size());
    std::vector<std::string> order;
    const int profiled = std::max(3, runs / 3);
    for (int i = 0; i < profiled; ++i)
        for (size_t k = 0; k < subjects.size(); ++k)
            for (const ProfileMark& m : profileOneStart(subjects[k].exe, limit)) {
                if (k == 0 && !steps[0].count(m.name)) order.push_back(m.name);
                steps[k][m.name].push_back(m.ms);
            }
    std::printf("  where the time goes (medians of %d profiled starts, ms after process start;\n"
                "  span:<what><<mark> is the time spent on that between the previous mark and this one):\n",
                profiled);
    std::printf("    %-44s %9s %9s %9s\n", "", "quorvel", "plain", empty.empty() ? "" : "empty");
    for (const std::string& name : order) {
        std::printf("    %-44s %9.2f", name.c_str(), statsOf(steps[0][name]).median);
        for (size_t k = 1; k < subjects.size(); ++k)
            if (steps[k].count(name)) std::printf(" %9.2f", statsOf(steps[k][name]).median);
            else std::printf(" %9s", "");
        std::printf("\n");
    }
    return 0;
}

// Two builds of the program, started alternately and timed alike: how a
// change moved the start-up, measured side by side in one run.
int startupAgainst(int runs, const std::wstring& program, const std::wstring& earlier) {
    std::vector<std::vector<double>> t;
    if (!alternateStarts(runs, {{program, true}, {earlier, true}}, t)) return 1;
    std::printf("startup, this build against an earlier one: process start to the first complete paint, %d alternating runs\n",
                runs);
    printFigure("this build", statsOf(t[0]), "ms");
    printFigure("the earlier build", statsOf(t[1]), "ms");
    printPairedRatio("this / earlier", t[0], t[1], 0);
    return 0;
}

// --- The first page switch ----------------------------------------------------

// A click on a page's tab, in ms until that page's control and the tab strip
// have their final pixels.
double timeSwitch(const App& app, int page, const char* control, double quietMs) {
    RECT header = tabHeader(app, page);
    HWND tab = app.control(layout::tabControlName);
    HWND shown = app.control(control);
    moveTo(POINT{(header.left + header.right) / 2, (header.top + header.bottom) / 2});
    pause(100);
    leftDown();
    double start = nowMs();
    leftUp();
    double ms = settledAt(
        [&]() -> std::vector<RECT> {
            if (!IsWindowVisible(shown)) return {};
            return {screenRect(tab), screenRect(shown)};
        },
        start, quietMs, quietMs * 20);
    return ms;
}

int pages(int runs) {
    const double quiet = static_cast<double>(programTimeBound(400));
    std::vector<double> first2, later2, first3, later3;
    for (int i = 0; i < runs; ++i) {
        App app;
        if (!app.started()) return 1;
        settle(500);
        first2.push_back(timeSwitch(app, 2, "图片框1", quiet));
        timeSwitch(app, 1, "按钮1", quiet);
        first3.push_back(timeSwitch(app, 3, "图片框5", quiet));
        timeSwitch(app, 1, "按钮1", quiet);
        later2.push_back(timeSwitch(app, 2, "图片框1", quiet));
        timeSwitch(app, 1, "按钮1", quiet);
        later3.push_back(timeSwitch(app, 3, "图片框5", quiet));
        PostMessageW(app.window(), WM_CLOSE, 0, 0);
        app.waitForExit();
    }
    Stats f2 = statsOf(first2), l2 = statsOf(later2), f3 = statsOf(first3), l3 = statsOf(later3);
    std::printf("page switch: a click on the tab until the page is painted, %d fresh programs\n", runs);
    printFigure("first switch to page 2", f2, "ms");
    printFigure("a later switch to page 2", l2, "ms");
    printRatio("ratio first / later, page 2", f2.median / l2.median, 1.5);
    printFigure("first switch to page 3", f3, "ms");
    printFigure("a later switch to page 3", l3, "ms");
    printRatio("ratio first / later, page 3", f3.median / l3.median, 1.5);
    return 0;
}

// --- Generate -----------------------------------------------------------------

// Clicks the button until the box holds `length` characters, the box emptied
// first each time. The same input path for the program and the baseline.
std::vector<double> timeClicks(HWND button, HWND box, LRESULT length, int clicks) {
    std::vector<double> times;
    SetForegroundWindow(GetAncestor(button, GA_ROOT));
    pause(100);
    for (int i = 0; i < clicks; ++i) {
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        const double ms = clickUntilLength(button, box, length);
        if (ms < 0) {
            std::fprintf(stderr, "click %d: the box never held the %ld characters\n", i + 1, static_cast<long>(length));
            return {};
        }
        times.push_back(ms);
    }
    return times;
}

// The minimal program with the same manifest (QUORVEL_BASELINE names the
// 32-bit tree's when the 32-bit program is measured).
struct Baseline {
    Process process;
    HWND window = nullptr;
    explicit Baseline(const std::wstring& arguments) {
        wchar_t named[MAX_PATH]{};
        std::wstring exe = GetEnvironmentVariableW(L"QUORVEL_BASELINE", named, MAX_PATH) ? std::wstring(named)
                                                                                         : widen(QUORVEL_BASELINE_EXE);
        process = Process(exe, arguments);
        if (process.started()) window = findTopLevel(L"QuorvelBaseline", process.id());
    }
    ~Baseline() { process.close(window, 5000); }
    Baseline(const Baseline&) = delete;
    Baseline& operator=(const Baseline&) = delete;
    HWND child(const wchar_t* className) const { return FindWindowExW(window, nullptr, className, nullptr); }
};

int generate(int clicks) {
    // The text the program makes, handed to the baseline in a file.
    std::wstring text;
    {
        App app;
        if (!app.started()) return 1;
        if (clickUntilLength(app.control("按钮1"), app.control("编辑框1"),
                             static_cast<LRESULT>(design::generatedNavigationLength)) < 0)
            return 1;
        text = widen(driver::text(app.control("编辑框1")));
    }
    const std::wstring path = temporaryFile(L"qgn");
    {
        std::ofstream out(narrow(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
    }
    const LRESULT length = static_cast<LRESULT>(text.size());
    std::vector<double> program, baseline;
    // Rounds alternate between the two programs, each freshly started.
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        {
            App app;
            if (!app.started()) return 1;
            auto t = timeClicks(app.control("按钮1"), app.control("编辑框1"), length, clicks / rounds);
            if (t.empty()) return 1;
            program.insert(program.end(), t.begin(), t.end());
        }
        {
            Baseline b(L"generate \"" + std::wstring(path) + L"\"");
            if (!b.window) return 1;
            auto t = timeClicks(b.child(L"Button"), b.child(L"Edit"), length, clicks / rounds);
            if (t.empty()) return 1;
            baseline.insert(baseline.end(), t.begin(), t.end());
        }
    }
    DeleteFileW(path.c_str());
    Stats sp = statsOf(program), sb = statsOf(baseline);
    std::printf("generate: a click until the box holds the %zu characters, %zu clicks each\n", text.size(),
                program.size());
    printFigure("click on \"CSS生成\" to \"编辑框1\"", sp, "ms");
    printFigure("minimal button + multi-line box", sb, "ms");
    printRatio("ratio quorvel / baseline", sp.median / sb.median, 1.2);
    return 0;
}

// --- Preview ------------------------------------------------------------------

double cpuMilliseconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ticks = [](FILETIME f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// CPU the process spends per 1000 pointer moves between two points.
double cpuPerThousandMoves(HANDLE process, POINT a, POINT b, int moves) {
    moveTo(a);
    pause(300);
    double before = cpuMilliseconds(process);
    for (int i = 0; i < moves; ++i) {
        sendMove(i % 2 ? b : a);
        Sleep(2);
    }
    pause(1000); // let the program work off its queue
    return (cpuMilliseconds(process) - before) * 1000.0 / moves;
}

int preview(int moves) {
    // Untraced: the program's trace would add a line for each move.
    App app(L"", false);
    if (!app.started()) return 1;
    Baseline base(L"");
    if (!base.window) return 1;
    // The minimal window at the screen's top left: its centre and the
    // program's bare area (towards the program's right) both stay on screen,
    // and each block raises its window first.
    SetWindowPos(base.window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Bare area inside "分组框1", right of the output box and above the buttons.
    POINT origin{0, 0};
    ClientToScreen(app.control("分组框1"), &origin);
    POINT a{origin.x + atScale(680), origin.y + atScale(150)}, b{a.x + 10, a.y + 10};
    // The CPU clock read from outside steps coarsely: blocks long enough for
    // it, alternating between the two windows, the median of the blocks.
    std::vector<double> program, baseline;
    const int blocks = 5;
    for (int i = 0; i < blocks; ++i) {
        SetWindowPos(app.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        pause(200);
        program.push_back(cpuPerThousandMoves(app.process(), a, b, moves));
        SetWindowPos(base.window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        pause(200);
        POINT c = centreOf(base.window);
        baseline.push_back(cpuPerThousandMoves(base.process.handle(), c, POINT{c.x + 10, c.y + 10}, moves));
    }
    Stats sp = statsOf(program), sb = statsOf(baseline);
    std::printf("preview: CPU time per 1000 pointer moves over bare area, %d blocks of %d moves each\n", blocks, moves);
    printFigure("quorvel.exe (8 reads + 8 writes a move)", sp, "ms");
    printFigure("minimal window (baseline)", sb, "ms");
    printRatio("ratio quorvel / baseline", sb.median > 0 ? sp.median / sb.median : 0.0, 1.3);
    return 0;
}

// --- The eyedropper ---------------------------------------------------------

// CPU per 1000 pointer moves with the eyedropper's loupe following the pointer,
// beside the same moves over bare page area (the preview's), in one program,
// blocks alternating.
int eyedropper(int moves) {
    App app(L"", false);
    if (!app.started()) return 1;
    HWND picker = app.control("颜色选择器3");
    // A click opens the picker's drop-down; Esc closes it and leaves the focus there.
    click(picker);
    if (!waitUntil([] { return openMenu() != nullptr; })) return 1;
    press(VK_ESCAPE);
    if (!waitUntil([] { return openMenu() == nullptr; }) || focusedControl(app) != picker) return 1;
    POINT origin{0, 0};
    ClientToScreen(app.control("分组框1"), &origin);
    POINT a{origin.x + atScale(680), origin.y + atScale(150)}, b{a.x + 10, a.y + 10};
    std::vector<double> loupe, bare;
    const int blocks = 5;
    for (int i = 0; i < blocks; ++i) {
        bare.push_back(cpuPerThousandMoves(app.process(), a, b, moves));
        press('I');
        settle(500);
        // The eyedropper's window lies over the whole screen while it runs.
        HWND over = GetAncestor(WindowFromPoint(a), GA_ROOT);
        DWORD overPid = 0;
        GetWindowThreadProcessId(over, &overPid);
        if (over == app.window() || overPid != app.processId()) {
            std::fprintf(stderr, "the eyedropper did not start\n");
            return 1;
        }
        loupe.push_back(cpuPerThousandMoves(app.process(), a, b, moves));
        press(VK_ESCAPE);
        settle(500);
        if (focusedControl(app) != picker) {
            std::fprintf(stderr, "the eyedropper did not give the focus back to the picker\n");
            return 1;
        }
    }
    Stats sl = statsOf(loupe), sb = statsOf(bare);
    std::printf("eyedropper: CPU time per 1000 pointer moves with the loupe up, %d blocks of %d moves each\n", blocks,
                moves);
    printFigure("the loupe following the pointer", sl, "ms");
    printFigure("the same moves over bare page area", sb, "ms");
    std::printf("  %-38s %9.2f\n", "ratio loupe / bare area", sb.median > 0 ? sl.median / sb.median : 0.0);
    return 0;
}

// --- The same window made plainly, driven like the program -------------------

// Its path (QUORVEL_PLAIN names the 32-bit tree's when the 32-bit program is measured).
std::wstring plainExe() {
    wchar_t named[MAX_PATH]{};
    return GetEnvironmentVariableW(L"QUORVEL_PLAIN", named, MAX_PATH) ? std::wstring(named) : widen(QUORVEL_PLAIN_EXE);
}

// --- The work itself -------------------------------------------------------------

// The same window made plainly, started with arguments and an environment
// of its own, found as the program's window is (same title, its process).
struct PlainWindow {
    Process process;
    HWND window = nullptr;
    PlainWindow(const std::wstring& arguments, const Process::Environment& environment = {}) {
        moveTo(0, 0);
        process = Process(plainExe(), arguments, environment);
        if (process.started()) window = findTopLevel(widen(layout::mainWindowTitle), process.id(), 15000);
    }
    ~PlainWindow() { process.close(window, 5000); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND control(const char* name) const { return controlIn(window, name); }
};

// What the window does with the input it got is done: its queue is empty
// and its thread waits for more (Wine answers at once: the pause covers the
// paints that follow).
void workedOff(HANDLE process) {
    WaitForInputIdle(process, static_cast<DWORD>(programTimeBound(2000)));
    pause(20);
}

// Both windows lie at the same place: the one driven is raised first.
void raise(HWND top, HANDLE process) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    SetForegroundWindow(top);
    workedOff(process);
    pause(100);
}

// The text "CSS生成" makes, from the program itself, in a file for the plain window.
std::wstring generatedTextFile(std::wstring& text) {
    App app(L"", false);
    if (!app.started()) return L"";
    if (clickUntilLength(app.control("按钮1"), app.control("编辑框1"),
                         static_cast<LRESULT>(design::generatedNavigationLength)) < 0)
        return L"";
    text = widen(driver::text(app.control("编辑框1")));
    const std::wstring path = temporaryFile(L"qgn");
    std::ofstream out(narrow(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
    return path;
}

// CPU of the process for `clicks` generations: each a click on the button
// until the box holds the text, the box emptied before.
double cpuForGenerations(HANDLE process, HWND button, HWND box, LRESULT length, int clicks) {
    raise(GetAncestor(button, GA_ROOT), process);
    const double before = cpuMilliseconds(process);
    for (int i = 0; i < clicks; ++i) {
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        if (clickUntilLength(button, box, length) < 0) {
            std::fprintf(stderr, "generation %d: the box holds %ld of the %ld characters\n", i + 1,
                         static_cast<long>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0)), static_cast<long>(length));
            return -1;
        }
        workedOff(process);
    }
    return cpuMilliseconds(process) - before;
}

// The tab's header of a page, in screen coordinates, read from its process.
RECT headerOf(HANDLE process, HWND tab, int page) {
    auto* remote = static_cast<RECT*>(VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE));
    RECT r{};
    if (remote) {
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(page - 1), reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    MapWindowPoints(tab, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// CPU of the process for `switches` page switches, each a click on the next
// page's tab (1, 2, 3, 1, ...) until that page's control is shown and the
// window has worked off what the click brought.
double cpuForSwitches(HANDLE process, HWND top, int switches) {
    static const char* const shownOn[] = {"按钮1", "图片框1", "图片框5"};
    HWND tab = controlIn(top, layout::tabControlName);
    raise(top, process);
    POINT centres[3];
    for (int page = 1; page <= 3; ++page) {
        RECT r = headerOf(process, tab, page);
        centres[page - 1] = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    workedOff(process);
    const double before = cpuMilliseconds(process);
    auto switchTo = [&](int page) {
        click(centres[page]);
        HWND shown = controlIn(top, shownOn[page]);
        if (!waitUntil([&] { return IsWindowVisible(shown) != FALSE; })) return false;
        workedOff(process);
        return true;
    };
    for (int i = 0; i < switches; ++i)
        if (!switchTo((i + 1) % 3)) return -1; // from page 1: to 2, 3, 1, ...
    const double cpu = cpuMilliseconds(process) - before;
    // Back on page 1 for what follows.
    if (switches % 3 != 0 && !switchTo(0)) return -1;
    return cpu;
}

// The marks around each generation: from the click's message to the end of
// the last paint it brought, in ms. A paint after `otherCause[i]` (the box
// emptied for the next click) belongs to no click.
std::vector<double> clickToPaint(const std::vector<ProfileMark>& marks, const std::vector<double>& otherCause) {
    std::vector<double> spans;
    double clickAt = -1, paintedAt = -1;
    size_t clicks = 0;
    auto close = [&] {
        if (clickAt >= 0 && paintedAt >= clickAt) spans.push_back(paintedAt - clickAt);
    };
    for (const ProfileMark& m : marks) {
        if (m.name == "click") {
            close();
            clickAt = m.ms;
            paintedAt = -1;
            ++clicks;
        } else if (m.name == "click-painted" && clickAt >= 0 && (clicks >= otherCause.size() || m.ms < otherCause[clicks])) {
            paintedAt = m.ms;
        }
    }
    close();
    return spans;
}

// Generations with the profile on, in a fresh process (the program, or the
// plain window with its arguments): the click-to-paint times, and the time
// spent on each named part of the work (spans), per click.
struct ProfiledClicks {
    std::vector<double> clickToPaint;
    std::vector<ProfileMark> perClick;
};

ProfiledClicks profiledGenerations(const std::wstring& exe, const std::wstring& arguments, LRESULT length,
                                   int clicks) {
    const std::wstring path = temporaryFile(L"qpf");
    std::vector<ProfileMark> marks;
    std::vector<double> emptied;
    {
        moveTo(0, 0);
        Process process(exe, arguments, {{L"QUORVEL_PROFILE", path}});
        if (!process.started()) return {};
        HWND top = findTopLevel(widen(layout::mainWindowTitle), process.id(), 15000);
        HWND button = controlIn(top, "按钮1"), box = controlIn(top, "编辑框1");
        if (!button || !box) return {};
        settle(1000);
        SetForegroundWindow(top);
        for (int i = 0; i < clicks; ++i) {
            // On the marks' clock: ms after the process started.
            emptied.push_back(nowMs() - process.startedAtMs());
            SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            if (clickUntilLength(button, box, length) < 0) return {};
            workedOff(process.handle());
        }
        emptied.push_back(nowMs() - process.startedAtMs());
        process.close(top, 5000);
        marks = readProfile(path, process.startedAtMs());
    }
    DeleteFileW(path.c_str());
    ProfiledClicks result{clickToPaint(marks, emptied), {}};
    for (const ProfileMark& m : marks)
        if (m.name.rfind("span:", 0) == 0 && m.name.size() > 14 && m.name.ends_with("<click-painted"))
            result.perClick.push_back({m.name, m.ms / clicks});
    return result;
}

int work(int count) {
    std::wstring text;
    const std::wstring textFile = generatedTextFile(text);
    if (textFile.empty()) return 1;
    const LRESULT length = static_cast<LRESULT>(text.size());
    const std::wstring plainArguments = L"generate \"" + textFile + L"\"";
    const int blocks = 5;
    std::vector<double> programGen, plainGen, programSwitch, plainSwitch;
    {
        App app(L"", false);
        PlainWindow plain(plainArguments);
        if (!app.started() || !plain.window) return 1;
        settle(1000);
        // Blocks alternate between the two, each window raised for its block.
        for (int i = 0; i < blocks; ++i) {
            double p = cpuForGenerations(app.process(), app.control("按钮1"), app.control("编辑框1"), length, count);
            double b = cpuForGenerations(plain.process.handle(), plain.control("按钮1"), plain.control("编辑框1"),
                                         length, count);
            double ps = cpuForSwitches(app.process(), app.window(), count);
            double bs = cpuForSwitches(plain.process.handle(), plain.window, count);
            if (p < 0 || b < 0 || ps < 0 || bs < 0) {
                std::fprintf(stderr, "never completed: %s\n",
                             p < 0 ? "a generation of quorvel.exe" : b < 0 ? "a generation of the plain window"
                             : ps < 0 ? "a page switch of quorvel.exe" : "a page switch of the plain window");
                return 1;
            }
            programGen.push_back(p * 100.0 / count);
            plainGen.push_back(b * 100.0 / count);
            programSwitch.push_back(ps * 100.0 / count);
            plainSwitch.push_back(bs * 100.0 / count);
        }
    }
    // The click to the end of its paint, from each one's own marks.
    const int profiledClicks = 30;
    const ProfiledClicks programMarks = profiledGenerations(programPath(), L"", length, profiledClicks);
    const ProfiledClicks plainMarks = profiledGenerations(plainExe(), plainArguments, length, profiledClicks);
    DeleteFileW(textFile.c_str());
    Stats pg = statsOf(programGen), bg = statsOf(plainGen), psw = statsOf(programSwitch), bsw = statsOf(plainSwitch);
    std::printf("the work itself: CPU time per 100, %d blocks of %d each, alternating with the same window made plainly\n",
                blocks, count);
    printFigure("generations, quorvel.exe", pg, "ms");
    printFigure("plain: button click sets the text", bg, "ms");
    printRatio("ratio quorvel / plain, generation", bg.median > 0 ? pg.median / bg.median : 0.0, 1.2);
    printFigure("page switches, quorvel.exe", psw, "ms");
    printFigure("plain tab control, plain pages", bsw, "ms");
    printRatio("ratio quorvel / plain, page switch", bsw.median > 0 ? psw.median / bsw.median : 0.0, 1.5);
    std::printf("  the click's message to the end of the paint it brought, from the marks, %d clicks each:\n",
                profiledClicks);
    Stats sps = statsOf(programMarks.clickToPaint), bps = statsOf(plainMarks.clickToPaint);
    printFigure("quorvel.exe", sps, "ms");
    printFigure("plain: set the text, update the box", bps, "ms");
    std::printf("  %-38s %9.2f\n", "ratio quorvel / plain", bps.median > 0 ? sps.median / bps.median : 0.0);
    std::printf("  where a click's time goes in quorvel.exe (ms a click; span:<what><<mark>):\n");
    for (const ProfileMark& m : programMarks.perClick) std::printf("    %-44s %9.2f\n", m.name.c_str(), m.ms);
    return 0;
}

// --- Idle -----------------------------------------------------------------------

// --- The navigation bar's preview window ----------------------------------------

// Opened by its button and moved to the screen's top edge, clear of the main
// window's controls the other blocks use; null when it never came.
HWND openNavPreview(const App& app) {
    click(app.control("按钮7"));
    HWND preview = findTopLevel(L"导航条预览", app.processId(), static_cast<int>(programTimeBound(5000)));
    if (!preview) return nullptr;
    SetWindowPos(preview, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    workedOff(app.process());
    pause(200);
    return preview;
}

void closeNavPreview(const App& app, HWND preview) {
    PostMessageW(preview, WM_CLOSE, 0, 0);
    waitUntil([&] { return !IsWindow(preview); }, 3000);
    workedOff(app.process());
}

// A point of the part, from its box, on the screen.
POINT partPoint(HWND preview, const navmodule::State& state, navmodule::PartKind kind, int index,
                POINT (*within)(const layout::Box&)) {
    for (const navmodule::Part& p : navmodule::layOut(NavStyle{}, state, screenDpi(), 2).parts)
        if (p.ref == navmodule::PartRef{kind, index}) {
            POINT c = within(p.box);
            ClientToScreen(preview, &c);
            return c;
        }
    return {};
}

POINT partCentre(HWND preview, const navmodule::State& state, navmodule::PartKind kind, int index) {
    return partPoint(preview, state, kind, index,
                     [](const layout::Box& b) { return POINT{b.x + b.width / 2, b.y + b.height / 2}; });
}

// A point of the part's background, clear of its title.
POINT partBackground(HWND preview, const navmodule::State& state, navmodule::PartKind kind, int index) {
    return partPoint(preview, state, kind, index,
                     [](const layout::Box& b) { return POINT{b.x + b.width - atScale(4), b.y + atScale(3)}; });
}

std::wstring codeOf(COLORREF colour) {
    wchar_t code[8];
    wsprintfW(code, L"#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return code;
}

// ms from the action until the pixel shows the colour; -1 past the bound.
double untilShown(COLORREF colour, POINT at, const std::function<void()>& action) {
    const double start = nowMs();
    action();
    const double bound = static_cast<double>(programTimeBound(3000));
    COLORREF seen = 0;
    while (nowMs() - start < bound) {
        seen = pixel(at.x, at.y);
        if (seen == colour) return nowMs() - start;
    }
    std::fprintf(stderr, "at %ld,%ld: %06lx, not %06lx\n", at.x, at.y, static_cast<unsigned long>(seen),
                 static_cast<unsigned long>(colour));
    return -1;
}

// The preview against what the main window does without it: the opening
// against a later page switch (click to the last pixel); CPU per 1000
// pointer moves over the bar and its drop-down against the same moves over
// the four tiles; a pasted colour to the repainted preview against the same
// paste to the repainted tile. Blocks alternate, the preview opened for its
// own and closed for the tiles'.
int navPreview(int moves) {
    App app(L"", false);
    if (!app.started()) {
        std::fprintf(stderr, "navpreview: the program's window never came\n");
        return 1;
    }
    settle(500);
    const double quiet = static_cast<double>(programTimeBound(400));
    using navmodule::PartKind;
    const navmodule::State none{}, open{.allCats = true, .dropDownOpen = true};
    std::vector<double> opening, switching, previewMoves, tileMoves, previewPaint, swatchPaint, tilePaint;
    HWND group = app.control("分组框1");
    auto onGroup = [&](int x, int y) {
        POINT p{atScale(x), atScale(y)};
        ClientToScreen(group, &p);
        return p;
    };
    // The level-1 background, which the bar shows, and the level-1 tile's
    // mouse-over background.
    HWND picker = app.control("颜色选择器3");
    HWND hoverPicker = app.control("颜色选择器6");
    const RECT tile = screenRect(app.control("外形框2"));
    const POINT tilePoint{tile.left + atScale(4), tile.top + atScale(4)};
    const POINT tileCentre{tile.left + atScale(12), tile.top + atScale(12)};
    const POINT bare = onGroup(680, 150);
    const RECT swatch = screenRect(picker);
    const POINT swatchPoint{swatch.left + atScale(8), (swatch.top + swatch.bottom) / 2};
    auto focusPicker = [&](HWND which) {
        SetForegroundWindow(app.window());
        workedOff(app.process());
        click(which);
        if (!waitUntil([] { return openMenu() != nullptr; })) return false;
        press(VK_ESCAPE);
        return waitUntil([] { return openMenu() == nullptr; }) && waitUntil([&] { return focusedControl(app) == which; });
    };
    const int blocks = 5;
    const COLORREF colours[2] = {RGB(0x33, 0x66, 0x99), RGB(0x99, 0x33, 0x66)};
    // Each colour pasted into "颜色选择器3", timed until the point shows it.
    auto pasteEach = [&](POINT at, std::vector<double>& into) {
        if (!focusPicker(picker)) {
            std::fprintf(stderr, "navpreview: \"颜色选择器3\" did not take the focus\n");
            return false;
        }
        for (const COLORREF c : colours) {
            setClipboardUnicode(codeOf(c));
            workedOff(app.process());
            into.push_back(untilShown(c, at, [] { pressWith(VK_CONTROL, 'V'); }));
        }
        return true;
    };
    for (int i = 0; i < blocks; ++i) {
        // Without the preview: a later page switch, the tiles under the pointer, a paste.
        switchToPage(app, 2);
        switchToPage(app, 1);
        workedOff(app.process());
        switching.push_back(timeSwitch(app, 2, "图片框1", quiet));
        timeSwitch(app, 1, "按钮1", quiet);
        SetWindowPos(app.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        pause(200);
        tileMoves.push_back(cpuPerThousandMoves(app.process(), onGroup(400, 20), onGroup(520, 20), moves));

        // The same paste to the picker's own swatch, the one repaint a colour
        // change makes in the main window (Wine's clipboard takes most of it).
        if (!pasteEach(swatchPoint, swatchPaint)) return 1;
        // The tiles take their colours when the pointer comes onto them: the
        // mouse-over background pasted, then the pointer onto its tile.
        if (!focusPicker(hoverPicker)) {
            std::fprintf(stderr, "navpreview: \"颜色选择器6\" did not take the focus\n");
            return 1;
        }
        for (const COLORREF c : colours) {
            moveTo(bare);
            setClipboardUnicode(codeOf(c));
            pressWith(VK_CONTROL, 'V');
            if (!waitUntil([&] { return swatchColour(hoverPicker) == c; })) {
                std::fprintf(stderr, "navpreview: the pasted colour never reached \"颜色选择器6\"\n");
                return 1;
            }
            workedOff(app.process());
            tilePaint.push_back(untilShown(c, tilePoint, [&] { moveTo(tileCentre); }));
        }
        moveTo(bare);

        // With it: the opening, the pointer over the bar and into the drop-down, a paste.
        SetForegroundWindow(app.window());
        workedOff(app.process());
        moveTo(centreOf(app.control("按钮7")));
        pause(100);
        leftDown();
        const double start = nowMs();
        leftUp();
        HWND preview = nullptr;
        const double ms = settledAt(
            [&]() -> std::vector<RECT> {
                if (!preview) preview = FindWindowW(nullptr, L"导航条预览");
                if (!preview || !IsWindowVisible(preview)) return {};
                return {screenRect(preview)};
            },
            start, quiet, quiet * 20);
        if (!preview || ms < 0) {
            std::fprintf(stderr, "the preview never completed its paint\n");
            return 1;
        }
        opening.push_back(ms);
        SetWindowPos(preview, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        workedOff(app.process());
        pause(200);
        const POINT allCats = partCentre(preview, none, PartKind::allCats, 0);
        const POINT firstCategory = partCentre(preview, open, PartKind::level2, 0);
        moveTo(allCats);
        previewMoves.push_back(cpuPerThousandMoves(app.process(), allCats, firstCategory, moves));
        moveTo(0, 0);
        pause(200);
        const POINT bar = partBackground(preview, none, PartKind::level1, 1);
        if (!pasteEach(bar, previewPaint)) return 1;
        closeNavPreview(app, preview);
    }
    for (const auto* v : {&tilePaint, &swatchPaint, &previewPaint})
        if (std::find(v->begin(), v->end(), -1.0) != v->end()) {
            std::fprintf(stderr, "a pasted colour never showed\n");
            return 1;
        }
    Stats so = statsOf(opening), ss = statsOf(switching), sm = statsOf(previewMoves), st = statsOf(tileMoves),
          sp = statsOf(previewPaint), sw = statsOf(swatchPaint), sr = statsOf(tilePaint);
    std::printf("navigation preview against the main window without it, %d alternating blocks\n", blocks);
    printFigure("a click on \"预览导航条\" to its last pixel", so, "ms");
    printFigure("a later switch to page 2 (for scale)", ss, "ms");
    std::printf("  %-38s %9.2f\n", "ratio opening / page switch", ss.median > 0 ? so.median / ss.median : 0.0);
    printFigure("CPU / 1000 moves, bar and drop-down", sm, "ms");
    printFigure("CPU / 1000 moves, the four tiles", st, "ms");
    printRatio("ratio preview / tiles", st.median > 0 ? sm.median / st.median : 0.0, 1.3);
    printFigure("a pasted colour to the preview's bar", sp, "ms");
    printFigure("the same paste to its swatch, closed", sw, "ms");
    printRatio("ratio preview / swatch", sw.median > 0 ? sp.median / sw.median : 0.0, 1.2);
    printFigure("a mouse-over colour to its tile", sr, "ms");
    std::printf("  %-38s\n", "  (pasted, then the pointer onto the tile)");
    return 0;
}


// The window open, the pointer resting on a colour picker (on the same place
// in the plain window): the CPU the process spends a second. The requests it
// makes of the Wine server meanwhile are counted by bench/ui from the server's
// trace, between the marks written here into the debugger's output.
double idleCpuPerSecond(const App& app, const char* label, int seconds) {
    settle(1000);
    moveTo(centreOf(app.control("颜色选择器3")));
    // Whatever resting on the picker starts (its code tip) has started.
    pause(1500);
    char markText[64];
    const double before = cpuMilliseconds(app.process());
    std::snprintf(markText, sizeof markText, "idle-begin %s %04lx", label, static_cast<unsigned long>(app.processId()));
    OutputDebugStringA(markText);
    const double start = nowMs();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    std::snprintf(markText, sizeof markText, "idle-end %s %04lx", label, static_cast<unsigned long>(app.processId()));
    OutputDebugStringA(markText);
    const double elapsed = (nowMs() - start) / 1000.0;
    return (cpuMilliseconds(app.process()) - before) / elapsed;
}

int idle(int seconds) {
    double program = 0, withPreview = 0, plain = 0;
    {
        // Untraced: the program's trace is a file written at every tick.
        App app(L"", false);
        if (!app.started()) return 1;
        program = idleCpuPerSecond(app, "quorvel", seconds);
    }
    {
        // The navigation preview open beside it, the main window active (at
        // work in it while watching the preview): the preview must not poll.
        App app(L"", false);
        if (!app.started()) return 1;
        HWND preview = openNavPreview(app);
        if (!preview) return 1;
        SetForegroundWindow(app.window());
        workedOff(app.process());
        withPreview = idleCpuPerSecond(app, "quorvel-preview-open", seconds);
    }
    {
        App app(plainExe(), false);
        if (!app.started()) return 1;
        plain = idleCpuPerSecond(app, "plain", seconds);
    }
    // The CPU clock read from outside steps by 10 ms: the totals are printed too.
    std::printf("idle: the window open, the pointer resting on \"颜色选择器3\" for %d s\n", seconds);
    std::printf("  %-38s %9.2f ms a second (%.0f ms in all)\n", "quorvel.exe, CPU", program, program * seconds);
    std::printf("  %-38s %9.2f ms a second (%.0f ms in all)\n", "quorvel.exe, the preview open, CPU", withPreview,
                withPreview * seconds);
    std::printf("  %-38s %9.2f ms a second (%.0f ms in all)\n", "the same window made plainly, CPU", plain,
                plain * seconds);
    if (plain > 0) std::printf("  %-38s %9.2f\n", "ratio quorvel / plain same window", program / plain);
    else std::printf("  %-38s %9s\n", "ratio quorvel / plain same window", program > 0 ? "(plain: 0)" : "both 0");
    return 0;
}

// --- Idle memory ----------------------------------------------------------------

int memory(int runs) {
    std::vector<double> program, baseline;
    for (int i = 0; i < runs; ++i) {
        {
            App app;
            if (!app.started()) return 1;
            settle(1000);
            program.push_back(static_cast<double>(soak::measure(app.process(), app.processId(), app.window()).privateBytes));
        }
        {
            Baseline b(L"");
            if (!b.window) return 1;
            settle(1000);
            baseline.push_back(static_cast<double>(soak::measure(b.process.handle(), b.process.id(), b.window).privateBytes));
        }
    }
    Stats sp = statsOf(program), sb = statsOf(baseline);
    std::printf("idle memory: committed private bytes a second after start, %d runs each\n", runs);
    std::printf("  %-38s %12.0f bytes (range %.0f-%.0f)\n", "quorvel.exe", sp.median, sp.low, sp.high);
    std::printf("  %-38s %12.0f bytes (range %.0f-%.0f)\n", "minimal window, same manifest", sb.median, sb.low, sb.high);
    std::printf("  %-38s %12.2f\n", "ratio quorvel / baseline", sp.median / sb.median);
    return 0;
}

} // namespace

int runMode(int argc, wchar_t** argv) {
    std::wstring what = argc > 1 ? argv[1] : L"";
    int count = argc > 2 ? _wtoi(argv[2]) : 0;
    if (what == L"startup" && argc > 5)
        return startup(count > 0 ? count : 21, argv[3], argv[4], argv[5], argc > 6 ? argv[6] : L"");
    if (what == L"startup-against" && argc > 4) return startupAgainst(count > 0 ? count : 21, argv[3], argv[4]);
    if (what == L"pages") return pages(count > 0 ? count : 7);
    if (what == L"generate") return generate(count > 0 ? count : 99);
    if (what == L"preview") return preview(count > 0 ? count : 3000);
    if (what == L"eyedropper") return eyedropper(count > 0 ? count : 3000);
    if (what == L"work") return work(count > 0 ? count : 100);
    if (what == L"idle") return idle(count > 0 ? count : 30);
    if (what == L"navpreview") return navPreview(count > 0 ? count : 1000);
    if (what == L"memory") return memory(count > 0 ? count : 3);
    std::fprintf(stderr, "usage: ui_bench startup runs label program plain [empty] | startup-against runs program earlier | pages|generate|preview|eyedropper|navpreview|work|idle|memory [count]\n");
    return 2;
}

// 0: measured, every goal met; 1: the measurement could not be made; 2: usage;
// 3: measured, and a goal was not met.
int wmain(int argc, wchar_t** argv) {
    const int result = runMode(argc, argv);
    if (result == 0 && aGoalWasMissed) {
        std::printf("ui_bench: a goal was NOT met\n");
        return 3;
    }
    return result;
}
