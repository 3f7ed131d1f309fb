# Sourced by scripts/test, scripts/run and the benchmarks: a private Wine
# prefix under build/, a free Xvfb display, the Chinese locale for the Wine
# processes, and a browser stand-in that logs the addresses it is asked to
# open. Nothing touches the user's own prefix or display.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export WINEPREFIX="${QUORVEL_WINEPREFIX:-$here/build/wineprefix}"
# One 64-bit prefix runs both kinds of program: wine64 the x86_64 ones, the
# 32-bit loader (through qemu) the shipped i686 one.
export WINELOADER=/usr/lib/wine/wine64
export WINELOADER32=/usr/lib/wine/wine
export WINESERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=-all
# No .NET or Gecko installers.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Code page 936 for the Wine processes. Wine takes it from the locale's name
# and needs no generated locale; bash, given the same, would warn that it cannot
# set it, so it goes to Wine processes (and ctest, which starts them) only.
wine_locale=(LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8)
in_wine_locale() { env "${wine_locale[@]}" "$@"; }
wine_run() { in_wine_locale "$WINELOADER" "$@"; }
wine32_run() { in_wine_locale "$WINELOADER32" "$@"; }
export QUORVEL_BROWSER_LOG="$here/build/browser.log"
quorvel_xvfb_pid=""

# The fault tests lock the system directory the program under test writes to
# (system32 for the x86_64 build, syswow64 for the 32-bit one), and a test
# folder standing in for the user's local application data.
wine_env_unlock() {
    local d
    for d in system32 syswow64; do
        d="$WINEPREFIX/drive_c/windows/$d"
        chattr -i "$d" "$d/velmora.skn" "$d/velmora.dll" >/dev/null 2>&1 || true
    done
    [ -d "$WINEPREFIX/drive_c/users" ] || return 0
    find "$WINEPREFIX/drive_c/users" -maxdepth 6 -type d -name 'quorvel-*' -exec chattr -i {} + >/dev/null 2>&1 || true
}

wine_env_start() {
    local own_display="${1:-yes}"
    # The server starts in the prefix's folder: it must exist, even before wineboot fills it.
    mkdir -p "$here/build" "$WINEPREFIX"
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ "$own_display" = yes ] || [ -z "${DISPLAY:-}" ]; then
        # A display is free only when neither its socket file nor its abstract
        # socket is taken: a chroot has its own /tmp but shares the abstract
        # sockets, and X clients try those first.
        local n=90
        while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
              grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        quorvel_xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        if ! kill -0 "$quorvel_xvfb_pid" 2>/dev/null || [ ! -e "/tmp/.X11-unix/X$n" ]; then
            echo "wine-env: Xvfb could not start on display :$n" >&2
            return 1
        fi
    fi
    # A fault test that was cut short may have left a system directory immutable.
    wine_env_unlock
    local fresh=no
    [ -f "$WINEPREFIX/system.reg" ] || fresh=yes
    # The server first, and a first process whose output goes nowhere: Wine's
    # helper processes inherit its output and would hold a pipe open.
    "$WINESERVER" -p
    if [ $fresh = yes ]; then
        wine_run wineboot -i >/dev/null 2>&1 </dev/null
    elif [ ! -f "$WINEPREFIX/.quorvel-wow64" ]; then
        # A prefix made before 32-bit Wine was installed lacks its syswow64 half.
        wine_run wineboot -u >/dev/null 2>&1 </dev/null
    else
        wine_run wineboot >/dev/null 2>&1 </dev/null
    fi
    touch "$WINEPREFIX/.quorvel-wow64"
    cat >"$here/build/browser-stand-in.sh" <<EOS
#!/bin/sh
printf '%s\n' "\$1" >> "$QUORVEL_BROWSER_LOG"
EOS
    chmod +x "$here/build/browser-stand-in.sh"
    if [ $fresh = yes ] || [ ! -f "$WINEPREFIX/.quorvel-configured" ]; then
        # Wine draws captions and frames itself when no window manager manages them.
        wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wine_run reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$here/build/browser-stand-in.sh" /f >/dev/null 2>&1
        touch "$WINEPREFIX/.quorvel-configured"
    fi
    if [ ! -f "$WINEPREFIX/.quorvel-html-opens" ]; then
        # A machine with a browser opens web pages by their extension; the
        # prefix, made without Wine's HTML engine, has no such entry, and the
        # shell would find nothing to open "在浏览器中预览"'s page with.
        for ext in .html .htm; do
            wine_run reg add "HKCR\\$ext" /ve /t REG_SZ /d htmlfile /f >/dev/null 2>&1
        done
        touch "$WINEPREFIX/.quorvel-html-opens"
    fi
    # One more process with its output sent nowhere, so the service processes
    # it leaves running never hold a test runner's pipe.
    wine_run cmd /c exit >/dev/null 2>&1 </dev/null || true
}

wine_env_stop() {
    wine_env_unlock
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -n "$quorvel_xvfb_pid" ]; then
        kill "$quorvel_xvfb_pid" 2>/dev/null || true
        wait "$quorvel_xvfb_pid" 2>/dev/null || true
        quorvel_xvfb_pid=""
    fi
}
