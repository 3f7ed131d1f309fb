#include "platform/win32/library_calls.h"

#include "platform/win32/profile.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace win32 {

namespace {

// Searched, in this order, for a function declared with no library name.
constexpr std::array<const char*, 6> defaultLibraries = {"Kernel32.dll", "Gdi32.dll",    "User32.dll",
                                                         "Advapi32.dll", "Mpr.dll",      "Shell32.dll"};
// Libraries that are only ever taken from the system directory, so a planted
// copy beside the program is never loaded.
constexpr std::array<const char*, 20> systemLibraries = {
    "kernel32", "gdi32", "user32", "advapi32", "mpr", "shell32", "ntdll", "comctl32", "comdlg32", "ole32",
    "oleaut32", "shlwapi", "version", "winmm", "ws2_32", "psapi", "uxtheme", "imm32", "msvcrt", "dwmapi"};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool hasPath(std::string_view name) { return name.find_first_of("\\/:") != std::string_view::npos; }

bool isSystemLibrary(std::string_view name) {
    if (hasPath(name)) return false;
    std::string base = lower(name);
    if (base.size() > 4 && base.ends_with(".dll")) base.resize(base.size() - 4);
    return std::find(systemLibraries.begin(), systemLibraries.end(), base) != systemLibraries.end();
}

std::wstring directoryOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

HMODULE loadLibrary(std::string_view name) {
    static std::map<std::string, HMODULE> loaded;
    std::string key = lower(name);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    ProfileSpan span("load-libraries");
    std::wstring wide = widen(name);
    HMODULE module = nullptr;
    if (isSystemLibrary(name)) {
        module = loadSystemLibrary(wide);
    } else if (hasPath(name)) {
        // A full path loads that file only, even while a library of the same
        // file name from elsewhere is loaded; its own dependencies are looked
        // for beside it first.
        module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    } else {
        wchar_t self[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring besideProgram = directoryOf(std::wstring(self, n)) + wide;
        if (GetFileAttributesW(besideProgram.c_str()) != INVALID_FILE_ATTRIBUTES)
            module = LoadLibraryExW(besideProgram.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) module = LoadLibraryW(wide.c_str());
    }
    // A library that failed to load is tried again at a later call.
    if (module) loaded[key] = module;
    return module;
}

FARPROC resolve(std::string_view library, std::string_view function) {
    std::string name(function);
    if (library.empty()) {
        for (const char* candidate : defaultLibraries)
            if (HMODULE module = loadLibrary(candidate))
                if (FARPROC f = GetProcAddress(module, name.c_str())) return f;
        return nullptr;
    }
    HMODULE module = loadLibrary(library);
    return module ? GetProcAddress(module, name.c_str()) : nullptr;
}

#if defined(__i386__)
// Calls f with the words pushed right to left, and reports how far the stack
// pointer ended from where the words began: zero when a stdcall callee popped
// exactly what was pushed, minus the words' size after a cdecl callee, which
// pops nothing. A caller with a frame pointer would hide a wrong argument count
// or convention (its epilogue restores the stack), so the check sits in this
// small thunk, which puts the stack back itself.
extern "C" Word quorvelStdcallChecked(FARPROC f, const Word* args, unsigned count, int* imbalance);
asm(R"(
    .text
    .globl _quorvelStdcallChecked
    .def _quorvelStdcallChecked; .scl 2; .type 32; .endef
_quorvelStdcallChecked:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl %esp, %esi
    movl 16(%ebp), %ecx
    movl 12(%ebp), %edx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %esi, %ecx
    movl %esi, %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

Word invokeWith(FARPROC f, std::span<const Word> args, const LibraryDeclaration& declared) {
    if (args.size() > 8) fatalError("库函数参数过多");
    int imbalance = 0;
    Word result = quorvelStdcallChecked(f, args.data(), static_cast<unsigned>(args.size()), &imbalance);
    if (declared.convention == CallingConvention::C) imbalance += static_cast<int>(args.size() * sizeof(Word));
    if (imbalance != 0) {
        // The declaration does not match the function: going on would run on a
        // stack that no longer matches the code.
        fatalError("调用DLL库文件“" + std::string(declared.library) + "”中的输出命令“" + std::string(declared.function) +
                   "”后堆栈不平衡（" + std::to_string(imbalance) + "字节）：参数个数或调用约定与声明不符");
    }
    return result;
}
#else
template <size_t... I>
Word invoke(FARPROC f, const Word* a, std::index_sequence<I...>) {
    using Fn = Word(WINAPI*)(decltype((void)I, Word())...);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(f))(a[I]...);
}

Word invokeWith(FARPROC f, std::span<const Word> args) {
    const Word* a = args.data();
    switch (args.size()) {
    case 0: return invoke(f, a, std::make_index_sequence<0>{});
    case 1: return invoke(f, a, std::make_index_sequence<1>{});
    case 2: return invoke(f, a, std::make_index_sequence<2>{});
    case 3: return invoke(f, a, std::make_index_sequence<3>{});
    case 4: return invoke(f, a, std::make_index_sequence<4>{});
    case 5: return invoke(f, a, std::make_index_sequence<5>{});
    case 6: return invoke(f, a, std::make_index_sequence<6>{});
    case 7: return invoke(f, a, std::make_index_sequence<7>{});
    case 8: return invoke(f, a, std::make_index_sequence<8>{});
    default: fatalError("库函数参数过多");
    }
}

// One calling convention on x86_64 (cdecl and stdcall are the same), with the
// first words in registers: a wrong count cannot unbalance the stack.
Word invokeWith(FARPROC f, std::span<const Word> args, const LibraryDeclaration&) {
    return invokeWith(f, args);
}
#endif

} // namespace

std::optional<Word> libraryCall(const LibraryDeclaration& declared, std::span<const Word> args, bool fatal) {
    const std::string_view library = declared.library, function = declared.function;
    static std::map<std::pair<std::string, std::string>, FARPROC> resolved;
    auto key = std::make_pair(lower(library), std::string(function));
    FARPROC f = nullptr;
    if (auto it = resolved.find(key); it != resolved.end()) {
        f = it->second;
    } else {
        f = resolve(library, function);
        if (f) resolved[key] = f;
    }
    if (!f) {
        if (!fatal) return std::nullopt;
        std::string message = library.empty() ? "无法找到指定DLL库文件中的输出命令“" + std::string(function) + "”"
                                              : "无法找到指定DLL库文件“" + std::string(library) +
                                                    "”中的输出命令“" + std::string(function) + "”";
        fatalError(message);
    }
    ProfileSpan span("library-calls");
    return invokeWith(f, args, declared);
}

} // namespace win32
