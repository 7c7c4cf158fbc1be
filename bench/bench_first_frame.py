#!/usr/bin/env python3
"""Time from starting `dustoria` to the main window's first frame on screen.

    xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
        python3 bench/bench_first_frame.py [--dustoria build/rel/bin/dustoria] [--runs 5]

Each run starts the program in a fresh temporary home (no settings, no scan) with
DUSTORIA_FIRST_FRAME=quit: the window prints the CLOCK_MONOTONIC moment its first frame was
swapped and quits. The figure is that moment minus the moment just before the process was
started (same clock). Prints every run and the median; target: at most 400 ms.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(dustoria):
    with tempfile.TemporaryDirectory(prefix="dustoria-first-frame-") as home:
        env = dict(os.environ)
        env["HOME"] = home
        for var in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            env.pop(var, None)
        env["DUSTORIA_FIRST_FRAME"] = "quit"
        start = time.monotonic_ns()
        proc = subprocess.run([dustoria], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=60, check=False)
        for line in proc.stderr.decode(errors="replace").splitlines():
            if line.startswith("first frame: "):
                return (int(line.split(": ", 1)[1]) - start) / 1e6
        sys.exit(f"no first frame reported (exit {proc.returncode}):\n"
                 + proc.stderr.decode(errors="replace"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dustoria", default="build/rel/bin/dustoria")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    one_run(args.dustoria)  # warms the page cache
    times = []
    for i in range(args.runs):
        ms = one_run(args.dustoria)
        times.append(ms)
        print(f"run {i + 1}: first frame {ms:.0f} ms after start")
    print(f"median of {args.runs}: {statistics.median(times):.0f} ms (target: at most 400 ms)")
    return 0 if statistics.median(times) <= 400 else 1


if __name__ == "__main__":
    sys.exit(main())
