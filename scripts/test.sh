#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer. Interface tests run under Xvfb on a private
# session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    # A test that fails is run once more: window focus under Xvfb on a loaded machine has been
    # seen to arrive late; a real fault fails both times.
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" --repeat until-pass:2
}

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

suites=${DUSTORIA_TEST_SUITES:-"release sanitize"}
for suite in $suites; do
    case $suite in
    release) run_suite build/test-release -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    sanitize) run_suite build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DDUSTORIA_SANITIZE=ON ;;
    *) echo "unknown suite $suite" >&2; exit 2 ;;
    esac
done
