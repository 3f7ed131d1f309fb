// Linked into the program only (not the tests): replacements for the C++
// library's out-of-line throw helpers and its verbose terminate handler.
//
// The program catches no exception, so each of these throws would end in
// std::terminate and abort() anyway. Defined here, they keep the library's
// exception classes (with their copy-on-write strings), its name demangler and
// its formatting code out of the shipped program: about 145 KB of the 32-bit
// file, which has a size limit (tests/win/inspect_i686.sh). The program states
// what it uses of them; a new use that is not listed here shows at link time
// as a clash with the library's own definitions.
#include <cstdlib>

namespace __gnu_cxx {
// The library's handler writes the exception's demangled type to stderr,
// which a GUI program does not have.
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
} // namespace std
