# Sourced by the project's scripts: each names the step it is in with `step`,
# so that a failure says which step failed and why instead of ending silently.
quorvel_script=$(basename "$0")
quorvel_step="starting"

step() { quorvel_step=$1; }

# run_logged LOG COMMAND...: runs a noisy command with its output in LOG; when
# it fails, shows the end of LOG (the tool's own error) and where the rest is.
run_logged() {
    local log=$1; shift
    mkdir -p "$(dirname "$log")"
    local code=0
    "$@" >"$log" 2>&1 || code=$?
    [ $code -ne 0 ] || return 0
    echo "$quorvel_script: '$*' failed with exit code $code; its last lines:" >&2
    tail -n 25 "$log" | sed 's/^/    /' >&2
    echo "$quorvel_script: the whole output is in $log" >&2
    return $code
}

_quorvel_step_failed() {
    echo "$quorvel_script: step failed: $quorvel_step (exit code $1, line $2 of $quorvel_script)" >&2
}
# Not inherited by functions and subshells (no set -E): a failure is reported
# once, where the script's own step failed.
trap '_quorvel_step_failed $? $LINENO' ERR
