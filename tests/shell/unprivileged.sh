#!/bin/sh
# Runs one test of the given program as an ordinary user (uid and gid 65534)
# when the tests run as root, so that a test that root's rights would make
# pointless is not just skipped. Fails when the test failed or skipped.
# Usage: unprivileged.sh PROGRAM TEST_NAME
#
# The checkout may lie in a folder only root can read (/root, a 0700 home):
# the program and every file the environment names for it (the offscreen
# screen configuration, the sanitizers' suppression lists) are handed over in
# a folder that user can read. Root's TMPDIR may be a folder only root can
# write: the user's temporary files go to its own home.
set -u
program="$1"
filter="$2"

# hand_over VAR KEY: copies the file that KEY=FILE among the colon-separated
# settings of the variable VAR names into $place and points VAR at the copy.
hand_over() {
    eval "value=\${$1:-}"
    file=$(printf '%s' "$value" | tr ':' '\n' | sed -n "s|^$2=||p" | head -n 1)
    [ -n "$file" ] || return 0
    copy="$place/$1-$(basename "$file")"
    if ! cp "$file" "$copy"; then
        echo "could not read $file, which $1 names"
        exit 1
    fi
    chmod 644 "$copy"
    new=$(printf '%s' "$value" | tr ':' '\n' | sed "s|^$2=.*|$2=$copy|" | paste -sd ':')
    eval "$1=\$new"
    export "$1"
}

if [ "$(id -u)" -ne 0 ]; then
    out=$("$program" --gtest_filter="$filter" 2>&1)
    rc=$?
else
    # The user must be able to read the program and to write a home.
    place=$(mktemp -d)
    home=$(mktemp -d)
    trap 'rm -rf "$place" "$home"' EXIT
    cp "$program" "$place/"
    chmod 755 "$place" "$place/$(basename "$program")"
    chown 65534:65534 "$home"
    hand_over QT_QPA_PLATFORM configfile
    for sanitizer in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
        hand_over "$sanitizer" suppressions
    done
    out=$(cd "$place" && HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR="$home" setpriv --reuid=65534 --regid=65534 --clear-groups \
        "./$(basename "$program")" --gtest_filter="$filter" 2>&1)
    rc=$?
fi
printf '%s\n' "$out"
if [ "$rc" -ne 0 ]; then
    exit "$rc"
fi
if printf '%s\n' "$out" | grep -q '\[  SKIPPED \]'; then
    echo "the test was skipped"
    exit 1
fi
if ! printf '%s\n' "$out" | grep -q '\[  PASSED  \] 1 test'; then
    echo "the test did not run"
    exit 1
fi
