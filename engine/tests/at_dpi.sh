#!/bin/sh
# Runs a Windows test program under Wine at another display scale:
#   at_dpi.sh DPI PREFIX LOADER PROGRAM [ARGS...]
# Wine reads the scale (the LogPixels values) when its server starts, so the
# program gets a prefix and a server of its own, PREFIX: the prefix the other
# tests share keeps its scale and its running server. The program is told the
# DPI in QUORVEL_TEST_DPI, to check that it was shown it. The prefix goes back to
# 96 DPI afterwards, whatever happens; it is set anew at every start in any case.
# Needs the environment scripts/wine-env.sh makes: a display, the Wine variables.
set -u
dpi=$1 prefix=$2 loader=$3
shift 3
if [ -z "${DISPLAY:-}" ]; then
    echo "at_dpi.sh: no X display; run the tests through scripts/test or scripts/wine-env.sh" >&2
    exit 1
fi
export WINEPREFIX="$prefix" QUORVEL_TEST_DPI="$dpi"
server=${WINESERVER:-/usr/lib/wine/wineserver64}
wine64=/usr/lib/wine/wine64

# Wine's own processes inherit the output of the first Wine process; none of it
# may reach the test runner's pipe.
quiet() { "$@" >/dev/null 2>&1 </dev/null; }
set_scale() {
    quiet "$wine64" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$1" /f &&
    quiet "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
}
restart_server() {
    quiet "$server" -k
    quiet "$server" -w
    quiet "$server" -p
    quiet "$wine64" cmd /c exit
}
finish() {
    set_scale 96 || echo "at_dpi.sh: could not set $prefix back to 96 DPI" >&2
    quiet "$server" -k
}

mkdir -p "$prefix"
quiet "$server" -k  # one left by an interrupted run, tied to its dead display
trap finish EXIT
trap 'exit 130' INT TERM HUP
quiet "$server" -p
if [ ! -f "$prefix/system.reg" ]; then
    quiet "$wine64" wineboot -i || { echo "at_dpi.sh: could not make the Wine prefix $prefix" >&2; exit 1; }
fi
# Wine draws captions and frames itself: there is no window manager.
quiet "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
set_scale "$dpi" || { echo "at_dpi.sh: could not set $prefix to $dpi DPI" >&2; exit 1; }
restart_server

# The program's output through a file, as scripts/wine-test-run does, and a time
# limit under the test's own, so the scale is always put back.
out=$(mktemp) || exit 1
timeout 500 "$loader" "$@" >"$out" 2>&1 </dev/null
code=$?
cat "$out"
rm -f "$out"
[ $code -ne 124 ] || echo "at_dpi.sh: the program did not end within 500 s" >&2
exit $code
