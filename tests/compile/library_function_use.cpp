// Calls through typed library declarations, one case per build: the case
// "accepted" must compile, every other one must not (tests/compile/compile_checks.cmake).
#include "env/links.h"
#include "env/skin.h"
#include "env/trimmer.h"
#include "platform/library_function.h"

#include <string>

namespace {

constexpr LibraryFunction<int(int a, int b), CallingConvention::C> product{"probe.dll", "product"};

void QV_SYSTEM_CALLBACK otherTimerProcedure(Word, unsigned) {}
void plainTimerProcedure(Word, unsigned, Word, unsigned long) {}

} // namespace

void use(Form& form, [[maybe_unused]] Word window, [[maybe_unused]] std::uint32_t interval) {
#if defined(CASE_accepted)
    shellExecute(form, Word{0}, "open", "http://example.invalid", "", "", 1);
    setTimer(form, window, Word{1}, interval, &trimWorkingSet);
    setTimer(form, window, Word{1}, 3000u, trimWorkingSet);
    setProcessWorkingSetSize(form, window, window, window);
    std::optional<int> attached = skinAttach.tryCall(form, "skin", "");
    int p = product(form, 6, 7);
    (void)attached;
    (void)p;
    (void)plainTimerProcedure;
    (void)otherTimerProcedure;
#elif defined(CASE_too_few_arguments)
    shellExecute(form, Word{0}, "open", "http://example.invalid", "", "");
#elif defined(CASE_too_many_arguments)
    setProcessWorkingSetSize(form, window, window, window, window);
#elif defined(CASE_number_for_text)
    skinAttach.tryCall(form, window, "");
#elif defined(CASE_text_object_for_text)
    skinAttach.tryCall(form, std::string("skin"), "");
#elif defined(CASE_text_for_number)
    setTimer(form, "window", Word{1}, interval, &trimWorkingSet);
#elif defined(CASE_signed_for_unsigned)
    setTimer(form, window, Word{1}, static_cast<int>(interval), &trimWorkingSet);
#elif defined(CASE_callback_of_another_signature)
    setTimer(form, window, Word{1}, interval, &otherTimerProcedure);
#elif defined(CASE_callback_of_another_convention)
    // Differs from TimerProcedure only where the system convention is not the default (32-bit).
    setTimer(form, window, Word{1}, interval, &plainTimerProcedure);
#elif defined(CASE_floating_point_parameter)
    constexpr LibraryFunction<int(double)> takesDouble{"probe.dll", "takesDouble"};
    takesDouble(form, 1.0);
#else
#error "no case chosen"
#endif
}
