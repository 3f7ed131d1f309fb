#!/usr/bin/env bash
# The shipped program as a file: PE32 for i386, GUI subsystem, no MinGW
# runtime DLL among its imports (nor a library it loads only when needed), the
# icon group present, at most 1,800,000 bytes, its application manifest (and
# that of the x86_64 program, when named).
set -euo pipefail
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
info=$(file -b "$exe")
echo "$info"
case "$info" in *"PE32 executable"*"(GUI)"*"Intel 80386"*|*"PE32 executable (GUI) Intel i386"*) ;; *) fail "not a PE32 i386 GUI program: $info" ;; esac
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q 'Magic[[:space:]]*010b' <<<"$headers" || fail "optional header is not PE32"
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "subsystem is not GUI"
imports=$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u)
echo "imports:" $imports
if grep -qE 'libgcc|libstdc|libwinpthread|mingw' <<<"$imports"; then fail "imports a MinGW runtime DLL"; fi
# The colour dialog's and the accessibility libraries are loaded at their first
# use: imported, they would be loaded before the first window at every start.
if grep -qE '^(comdlg32|oleacc|oleaut32)\.dll$' <<<"$imports"; then fail "imports a library the start does not need: $imports"; fi
rsrc=$(mktemp)
trap 'rm -f "$rsrc"' EXIT
i686-w64-mingw32-objcopy -O binary -j .rsrc "$exe" "$rsrc"
# The icon group's name is stored in UTF-16 in the resource directory.
needle=$(printf 'DEFAULT_ICON' | iconv -t UTF-16LE | xxd -p | tr -d '\n')
xxd -p "$rsrc" | tr -d '\n' | grep -qi "$needle" || fail "no DEFAULT_ICON resource"
echo "ok: PE32 i386 GUI program, static runtime, icon group present"

# The shipped file's size limit. The skins and the engine image are carried
# packed (engine/packing.py); with the resources they take about 1.14 MB of it,
# and the code must fit the rest.
max_bytes=1800000
bytes=$(stat -c %s "$exe")
[ "$bytes" -le "$max_bytes" ] || fail "the program is $bytes bytes, more than $max_bytes"
echo "ok: $bytes bytes, at most $max_bytes"

# The skin engine it carries: stored packed inside the program, and unpacked (by
# the build's own reading of the format, not the program's) a PE32 i386 library
# of exactly its fixed size with 23 undecorated SkinH_ exports.
packed=${2:-}
size=${3:-}
if [ -n "$packed" ]; then
    python3 -c "import sys; sys.exit(0 if open(sys.argv[2],'rb').read() in open(sys.argv[1],'rb').read() else 1)" "$exe" "$packed" \
        || fail "the packed engine image is not inside the program"
    dll=$(mktemp --suffix=.dll)
    python3 "$(dirname "$0")/../../engine/packing.py" unpack "$packed" "$dll" || fail "the packed engine image does not unpack"
    [ "$(stat -c %s "$dll")" = "$size" ] || fail "engine image is not $size bytes"
    i686-w64-mingw32-objdump -f "$dll" | grep -q 'file format pei-i386' || fail "engine is not PE32 i386"
    exports=$(i686-w64-mingw32-objdump -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[ \t]*\[/{print $NF} t&&/^$/{t=0}')
    rm -f "$dll"
    [ "$(grep -c '^SkinH_' <<<"$exports")" = 23 ] || fail "engine does not export 23 SkinH_ functions: $exports"
    grep -qv '@' <<<"$exports" || fail "decorated export names"
    grep -qx 'SkinH_AttachEx' <<<"$exports" || fail "no SkinH_AttachEx"
    echo "ok: engine PE32 i386, $size bytes, 23 SkinH_ exports, embedded packed"
fi

# The application manifest of both programs.
x86_64_program=${4:-}
programs=("$exe")
if [ -n "$x86_64_program" ]; then
    [ -f "$x86_64_program" ] || fail "no x86_64 program at $x86_64_program"
    programs+=("$x86_64_program")
fi
python3 "$(dirname "$0")/check_manifest.py" "${programs[@]}" || fail "application manifest"
