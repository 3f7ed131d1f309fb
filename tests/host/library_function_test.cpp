/*
 * Checks that a LibraryFunction called on a host::HostForm hands the form each argument as a Word
 * tagged with its declared ArgumentKind. It also checks that results are cut down to the declared
 * return type, and that unresolved names either throw or yield no result. Each test sets up a form
 * with a handler, a canned result or unresolvable names, calls through the constexpr declarations,
 * then reads the form's recorded calls and journal.
 */
#include "platform/library_function.h"

#include "platform/host/host_form.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// On is 7 rather than 1, so the word 7 in the recorded arguments shows that the enumerator's
// underlying value is passed.
enum class Mode : std::uint8_t { Off = 0, On = 7 };
using Procedure = void (*)(int);
void procedure(int) {}

// No convention is given here, and the first test expects CallingConvention::System, so System is
// what an unstated convention records.
constexpr LibraryFunction<int(int number, Mode mode, const char* text, const char* none, void* pointer,
                              Procedure callback, bool flag)>
    everyKind{"kinds.dll", "EveryKind"};
// The library name is empty and the convention is C; the last test reads the C back from the
// recorded call.
constexpr LibraryFunction<void(Word), CallingConvention::C> noResult{"", "NoResult"};
constexpr LibraryFunction<bool()> flag{"kinds.dll", "Flag"};
constexpr LibraryFunction<const char*()> textResult{"kinds.dll", "TextResult"};

} // namespace

TEST(LibraryFunction, ArgumentsBecomeWordsWithTheirDeclaredKinds) {
    host::HostForm form;
    int object = 0;
    const std::string text = "漢字 text";
    // The handler runs inside the call, so the text pointer is still live when texts[2] is
    // compared; its returned Word 5 becomes the int result.
    form.setHandler("EveryKind", [&](const host::LibraryCall& call) {
        // The text is read while the call is made, as the real function would.
        EXPECT_EQ(call.texts[2], text);
        return Word{5};
    });
    EXPECT_EQ(everyKind(form, -1, Mode::On, text.c_str(), nullptr, &object, &procedure, true), 5);

    ASSERT_EQ(form.calls.size(), 1u);
    const host::LibraryCall& call = form.calls[0];
    EXPECT_EQ(call.library, "kinds.dll");
    EXPECT_EQ(call.function, "EveryKind");
    EXPECT_EQ(call.convention, CallingConvention::System);
    using K = ArgumentKind;
    // The enum and the bool are recorded as Number; the null const char* is still a Text, and the
    // function pointer is a Callback.
    EXPECT_EQ(call.kinds, (std::vector<K>{K::Number, K::Number, K::Text, K::Text, K::Pointer, K::Callback, K::Number}));
    // A negative number fills the word, as the call would sign-extend it.
    EXPECT_EQ(call.args, (std::vector<Word>{~Word{0}, 7, reinterpret_cast<Word>(text.c_str()), 0,
                                            reinterpret_cast<Word>(&object), reinterpret_cast<Word>(&procedure), 1}));
    EXPECT_EQ(call.texts[3], std::nullopt); // a null text is no text
    // Argument 0 is a Number, so no text is read for it and its entry is empty as well.
    EXPECT_EQ(call.texts[0], std::nullopt);
    // Each call adds one journal entry of the form "call library!function".
    EXPECT_EQ(form.journal, std::vector<std::string>{"call kinds.dll!EveryKind"});
}

TEST(LibraryFunction, ResultsKeepOnlyTheDeclaredTypesBytes) {
    host::HostForm form;
    // A 32-bit result in a 64-bit register leaves the upper half undefined; a
    // bool all but its low byte.
    constexpr Word junk = std::numeric_limits<Word>::max() & ~Word{0xFFFF'FFFF};
    // The low 32 bits 0xFFFFFFD6 are 2^32 − 42, so the int result must read as -42 whatever the
    // upper half holds.
    form.setResult("EveryKind", junk | 0xFFFF'FFD6);
    EXPECT_EQ(everyKind(form, 0, Mode::Off, "", "", nullptr, nullptr, false), -42);
    // Only the low byte decides the bool: 0x100 has low byte 0 and gives false, 0x101 has low byte
    // 1 and gives true.
    form.setResult("Flag", 0x100);
    EXPECT_FALSE(flag(form));
    form.setResult("Flag", 0x101);
    EXPECT_TRUE(flag(form));
    static const char answer[] = "answer";
    // EXPECT_EQ on const char* compares pointers, so the result must be the very address that was
    // returned.
    form.setResult("TextResult", reinterpret_cast<Word>(answer));
    EXPECT_EQ(textResult(form), answer);
}

TEST(LibraryFunction, UnresolvedIsFatalForACallAndNoResultForATry) {
    host::HostForm form;
    // This makes every function in the library unresolvable; the next line blocks only NoResult in
    // the default (empty-named) library.
    form.makeUnresolvable("kinds.dll");
    form.makeUnresolvable("", "NoResult");
    // A plain call throws host::UnresolvedCall, while tryCall gives std::nullopt, or false for a
    // void function.
    EXPECT_THROW(flag(form), host::UnresolvedCall);
    EXPECT_THROW(noResult(form, Word{1}), host::UnresolvedCall);
    EXPECT_EQ(everyKind.tryCall(form, 1, Mode::On, "a", "b", nullptr, nullptr, false), std::nullopt);
    EXPECT_FALSE(noResult.tryCall(form, Word{1}));
    // Failed attempts are journalled in call order, each with its call or tryCall prefix and an
    // "unresolved" suffix.
    EXPECT_EQ(form.journal, (std::vector<std::string>{"call kinds.dll!Flag unresolved", "call !NoResult unresolved",
                                                      "tryCall kinds.dll!EveryKind unresolved",
                                                      "tryCall !NoResult unresolved"}));

    // A fresh form has no unresolvable names, so tryCall wraps the result (3) and a void tryCall
    // returns true.
    host::HostForm resolving;
    resolving.setResult("EveryKind", 3);
    EXPECT_EQ(everyKind.tryCall(resolving, 1, Mode::On, "a", "b", nullptr, nullptr, false), std::optional<int>(3));
    EXPECT_TRUE(noResult.tryCall(resolving, Word{1}));
    EXPECT_EQ(resolving.calls.back().convention, CallingConvention::C);
}
