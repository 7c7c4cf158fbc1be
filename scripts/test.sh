#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and one with
# AddressSanitizer + UndefinedBehaviorSanitizer. An interface test that passed only on a second
# run is printed as "FLAKY: <build dir>: <name>" at the end. Each interface test runs on an Xvfb
# server and session bus of its own. Then every libFuzzer target (fuzz/) runs on a copy of its
# seed corpus, one per core, about a minute in all. DUSTORIA_TEST_SUITES picks suites
# ("release", "sanitize", "fuzz").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
# Many tests spend their time waiting (for timers, an X server, a child process): one more test
# than there are cores keeps the cores busy.
test_jobs=$((jobs + 1))
# Interface tests that passed only on their second run, named at the end.
flaky=()
under_display() {
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$@"
}
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    # Every test runs once. Only an interface test (ui/, desktop/) that fails runs once more:
    # window focus under Xvfb on a loaded machine has been seen to arrive late, and a real fault
    # fails both times. Any other failure fails the suite there and then.
    local log
    log=$(mktemp)
    if under_display ctest --test-dir "$dir" --output-on-failure -j "$test_jobs" | tee "$log"; then
        rm -f "$log"
        return 0
    fi
    local failed=() others=() name
    while read -r name; do
        case $name in
        ui/* | desktop/*) failed+=("$name") ;;
        *) others+=("$name") ;;
        esac
    done < <(sed -n '/The following tests FAILED:/,$s/^[[:space:]]*[0-9]\+ - \(.*\) ([^)]*)$/\1/p' "$log")
    rm -f "$log"
    if [ ${#others[@]} -gt 0 ] || [ ${#failed[@]} -eq 0 ]; then
        echo "failed in $dir: ${others[*]:-see above}" >&2
        return 1
    fi
    for name in "${failed[@]}"; do
        echo "== second run of $name"
        under_display ctest --test-dir "$dir" --output-on-failure -R "^${name}\$" ||
            { echo "failed in $dir: $name" >&2; return 1; }
        flaky+=("$dir: $name")
    done
}

# The fuzzers run side by side, one per core, for DUSTORIA_FUZZ_SECONDS in all (default 56, which
# gives each of four fuzzers 28 s on two cores), and stop at the first crash, which is kept under
# <dir>/artifacts for a regression test.
fuzz_one() {
    local dir=$1 target=$2 seconds=$3 work=$4 name
    name=$(basename "$target")
    mkdir -p "$work/$name"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$name-" "$work/$name" 2>"$work/$name.log"; then
        tail -n 60 "$work/$name.log"
        echo "$name found a fault" >&2
        return 1
    fi
    echo "== $name: $seconds s"
    grep -E "^(Done|stat::number_of_executed_units)" "$work/$name.log" || true
}
run_fuzz() {
    local dir=$1
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DDUSTORIA_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$dir" -j "$jobs"
    local targets=()
    for target in "$dir"/fuzz/fuzz_*; do
        [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
    done
    [ ${#targets[@]} -gt 0 ] || { echo "no fuzzers in $dir/fuzz" >&2; return 1; }
    local total=${DUSTORIA_FUZZ_SECONDS:-56}
    local rounds=$(((${#targets[@]} + jobs - 1) / jobs))
    local each=$((total / rounds))
    [ "$each" -ge 1 ] || each=1
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$dir/artifacts"
    # A round of one fuzzer per core at a time; each round takes the same time.
    local failed=0 first pids pid target
    for ((first = 0; first < ${#targets[@]}; first += jobs)); do
        pids=()
        for target in "${targets[@]:first:jobs}"; do
            fuzz_one "$dir" "$target" "$each" "$work" &
            pids+=($!)
        done
        for pid in "${pids[@]}"; do
            wait "$pid" || failed=1
        done
        [ "$failed" -eq 0 ] || return 1
    done
}

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

suites=${DUSTORIA_TEST_SUITES:-"release sanitize fuzz"}
for suite in $suites; do
    case $suite in
    release) run_suite build/test-release -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    sanitize) run_suite build/test-sanitize -DCMAKE_BUILD_TYPE=Debug -DDUSTORIA_SANITIZE=ON ;;
    fuzz) run_fuzz build/test-fuzz ;;
    *) echo "unknown suite $suite" >&2; exit 2 ;;
    esac
done
for name in "${flaky[@]}"; do
    echo "FLAKY: $name"
done
