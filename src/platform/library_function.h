// A function of a dynamic library, declared once with its C signature:
//
//     inline constexpr LibraryFunction<int(const char* path, const char* options)>
//         attach{"engine.dll", "Attach"};
//     attach(form, path.c_str(), "");
//
// A call with the wrong number of arguments, or with an argument that does not
// convert to its parameter without losing anything (as in brace
// initialisation: a pointer for a number, a number for a text, a signed value
// for an unsigned parameter, a callback of another signature or calling
// convention), does not compile. The typed arguments become the runtime's
// argument words; the runtime resolves the names and calls the function with
// the declared calling convention (System, the WINAPI one, unless said).
#pragma once

#include "platform/form.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace library_function_detail {

template <class T>
inline constexpr bool isText = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <class T>
inline constexpr bool isCallback = std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>;

// One argument word each: integers and enumerations no wider than a word, and
// pointers. Floating-point values and wider integers travel differently and
// are not supported.
template <class T>
constexpr bool fitsAWordTest() {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return sizeof(T) <= sizeof(Word);
    else return std::is_pointer_v<T>;
}
template <class T>
inline constexpr bool fitsAWord = fitsAWordTest<T>();

template <class T>
constexpr ArgumentKind kindOf() {
    if constexpr (isText<T>) return ArgumentKind::Text;
    else if constexpr (isCallback<T>) return ArgumentKind::Callback;
    else if constexpr (std::is_pointer_v<T>) return ArgumentKind::Pointer;
    else return ArgumentKind::Number;
}

template <class T>
Word toWord(T value) {
    if constexpr (std::is_pointer_v<T>) return reinterpret_cast<Word>(value);
    else return static_cast<Word>(value);
}

// Only the declared result's own bytes are meaningful: a 32-bit result leaves
// the upper half of a 64-bit register undefined, a bool all but its low byte.
template <class R>
R fromWord(Word word) {
    if constexpr (std::is_void_v<R>) return;
    else if constexpr (std::is_same_v<R, bool>) return static_cast<unsigned char>(word) != 0;
    else if constexpr (std::is_pointer_v<R>) return reinterpret_cast<R>(word);
    else return static_cast<R>(word);
}

// The argument converts to the parameter as in brace initialisation, which
// refuses narrowing.
template <class Argument, class Parameter>
concept passesAs = requires(Argument&& argument) { Parameter{std::forward<Argument>(argument)}; };

} // namespace library_function_detail

template <class Signature, CallingConvention convention = CallingConvention::System>
class LibraryFunction;

template <class R, class... Parameters, CallingConvention convention>
class LibraryFunction<R(Parameters...), convention> {
    static_assert((library_function_detail::fitsAWord<Parameters> && ...),
                  "each parameter must be an integer or enumeration no wider than a pointer, or a pointer");
    static_assert(std::is_void_v<R> || library_function_detail::fitsAWord<R>,
                  "the result must be void, an integer or enumeration no wider than a pointer, or a pointer");
    static_assert(sizeof...(Parameters) <= 8, "the runtime passes at most eight arguments");

    // The count is checked first: the two packs expand together only when they match.
    template <class... Arguments>
    static constexpr bool acceptsArguments() {
        if constexpr (sizeof...(Arguments) != sizeof...(Parameters)) return false;
        else return (library_function_detail::passesAs<Arguments, Parameters> && ...);
    }
    template <class... Arguments>
    static constexpr bool accepts = acceptsArguments<Arguments...>();

public:
    // tryCall's result: whether the call was made, with the function's result if it has one.
    using TryResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

    constexpr LibraryFunction(std::string_view library, std::string_view function)
        : library_(library), function_(function) {}

    // Calls the function; one that cannot be resolved is the runtime's fatal error.
    template <class... Arguments>
        requires accepts<Arguments...>
    R operator()(Form& form, Arguments&&... arguments) const {
        const std::array<Word, sizeof...(Parameters)> words = {
            library_function_detail::toWord(Parameters{std::forward<Arguments>(arguments)})...};
        return library_function_detail::fromWord<R>(form.callLibrary(declaration(), words));
    }

    // The same call for a function that may be missing: no result instead of the fatal error.
    template <class... Arguments>
        requires accepts<Arguments...>
    TryResult tryCall(Form& form, Arguments&&... arguments) const {
        const std::array<Word, sizeof...(Parameters)> words = {
            library_function_detail::toWord(Parameters{std::forward<Arguments>(arguments)})...};
        std::optional<Word> result = form.tryCallLibrary(declaration(), words);
        if constexpr (std::is_void_v<R>) return result.has_value();
        else if (!result) return std::nullopt;
        else return library_function_detail::fromWord<R>(*result);
    }

    // The same function from another library, such as one named by its full
    // path at run time; the name must outlive the calls made through it.
    constexpr LibraryFunction fromLibrary(std::string_view library) const { return {library, function_}; }

    constexpr LibraryDeclaration declaration() const { return {library_, function_, convention, kinds}; }

private:
    static constexpr std::array<ArgumentKind, sizeof...(Parameters)> kinds = {
        library_function_detail::kindOf<Parameters>()...};

    std::string_view library_;
    std::string_view function_;
};
