#!/usr/bin/env python3
"""Times `dustoria scan --json` against `du -sb` and `gdu -n` over the same catalogue roots.

    python3 bench/bench_scan.py HOME [--runs N] [--dustoria PATH] [--check]

HOME is a home made by bench/make_home.py (or any home). The commands run alternately, after
one warm-up run each, so every figure is taken on a warm cache; the medians and the ratios are
printed. Peak memory of the scan comes from /usr/bin/time -v. With --check, the scan's total is
compared with the logical size `find` reports for the same roots.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time
import json

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The Linux catalogue's roots, relative to the home (XDG variables unset), in catalogue order.
ROOTS = [
    "Library/Caches", ".cache", ".npm/_cacache", ".yarn/cache", ".pnpm-store",
    ".bun/install/cache", ".gradle/caches", ".local/share/pnpm/store",
    "Library/Developer/Xcode/DerivedData", "Library/Developer/CoreSimulator/Caches",
    "Library/Containers", ".var/app", "Library/Logs", ".Trash", ".local/share/Trash/files",
    "Downloads", "Library/Caches/CocoaPods", "Library/Caches/pip", ".cache/pip",
    ".cache/huggingface", "Library/Caches/huggingface", ".ollama/models",
    "Library/Application Support/Code/User/globalStorage",
    "Library/Application Support/Code/Cache", "Library/Application Support/Code/CachedData",
    "Library/Application Support/Code/CachedExtensionVSIXs",
    "Library/Application Support/Code/logs", ".config/Code/User/globalStorage",
    ".config/Code/Cache", ".config/Code/CachedData", ".config/Code/CachedExtensionVSIXs",
    ".config/Code/logs", "Library/Caches/JetBrains", "Library/Logs/JetBrains", ".cache/JetBrains",
]


def ensure_tool(command, package):
    """Installs a Debian package for a missing tool; False when it stays missing."""
    if shutil.which(command):
        return True
    print(f"installing {package} for the benchmark", file=sys.stderr)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends", package],
                   env=env, stdout=subprocess.DEVNULL)
    return shutil.which(command) is not None


def build_release():
    build = os.path.join(REPO, "build", "release")
    subprocess.run(["cmake", "-S", REPO, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DDUSTORIA_BUILD_TESTS=OFF", "-DDUSTORIA_BUILD_BENCH=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "dustoria"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "bin", "dustoria")


def outermost_roots(home):
    """Existing roots, leaving out those inside another one: each file is walked once."""
    existing = [os.path.join(home, r) for r in ROOTS if os.path.isdir(os.path.join(home, r))]
    return [r for r in existing
            if not any(o != r and r.startswith(o + "/") for o in existing)]


def timed(cmd, env):
    start = time.perf_counter()
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def run_each(commands, env):
    """Runs several command lines one after the other as one timed unit."""
    start = time.perf_counter()
    for cmd in commands:
        subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def peak_rss_mb(cmd, env):
    result = subprocess.run(["/usr/bin/time", "-v"] + cmd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1]) / 1024
    return float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("home")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--dustoria", help="binary to time (default: a fresh Release build)")
    parser.add_argument("--check", action="store_true", help="compare the total with find's")
    args = parser.parse_args()

    home = os.path.abspath(args.home)
    dustoria = args.dustoria or build_release()
    have_gdu = ensure_tool("gdu", "gdu")
    ensure_tool("/usr/bin/time", "time")

    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = home
    roots = outermost_roots(home)
    print(f"home {home}: {len(roots)} outermost roots, {os.cpu_count()} cores")

    contenders = {
        "dustoria": lambda: timed([dustoria, "scan", "--json"], env),
        "dustoria 1 core": lambda: timed(["taskset", "-c", "0", dustoria, "scan", "--json"], env),
        # One du per root: a du given several roots hashes every entry to skip repeats, which
        # would make it slower than the walk itself.
        "du -sb": lambda: run_each([["du", "-sb", r] for r in roots], env),
    }
    if have_gdu:
        contenders["gdu -n"] = lambda: run_each([["gdu", "-n", "-p", "-c", r] for r in roots], env)

    for measure in contenders.values():  # warm the cache
        measure()
    samples = {name: [] for name in contenders}
    names = list(contenders)
    for i in range(args.runs):
        order = names if i % 2 == 0 else names[::-1]
        for name in order:
            samples[name].append(contenders[name]())

    medians = {name: statistics.median(s) for name, s in samples.items()}
    for name, m in medians.items():
        spread = f"{min(samples[name]):.3f}..{max(samples[name]):.3f}"
        print(f"{name:16s} median {m:7.3f} s  ({spread}, {args.runs} runs)")
    print(f"ratio dustoria / du -sb          = {medians['dustoria'] / medians['du -sb']:.2f}")
    print(f"ratio dustoria 1 core / du -sb   = {medians['dustoria 1 core'] / medians['du -sb']:.2f}")
    if have_gdu:
        print(f"ratio dustoria / gdu -n          = {medians['dustoria'] / medians['gdu -n']:.2f}")
    print(f"peak RSS dustoria scan --json    = {peak_rss_mb([dustoria, 'scan', '--json'], env):.1f} MB")

    if args.check:
        report = json.loads(subprocess.run([dustoria, "scan", "--json"], env=env,
                                           capture_output=True, check=True).stdout)
        scanned = sum(c["size"] for c in report["categories"])
        listing = subprocess.run(["find"] + roots + ["-type", "f", "-printf", "%s\n"],
                                 capture_output=True, text=True).stdout
        expected = sum(int(x) for x in listing.split())
        print(f"check: scan total {scanned}, find total {expected}: "
              f"{'equal' if scanned == expected else 'DIFFERENT'}")


if __name__ == "__main__":
    main()
