# Finds the Debian archive that the machine's apt sources already use, so the
# project's own source lists (backports, deb-src) name the same mirror.
#
# debian_archive [ROOT] [SUITE] [SKIP]
#   Prints the URI of the first enabled "deb" entry whose suite is the release's
#   own codename and whose components hold "main", reading the files in apt's
#   order: ROOT/etc/apt/sources.list, then ROOT/etc/apt/sources.list.d/*.list
#   and *.sources by name. Both the one-line form (with or without [options])
#   and the deb822 form are read; security and backports suites are skipped,
#   whatever their place. SUITE (another suite to look for, such as the
#   backports one) defaults to the codename in ROOT/etc/os-release; SKIP is a
#   file not to read (the project's own). With nothing found it names the files
#   it read on standard error and returns 1.
debian_archive() {
    local root=${1:-} codename=${2:-} skip=${3:-}
    if [ -z "$codename" ]; then
        codename=$(. "$root/etc/os-release" 2>/dev/null && echo "${VERSION_CODENAME:-}")
    fi
    if [ -z "$codename" ]; then
        echo "apt sources: no release codename in $root/etc/os-release" >&2
        return 1
    fi
    local files=() f uri
    [ -f "$root/etc/apt/sources.list" ] && files+=("$root/etc/apt/sources.list")
    for f in "$root"/etc/apt/sources.list.d/*; do
        [ "$f" = "$skip" ] && continue
        case $f in *.list|*.sources) [ -f "$f" ] && files+=("$f") ;; esac
    done
    for f in "${files[@]}"; do
        case $f in
            *.sources) uri=$(_apt_archive_deb822 "$codename" <"$f") ;;
            *) uri=$(_apt_archive_one_line "$codename" <"$f") ;;
        esac
        if [ -n "$uri" ]; then
            printf '%s\n' "$uri"
            return 0
        fi
    done
    if [ ${#files[@]} -eq 0 ]; then
        echo "apt sources: no Debian archive for '$codename' found: there is no $root/etc/apt/sources.list and no .list or .sources file in $root/etc/apt/sources.list.d" >&2
    else
        echo "apt sources: no Debian archive for '$codename' (a deb entry of suite $codename with component main) found; read: ${files[*]}" >&2
    fi
    return 1
}

# One-line form: deb [opt=value ...] URI SUITE COMPONENT...
_apt_archive_one_line() {
    awk -v codename="$1" '
        { sub(/#.*/, "") }
        $1 != "deb" { next }
        {
            i = 2
            if ($i ~ /^\[/) {               # options, possibly over several words
                while (i <= NF && $i !~ /\]$/) i++
                i++
            }
            uri = $i; suite = $(i + 1)
            if (suite != codename) next
            for (j = i + 2; j <= NF; j++) if ($j == "main") { print uri; exit }
        }'
}

# deb822 form: paragraphs of "Field: value", blank lines between them.
_apt_archive_deb822() {
    awk -v codename="$1" '
        function flush(   n, k, t, s, c, hasDeb, hasSuite, hasMain) {
            if (uris != "" && tolower(enabled) != "no") {
                n = split(types, t, " "); for (k = 1; k <= n; k++) if (t[k] == "deb") hasDeb = 1
                n = split(suites, s, " "); for (k = 1; k <= n; k++) if (s[k] == codename) hasSuite = 1
                n = split(comps, c, " "); for (k = 1; k <= n; k++) if (c[k] == "main") hasMain = 1
                if (hasDeb && hasSuite && hasMain) { split(uris, u, " "); print u[1]; found = 1; exit }
            }
            types = uris = suites = comps = enabled = ""
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { next }                   # continuation of a field (an embedded key)
        {
            field = tolower($0); sub(/:.*/, "", field)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            if (field == "types") types = value
            else if (field == "uris") uris = value
            else if (field == "suites") suites = value
            else if (field == "components") comps = value
            else if (field == "enabled") enabled = value
        }
        END { if (!found) flush() }'
}
