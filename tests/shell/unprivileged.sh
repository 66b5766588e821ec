#!/bin/sh
# Runs one test of the given program as an ordinary user (uid and gid 65534)
# when the tests run as root, so that a test that root's rights would make
# pointless is not just skipped. Fails when the test failed or skipped.
# Usage: unprivileged.sh PROGRAM TEST_NAME
set -u
program="$1"
filter="$2"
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
    out=$(cd "$place" && HOME="$home" XDG_RUNTIME_DIR="$home" setpriv --reuid=65534 --regid=65534 --clear-groups \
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
