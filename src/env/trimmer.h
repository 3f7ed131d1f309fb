// The working-set trimming timer.
#pragma once

#include "platform/form.h"
#include "platform/library_function.h"

#include <cstdint>

inline constexpr std::int32_t defaultTrimInterval = 3000;
inline constexpr std::int32_t smallestTrimInterval = 1000;

// The interval rule: the request only when the flag is set and it is at least 1000.
std::int32_t chooseTrimInterval(std::int32_t requested, std::uint32_t useRequested);

// Starts the window timer; returns what SetTimer returns.
Word startWorkingSetTrimmer(Form& form, Word window, std::int32_t requested, std::uint32_t useRequested);

// A window timer's procedure; Windows calls it with the system's calling convention.
using TimerProcedure = void(QV_SYSTEM_CALLBACK*)(Word window, unsigned message, Word id, unsigned long tick);

// User32's SetTimer: starts or resets a window timer; 0 on failure.
inline constexpr LibraryFunction<Word(Word window, Word id, std::uint32_t interval, TimerProcedure procedure)>
    setTimer{"user32.dll", "SetTimer"};

// Kernel32's SetProcessWorkingSetSize: bounds the process's working set.
inline constexpr LibraryFunction<int(Word process, Word smallest, Word largest)> setProcessWorkingSetSize{
    "", "SetProcessWorkingSetSize"};

// The timer procedure.
void QV_SYSTEM_CALLBACK trimWorkingSet(Word window, unsigned message, Word id, unsigned long tick);
