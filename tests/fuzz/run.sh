#!/bin/sh
# The bounded run of one fuzz target, as the tests run it:
#   run.sh FUZZER SECONDS WORKDIR -max_len=N FOLDER...
# First every file of the folders (the kept regressions, then the seeds) is
# run once, each on its own; then the target is fuzzed for SECONDS from them,
# with a fixed seed, new inputs going to WORKDIR/corpus (emptied first). Any
# finding fails the run and leaves its input in WORKDIR/artifacts: keep it
# under tests/fuzz/regressions/<target>/.
set -eu
fuzzer=$1 seconds=$2 work=$3 max_len=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
folders=
for folder in "$@"; do
    [ -d "$folder" ] && folders="$folders $folder"
done
[ -n "$folders" ] || { echo "run.sh: none of the folders exists: $*" >&2; exit 2; }
# shellcheck disable=SC2086 # the folders' paths hold no blanks
find $folders -type f ! -name '*.md' | sort >"$work/inputs"
echo "run.sh: replaying $(wc -l <"$work/inputs") kept inputs and seeds"
if [ -s "$work/inputs" ]; then
    # -runs=1: each file once, as it is (no truncation to max_len).
    tr '\n' '\0' <"$work/inputs" |
        xargs -0 "$fuzzer" -runs=1 -artifact_prefix="$work/artifacts/" >"$work/replay.log" 2>&1 || {
        cat "$work/replay.log"
        echo "run.sh: a kept input or a seed fails (above)" >&2
        exit 1
    }
fi
echo "run.sh: fuzzing for $seconds s"
# shellcheck disable=SC2086
"$fuzzer" -max_total_time="$seconds" -seed=1 "$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" $folders
