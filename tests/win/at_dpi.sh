#!/usr/bin/env bash
# Runs Windows test programs with the test prefix's display scale at DPI:
#   at_dpi.sh DPI LOADER PROGRAM GTEST_FILTER [PROGRAM GTEST_FILTER]...
# Wine reads the scale (LogPixels) when its server starts, so the server is
# restarted with it, and restarted at 96 DPI afterwards whatever happened.
# Runs inside the environment scripts/test sets up (WINEPREFIX, WINESERVER).
set -u
dpi=$1 loader=$2
shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)

set_scale() {
    local value=$1 key
    for key in 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' 'HKCU\Control Panel\Desktop'; do
        "$loader" reg add "$key" /v LogPixels /t REG_DWORD /d "$value" /f >/dev/null 2>&1 </dev/null || return 1
    done
    # The server writes the registry out as it ends; the next one reads the scale.
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    "$WINESERVER" -p >/dev/null 2>&1 </dev/null
    # Service processes started now inherit no test runner's pipe.
    "$loader" cmd /c exit >/dev/null 2>&1 </dev/null
}

# The window at this scale must fit the screen whole for its controls to be
# seen and clicked: a larger one gets a display of its own, 1920 x 1080 like
# the screens that run at 200 %.
own_display="" original_display=${DISPLAY:-}
if [ $(( (764 * dpi + 48) / 96 )) -gt 1280 ] || [ $(( (533 * dpi + 48) / 96 )) -gt 1024 ]; then
    n=120
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
          grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    own_display=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
fi
finish() {
    # Back on the suite's display first: the restarted server's desktop
    # process must not be tied to a display that is about to go.
    export DISPLAY=$original_display
    set_scale 96
    if [ -n "$own_display" ]; then kill "$own_display" 2>/dev/null; wait "$own_display" 2>/dev/null; fi
}
trap finish EXIT
set_scale "$dpi" || { echo "at_dpi: the scale could not be set to $dpi DPI" >&2; exit 1; }
# Each pattern of a filter must pick at least one test that ran: a test
# renamed away from its pattern would otherwise drop out of the run unseen.
unmatched_patterns() {
    local filter=$1 log=$2 pattern name found
    local -
    set -f
    local positive=${filter%%-*}
    [ -n "$positive" ] || positive='*'
    local ran
    # Windows programs end their lines with CR LF.
    ran=$(tr -d '\r' <"$log" | sed -n 's/^\[ RUN      \] \([^ ]*\).*/\1/p')
    local IFS=:
    for pattern in $positive; do
        found=""
        IFS=$'\n'
        for name in $ran; do
            # shellcheck disable=SC2053 # the pattern is a glob, as GoogleTest reads it
            if [[ $name == $pattern ]]; then found=1; break; fi
        done
        IFS=:
        [ -n "$found" ] || echo "$pattern"
    done
}

status=0
log=$(mktemp) || exit 1
while [ $# -ge 2 ]; do
    program=$1 filter=$2
    shift 2
    echo "== $(basename "$program") at $dpi DPI: $filter"
    QUORVEL_TEST_DPI=$dpi "$here/scripts/wine-test-run" "$loader" "$program" --gtest_filter="$filter" >"$log" 2>&1 || status=1
    cat "$log"
    missing=$(unmatched_patterns "$filter" "$log")
    if [ -n "$missing" ]; then
        echo "at_dpi: no test of $(basename "$program") matches ${missing//$'\n'/, }" >&2
        status=1
    fi
done
rm -f "$log"
exit $status
