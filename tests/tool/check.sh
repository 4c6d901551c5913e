# Sourced by the shell tests of torvane-dict: a scratch folder and check NAME EXPECTED ACTUAL.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s:\n  expected [%s]\n  got      [%s]\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}
# The tool may be a Windows build run under wine (TORVANE_TOOL_ON_WINDOWS=1), which has
# no FIFOs, symbolic links or POSIX resource limits, and writes paths with backslashes.
on_windows() { [ -n "${TORVANE_TOOL_ON_WINDOWS:-}" ]; }
# A path as the tool's messages show it.
shown_path() { if on_windows; then printf '%s' "$1" | tr / '\\'; else printf '%s' "$1"; fi; }
