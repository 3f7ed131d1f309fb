#!/usr/bin/env bash
# velmora.dll's import table against Windows 7: every library it names is there,
# and none of the display-scale functions of Windows 8.1 and 10 is bound when it
# loads (the engine looks those up while it runs, and does without them).
#   check_imports.sh OBJDUMP DLL
set -euo pipefail
objdump=$1 dll=$2
fail() { echo "FAIL: $*"; exit 1; }
table=$("$objdump" -p "$dll")
libraries=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$table" | sort -u)
echo "libraries:" $libraries
for library in $libraries; do
    case " comctl32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll " in
    *" $library "*) ;;
    *) fail "imports $library, which is not one of the libraries Windows 7 has for it" ;;
    esac
done
late=$(grep -oE '\b[A-Za-z]*(ForDpi|DpiForWindow|DpiForSystem|DpiForMonitor|DpiAwareness|NonClientDpiScaling)[A-Za-z]*\b' \
    <<<"$table" | sort -u || true)
[ -z "$late" ] || fail "imports functions Windows 7 lacks:" $late
echo "ok: nothing Windows 7 lacks"
