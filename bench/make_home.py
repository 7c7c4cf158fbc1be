#!/usr/bin/env python3
"""Builds a deterministic synthetic developer home for the scan benchmark.

    python3 bench/make_home.py HOME_DIR [--files N] [--seed S]

The same arguments always give the same tree: names, sizes, dates, links. File contents are
never written: sizes are set with truncate, so files are sparse and a home of a million files
with several huge model blobs takes little real disk space. The layout mimics a developer's
home on Linux: package-manager caches with sharded folders (npm, pip, gradle, pnpm with hard
links), many application caches, Hugging Face and Ollama models (a few huge sparse files and
symlinks to them), VS Code and JetBrains caches, the Trash and old downloads, plus symlinks that
point out of the tree, dangling ones and a loop.
"""
import argparse
import os
import random
import sys

# Share of the files per area (sums to 1).
AREAS = [
    ("npm", 0.28),
    ("pip", 0.10),
    ("apps", 0.24),
    ("gradle", 0.14),
    ("pnpm", 0.10),
    ("library", 0.04),
    ("vscode", 0.03),
    ("jetbrains", 0.04),
    ("trash", 0.02),
    ("downloads", 0.01),
]

HEX = "0123456789abcdef"


class Builder:
    def __init__(self, home, seed):
        self.home = home
        self.rng = random.Random(seed)
        self.files = 0
        self.made_dirs = set()

    def hexname(self, n):
        return "".join(self.rng.choice(HEX) for _ in range(n))

    def mkdirs(self, rel):
        if rel in self.made_dirs:
            return
        os.makedirs(os.path.join(self.home, rel), exist_ok=True)
        self.made_dirs.add(rel)

    def small_size(self):
        # Mostly small files, a tail of larger ones.
        r = self.rng.random()
        if r < 0.6:
            return self.rng.randint(0, 4096)
        if r < 0.95:
            return self.rng.randint(4096, 65536)
        return self.rng.randint(65536, 4 * 1024 * 1024)

    def file(self, rel, size=None):
        self.mkdirs(os.path.dirname(rel))
        path = os.path.join(self.home, rel)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.ftruncate(fd, self.small_size() if size is None else size)
        os.close(fd)
        self.files += 1
        return path

    def symlink(self, target, rel):
        self.mkdirs(os.path.dirname(rel))
        path = os.path.join(self.home, rel)
        if not os.path.lexists(path):
            os.symlink(target, path)

    def hardlink(self, existing, rel):
        self.mkdirs(os.path.dirname(rel))
        path = os.path.join(self.home, rel)
        if not os.path.lexists(path):
            os.link(existing, path)
            self.files += 1

    # --- areas -------------------------------------------------------------------------------

    def npm(self, n):
        for _ in range(n):
            h = self.hexname(40)
            self.file(f".npm/_cacache/content-v2/sha512/{h[:2]}/{h[2:4]}/{h[4:]}")
        for _ in range(n // 20):
            h = self.hexname(40)
            self.file(f".npm/_cacache/index-v5/{h[:2]}/{h[2:4]}/{h[4:]}", self.rng.randint(200, 900))

    def pip(self, n):
        # pip's HTTP cache shards five levels deep.
        for _ in range(n):
            h = self.hexname(28)
            self.file(f".cache/pip/http-v2/{h[0]}/{h[1]}/{h[2]}/{h[3]}/{h[4]}/{h[5:]}")
        for i in range(max(1, n // 500)):
            self.file(f".cache/pip/wheels/{self.hexname(2)}/{self.hexname(2)}/pkg{i}-1.0-py3-none-any.whl")

    def apps(self, n):
        names = [f"app{i:03d}" for i in range(60)] + ["mozilla", "chromium", "thumbnails", "fontconfig"]
        weights = [self.rng.paretovariate(1.2) for _ in names]
        total = sum(weights)
        for name, w in zip(names, weights):
            count = int(n * w / total)
            depth = self.rng.randint(1, 4)
            for _ in range(count):
                parts = [self.hexname(2) for _ in range(depth)]
                self.file(f".cache/{name}/" + "/".join(parts) + "/" + self.hexname(12))

    def gradle(self, n):
        groups = [f"org.example{i}" for i in range(max(1, n // 400))]
        for _ in range(n):
            g = self.rng.choice(groups)
            art = f"lib{self.rng.randint(0, 30)}"
            ver = f"{self.rng.randint(1, 5)}.{self.rng.randint(0, 9)}"
            self.file(f".gradle/caches/modules-2/files-2.1/{g}/{art}/{ver}/{self.hexname(40)}/{art}-{ver}.jar")

    def pnpm(self, n):
        # A content-addressed store; projects' node_modules would hard-link into it. Here one
        # in five files gets a second name inside the store's index.
        made = []
        for _ in range(n):
            h = self.hexname(40)
            made.append(self.file(f".local/share/pnpm/store/v3/files/{h[:2]}/{h[2:]}"))
        for i, path in enumerate(made[::5]):
            self.hardlink(path, f".local/share/pnpm/store/v3/tmp/link{i}")

    def library(self, n):
        for _ in range(n):
            self.file(f"Library/Caches/com.example.{self.rng.randint(0, 40)}/{self.hexname(2)}/{self.hexname(16)}")

    def vscode(self, n):
        for _ in range(n):
            area = self.rng.choice(["User/globalStorage", "Cache/Cache_Data", "CachedData", "logs"])
            sub = f"ext{self.rng.randint(0, 50)}" if area == "User/globalStorage" else self.hexname(8)
            self.file(f".config/Code/{area}/{sub}/{self.hexname(16)}")

    def jetbrains(self, n):
        for _ in range(n):
            ide = self.rng.choice(["IntelliJIdea2024.1", "WebStorm2024.1", "PyCharm2023.3"])
            self.file(f".cache/JetBrains/{ide}/caches/{self.hexname(2)}/{self.hexname(2)}/{self.hexname(20)}")

    def trash(self, n):
        for i in range(n):
            self.file(f".local/share/Trash/files/deleted{i % 200}/{self.hexname(10)}")

    def downloads(self, n):
        old = 1_600_000_000
        for i in range(n):
            rel = f"Downloads/file{i:06d}.bin" if i % 3 else f"Downloads/folder{i % 50}/part{i}"
            path = self.file(rel)
            os.utime(path, (old + i, old + i))
        for i in range(50):
            folder = os.path.join(self.home, f"Downloads/folder{i}")
            if os.path.isdir(folder):
                os.utime(folder, (old, old))

    def models(self):
        # A few huge sparse files: logical size in gigabytes, almost nothing on disk.
        gb = 1000 ** 3
        # Each model: a manifest naming its weights and a config shared by all of them.
        config = self.hexname(64)
        self.file(f".ollama/models/blobs/sha256-{config}", 500)
        for i in range(6):
            digest = self.hexname(64)
            self.file(f".ollama/models/blobs/sha256-{digest}", self.rng.randint(2, 8) * gb)
            manifest = self.file(f".ollama/models/manifests/registry.ollama.ai/library/model{i}/latest", 0)
            with open(manifest, "w") as out:
                out.write('{"schemaVersion":2,"config":{"digest":"sha256:%s"},'
                          '"layers":[{"digest":"sha256:%s"}]}' % (config, digest))
        for i in range(3):
            repo = f".cache/huggingface/hub/models--org--model{i}"
            blob_rel = f"{repo}/blobs/{self.hexname(64)}"
            self.file(blob_rel, self.rng.randint(1, 15) * gb)
            snap = f"{repo}/snapshots/{self.hexname(40)}"
            self.symlink(os.path.relpath(os.path.join(self.home, blob_rel),
                                         os.path.join(self.home, snap)), f"{snap}/model.safetensors")
            self.file(f"{repo}/refs/main", 40)

    def odd_links(self):
        self.symlink("/usr", ".cache/app000/usr-link")
        self.symlink("does-not-exist", ".cache/app001/dangling")
        self.symlink(".", ".cache/app002/loop")
        self.symlink("..", ".cache/app003/up")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("home")
    parser.add_argument("--files", type=int, default=50_000)
    parser.add_argument("--seed", type=int, default=20261216)
    args = parser.parse_args()

    if os.path.exists(args.home) and os.listdir(args.home):
        sys.exit(f"{args.home} exists and is not empty")
    os.makedirs(args.home, exist_ok=True)
    b = Builder(os.path.abspath(args.home), args.seed)
    for area, share in AREAS:
        getattr(b, area)(int(args.files * share))
        print(f"  {area}: {b.files} files so far", file=sys.stderr)
    b.models()
    b.odd_links()
    print(f"{b.files} files in {len(b.made_dirs)} folders under {args.home}")


if __name__ == "__main__":
    main()
