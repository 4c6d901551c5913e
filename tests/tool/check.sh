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
