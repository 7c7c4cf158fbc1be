#!/usr/bin/env python3
"""Times `dustoria scan --json` against `du -sb` and `gdu -n` over the same catalogue roots.

    python3 bench/bench_scan.py HOME [--runs N] [--dustoria PATH] [--walker PATH]
                                [--walker-threads 2,8] [--cold] [--check]

HOME is a home made by bench/make_home.py (or any home). The commands run alternately, after
one warm-up run each, so every figure is taken on a warm cache (with --cold, the kernel drops
its caches before every run instead, which needs root); the medians and the ratios are printed.
The floor is bench/floor_walker.cpp, a bare walker with nothing of Dustoria in it, run with each
thread count given. Peak memory of the scan comes from /usr/bin/time -v. With --check, the
scan's total is compared with the logical size `find` reports for the same roots.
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
    """The program and the floor walker, built in Release; their paths."""
    build = os.path.join(REPO, "build", "release")
    subprocess.run(["cmake", "-S", REPO, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DDUSTORIA_BUILD_TESTS=OFF", "-DDUSTORIA_BUILD_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "dustoria", "floor_walker"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "bin", "dustoria"), os.path.join(build, "bench", "floor_walker")


def drop_caches():
    """Empties the kernel's page, dentry and inode caches, so the next walk reads the disk."""
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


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
    parser.add_argument("--walker", help="floor walker to time (default: built with the program)")
    parser.add_argument("--walker-threads", default="2",
                        help="thread counts of the floor walker, comma-separated")
    parser.add_argument("--cold", action="store_true", help="drop the caches before every run")
    parser.add_argument("--check", action="store_true", help="compare the total with find's")
    parser.add_argument("--without", action="append", default=[], choices=["gdu", "one-core"],
                        help="leave a contender out (gdu is slow on large homes)")
    args = parser.parse_args()

    home = os.path.abspath(args.home)
    dustoria, walker = args.dustoria, args.walker
    if not dustoria or not walker:
        built, built_walker = build_release()
        dustoria, walker = dustoria or built, walker or built_walker
    have_gdu = "gdu" not in args.without and ensure_tool("gdu", "gdu")
    ensure_tool("/usr/bin/time", "time")

    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = home
    roots = outermost_roots(home)
    print(f"home {home}: {len(roots)} outermost roots, {os.cpu_count()} cores", flush=True)

    contenders = {
        "dustoria": lambda: timed([dustoria, "scan", "--json"], env),
        # One du per root: a du given several roots hashes every entry to skip repeats, which
        # would make it slower than the walk itself.
        "du -sb": lambda: run_each([["du", "-sb", r] for r in roots], env),
    }
    if "one-core" not in args.without:
        contenders["dustoria 1 core"] = lambda: timed(
            ["taskset", "-c", "0", dustoria, "scan", "--json"], env)
    for threads in [int(t) for t in args.walker_threads.split(",") if t]:
        contenders[f"walker {threads}t"] = (
            lambda threads=threads: timed([walker, "--threads", str(threads)] + roots, env))
    if have_gdu:
        contenders["gdu -n"] = lambda: run_each([["gdu", "-n", "-p", "-c", r] for r in roots], env)

    if not args.cold:
        for measure in contenders.values():  # warm the cache
            measure()
    samples = {name: [] for name in contenders}
    names = list(contenders)
    for i in range(args.runs):
        order = names if i % 2 == 0 else names[::-1]
        for name in order:
            if args.cold:
                drop_caches()
            samples[name].append(contenders[name]())
            print(f"  run {i + 1}: {name} {samples[name][-1]:.3f} s", flush=True)

    medians = {name: statistics.median(s) for name, s in samples.items()}
    for name, m in medians.items():
        spread = f"{min(samples[name]):.3f}..{max(samples[name]):.3f}"
        print(f"{name:16s} median {m:7.3f} s  ({spread}, {args.runs} runs)")
    print(f"ratio dustoria / du -sb          = {medians['dustoria'] / medians['du -sb']:.2f}")
    if "dustoria 1 core" in medians:
        print(f"ratio dustoria 1 core / du -sb   = "
              f"{medians['dustoria 1 core'] / medians['du -sb']:.2f}")
    for name in medians:
        if name.startswith("walker"):
            print(f"ratio dustoria / {name:12s}   = {medians['dustoria'] / medians[name]:.2f}"
                  f"   ({name} / du -sb = {medians[name] / medians['du -sb']:.2f})")
    if have_gdu:
        print(f"ratio dustoria / gdu -n          = {medians['dustoria'] / medians['gdu -n']:.2f}")
    print(f"peak RSS dustoria scan --json    = {peak_rss_mb([dustoria, 'scan', '--json'], env):.1f} MB")

    if args.check:
        total = int(subprocess.run([walker] + roots, capture_output=True, text=True,
                                   check=True).stdout)
        report = json.loads(subprocess.run([dustoria, "scan", "--json"], env=env,
                                           capture_output=True, check=True).stdout)
        scanned = sum(c["size"] for c in report["categories"])
        listing = subprocess.run(["find"] + roots + ["-type", "f", "-printf", "%s\n"],
                                 capture_output=True, text=True).stdout
        expected = sum(int(x) for x in listing.split())
        print(f"check: scan total {scanned}, find total {expected}, floor walker total {total}: "
              f"{'equal' if scanned == expected == total else 'DIFFERENT'}")


if __name__ == "__main__":
    main()
